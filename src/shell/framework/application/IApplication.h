#pragma once
// The application module's interface, and the listeners it distributes
// per-frame updates and low-memory warnings to.

#include "shell/framework/module/IModule.h"

#include <cstdint>

namespace Qorv::Brisel {

class ILifeCycleListener;
class LifeCycle;

class IUpdateListener {
public:
    virtual ~IUpdateListener() = default;
    // Once a frame unless paused; `application` is the IApplication.
    virtual void OnUpdate(void* application) = 0;
};

class IMemoryListener {
public:
    virtual ~IMemoryListener() = default;
    virtual void OnLowMemory(void* application) = 0;
};

class IApplication : public IModule {
public:
    virtual void AddLifeCycleListener(ILifeCycleListener* listener) = 0;
    virtual void RemoveLifeCycleListener(ILifeCycleListener* listener) = 0;
    virtual void AddMemoryListener(IMemoryListener* listener) = 0;
    virtual void RemoveMemoryListener(IMemoryListener* listener) = 0;
    virtual void AddUpdateListener(IUpdateListener* listener) = 0;
    virtual void RemoveUpdateListener(IUpdateListener* listener) = 0;
    virtual LifeCycle* GetLifeCycle() const = 0;
    virtual uint64_t GetTimeNanoseconds() = 0;
    // "sys.applicationVersion"; "sys.applicationVersionCode" as an integer.
    virtual const char* GetVersion() const = 0;
    virtual int GetVersionCode() const = 0;
    // False lets the back key end the application.
    virtual bool OnBackPressed() = 0;
};

} // namespace Qorv::Brisel
