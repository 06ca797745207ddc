#pragma once
// The module protocol. A module object (Module) is created by its registry
// factory, started with Init, counted with AddRef/RemoveRef and handed out
// as its IModule interface, which derived interfaces (IDisplay,
// IApplication...) extend. ParametrizedModule implements both over an
// interface.

#include "core/allocator/ICoreAllocator.h"
#include "shell/framework/module/ModuleInfo.h"

namespace Qorv::Messaging {
class Server;
}

namespace Qorv::Brisel {

class ISystem;
class ModuleManager;

class IModule {
public:
    virtual int GetId() const = 0;
    virtual int GetTypeId() const = 0;
    virtual const char* GetName() const = 0;
    virtual const char* GetDescription() const = 0;
    virtual const ModuleInfo* GetModuleInfo() const = 0;
    virtual bool IsAvailable() const = 0;
    virtual ~IModule() = default;
};

class Module {
public:
    virtual ~Module() = default;
    virtual int Init(ISystem* system, const ModuleInfo* info, Allocator::ICoreAllocator* allocator)
        = 0;
    virtual int Shutdown() = 0;
    virtual IModule* AsIModule() = 0;
    // Both return the new count.
    virtual int AddRef() = 0;
    virtual int RemoveRef() = 0;
};

} // namespace Qorv::Brisel
