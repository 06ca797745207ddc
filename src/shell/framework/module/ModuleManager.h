#pragma once
// Creates modules from the registry on demand, hands out their IModule
// interface with a reference per fetch, and shuts a module down and frees it
// when its last reference is released. The modules registered as automatic
// are created, in name order, when the manager starts. Main thread only.

#include "core/allocator/ICoreAllocator.h"
#include "shell/framework/application/ListenerVector.h"
#include "shell/framework/module/IModule.h"
#include "shell/framework/module/IModuleAvailabilityListener.h"
#include "shell/framework/util/CoreStlAllocator.h"

#include <vector>

namespace Qorv::Messaging {
class Server;
}

namespace Qorv::Brisel {

class ModuleManager {
public:
    using ModuleInfoList = std::vector<const IModuleInfo*>;

    ModuleManager() = default;
    virtual ~ModuleManager() = default;
    ModuleManager(const ModuleManager&) = delete;
    ModuleManager& operator=(const ModuleManager&) = delete;

    virtual void AddModuleAvailabilityListener(IModuleAvailabilityListener* listener);
    virtual void RemoveModuleAvailabilityListener(IModuleAvailabilityListener* listener);
    virtual bool IsModuleLoaded(int typeId, unsigned index) const;
    // The first registry entry in name order with this type id and index, with
    // one reference added; null when none is registered or its factory fails.
    virtual IModule* GetModule(int typeId, unsigned index);
    // The module of this very registry info (identity), with one reference added.
    virtual IModule* GetModule(const IModuleInfo* info);
    // Drops one reference; the last one shuts the module down and frees it.
    virtual void ReleaseModule(IModule* module);
    virtual void EnumerateRegisteredModules(ModuleInfoList& infos) const;
    // The modules alive now, in the order they were created.
    const std::vector<Module*, CoreStlAllocator<Module*>>& GetLoadedModules() const
    {
        return mLoaded;
    }

    virtual void Init(Allocator::ICoreAllocator* allocator, ISystem* system);
    // Releases the automatic modules, then forgets both lists.
    virtual void Shutdown();
    virtual void MakeModulesUnavailable();
    virtual bool HandleMessage(unsigned, void*) { return true; }
    virtual void NotifyModuleAvailability(const IModuleInfo* info);
    virtual void NotifyModuleUnavailability(IModule* module);

private:
    Module* FindLoaded(const IModule* module) const;
    void RemoveEmptySlots();

    Allocator::ICoreAllocator* mAllocator = nullptr;
    ISystem* mSystem = nullptr;
    Messaging::Server* mDispatcher = nullptr;
    ListenerVector<IModuleAvailabilityListener> mListeners;
    std::vector<Module*, CoreStlAllocator<Module*>> mLoaded;
    std::vector<IModule*, CoreStlAllocator<IModule*>> mAutomatic;
    int mReleaseDepth = 0;
};

} // namespace Qorv::Brisel
