#pragma once
// The framework system's interface, through which every framework object and
// module reaches the system properties, the dispatcher, the life cycle, the
// module manager, the allocator and the platform's frame-rate and launch
// services.

#include "core/allocator/ICoreAllocator.h"

#include <cstdint>

namespace Qorv::Messaging {
class Server;
}

namespace Qorv::Brisel {

class LifeCycle;
class ModuleManager;
class Properties;

class ISystem {
public:
    virtual ~ISystem() = default;

    // The pointer stored under "sys.os.launchOptions"; null when absent.
    virtual void* GetLaunchOptions() const = 0;
    // Nanoseconds since Init on a monotonic clock.
    virtual uint64_t GetTimeNanoseconds() const = 0;
    virtual bool HasProperty(const char* key) const = 0;
    // Never null: "" when absent.
    virtual const char* GetPropertyAsString(const char* key) const = 0;
    virtual int GetPropertyAsInt(const char* key) const = 0;
    virtual bool GetPropertyAsBool(const char* key) const = 0;
    // A pointer stored by Properties::AddProperty(key, void*); null when absent.
    virtual void* GetPropertyAsPointer(const char* key) const = 0;
    virtual LifeCycle* GetLifeCycle() const = 0;
    virtual ModuleManager* GetModuleManager() = 0;
    virtual Messaging::Server* GetMessageDispatcher() = 0;
    virtual Allocator::ICoreAllocator* GetMemoryAllocator() = 0;
    virtual int GetOperatingSystemId() const = 0;
    // Posts the raw exit and keeps the code; the process ends on the next frame.
    virtual void Exit(int code) = 0;
    virtual bool IsKeepAwakeEnabled() const = 0;
    virtual void SetKeepAwakeEnabled(bool enabled) = 0;
    virtual unsigned GetFpsLimit() = 0;
    virtual void SetFpsLimit(unsigned fps) = 0;
    virtual const char* GetProcessorArchitecture() const = 0;
    virtual bool IsHardwareFloatingPointSupported() const = 0;
    // The platform's root view controller; null without one.
    virtual void* GetRootViewControllerIOS() const = 0;
    // Copies the launch properties (may be null) and makes the dispatcher.
    virtual bool PreInit(Properties* launchProperties) = 0;
    virtual void Init() = 0;
    virtual void Shutdown() = 0;
    virtual void FpsLimiterEndOfFrame() = 0;
    // 0 when the URI was handed to the platform, 1 when not; 4 unsupported.
    virtual int LaunchUri(const char* uri) = 0;
    virtual void InitOsProperties() = 0;
    virtual void CreateFpsLimiter() = 0;
    virtual void ReleaseFpsLimiter() = 0;
};

} // namespace Qorv::Brisel
