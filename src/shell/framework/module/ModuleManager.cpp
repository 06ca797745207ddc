/*
 * Loads modules on demand from the static ModuleRegistry and keeps them counted in mLoaded.
 * GetModule finds or creates a module and adds a reference, and ReleaseModule removes one,
 * shutting down and freeing the module at zero. Init creates the registry's automatic modules and
 * holds one reference to each until Shutdown. Releases may nest, so destroyed modules leave null
 * slots in mLoaded, removed only when the outermost release returns. Every loop over mLoaded
 * therefore skips nulls.
 */
#include "shell/framework/module/ModuleManager.h"

#include "shell/framework/main/ISystem.h"
#include "shell/framework/module/ModuleRegistry.h"

#include <algorithm>

namespace Qorv::Brisel {

void ModuleManager::Init(Allocator::ICoreAllocator* allocator, ISystem* system)
{
    mAllocator = allocator;
    mSystem = system;
    mDispatcher = system ? system->GetMessageDispatcher() : nullptr;
    mListeners.SetAllocator(allocator);
    // The vectors are rebuilt so their storage comes from the given allocator.
    mLoaded = decltype(mLoaded)(CoreStlAllocator<Module*>(allocator));
    mAutomatic = decltype(mAutomatic)(CoreStlAllocator<IModule*>(allocator));
    mLoaded.reserve(10);
    for (auto at = ModuleRegistry::GetRegistryMapBegin(); at != ModuleRegistry::GetRegistryMapEnd();
         ++at) {
        const ModuleRegistryEntry* entry = at->second;
        if (entry->mInstantiationMode != ModuleRegistryEntry::kAutomatic)
            continue;
        // GetModule's reference is the one Shutdown later gives back.
        if (IModule* module = GetModule(&entry->mModuleInfo))
            mAutomatic.push_back(module);
    }
}

void ModuleManager::Shutdown()
{
    // Releasing may shut down modules that release others: walk a copy.
    const std::vector<IModule*> automatic(mAutomatic.begin(), mAutomatic.end());
    for (IModule* module : automatic)
        ReleaseModule(module);
    mAutomatic.clear();
    mLoaded.clear();
}

void ModuleManager::AddModuleAvailabilityListener(IModuleAvailabilityListener* listener)
{
    mListeners.AddListener(listener);
}

void ModuleManager::RemoveModuleAvailabilityListener(IModuleAvailabilityListener* listener)
{
    mListeners.RemoveListener(listener);
}

bool ModuleManager::IsModuleLoaded(int typeId, unsigned index) const
{
    // Null slots are modules already destroyed during a release still in progress.
    for (Module* module : mLoaded) {
        if (module == nullptr)
            continue;
        const IModule* interface = module->AsIModule();
        if (interface->GetTypeId() == typeId && interface->GetModuleInfo()->GetIndex() == index)
            return true;
    }
    return false;
}

IModule* ModuleManager::GetModule(int typeId, unsigned index)
{
    for (auto at = ModuleRegistry::GetRegistryMapBegin(); at != ModuleRegistry::GetRegistryMapEnd();
         ++at) {
        const ModuleInfo& info = at->second->mModuleInfo;
        // Returns the first registry entry matching both type and index.
        if (info.GetTypeId() == typeId && info.GetIndex() == index)
            return GetModule(&info);
    }
    return nullptr;
}

IModule* ModuleManager::GetModule(const IModuleInfo* info)
{
    const ModuleRegistryEntry* entry = nullptr;
    for (auto at = ModuleRegistry::GetRegistryMapBegin(); at != ModuleRegistry::GetRegistryMapEnd();
         ++at) {
        // Matches by the address of the registry's own ModuleInfo. A copy of it, despite having
        // the same id, is not found.
        if (&at->second->mModuleInfo == info)
            entry = at->second;
    }
    if (entry == nullptr)
        return nullptr;
    for (Module* module : mLoaded) {
        // An already-loaded module is matched by info id and gets one more reference, not a second
        // instance.
        if (module && module->AsIModule()->GetId() == info->GetId()) {
            module->AddRef();
            return module->AsIModule();
        }
    }
    // The parametrized factory takes precedence and receives the info's user data. An entry with
    // no factory yields null.
    Module* module = entry->mParametrizedFactory
        ? entry->mParametrizedFactory(mAllocator, mSystem, entry->mModuleInfo.GetUserData())
        : entry->mFactory ? entry->mFactory(mAllocator, mSystem)
                          : nullptr;
    if (module == nullptr)
        return nullptr;
    // The module is referenced and listed before Init, so a GetModule for it during Init finds
    // this instance.
    module->AddRef();
    mLoaded.push_back(module);
    module->Init(mSystem, &entry->mModuleInfo, mAllocator);
    return module->AsIModule();
}

Module* ModuleManager::FindLoaded(const IModule* module) const
{
    for (Module* loaded : mLoaded) {
        if (loaded && loaded->AsIModule() == module)
            return loaded;
    }
    return nullptr;
}

void ModuleManager::ReleaseModule(IModule* module)
{
    // Nested releases only null their slots. Compacting happens at the outermost depth, so indexes
    // held by an outer caller such as MakeModulesUnavailable stay valid during the call.
    ++mReleaseDepth;
    // A module not loaded here is ignored. Otherwise it is destroyed only when its count drops
    // below 1.
    if (Module* loaded = FindLoaded(module); loaded && loaded->RemoveRef() < 1) {
        loaded->Shutdown();
        // The slot is cleared before the module goes, so nothing finds it meanwhile.
        *std::find(mLoaded.begin(), mLoaded.end(), loaded) = nullptr;
        // The destructor is run explicitly and the memory handed back to mAllocator.
        loaded->~Module();
        mAllocator->Free(loaded);
    }
    if (--mReleaseDepth == 0)
        RemoveEmptySlots();
}

void ModuleManager::RemoveEmptySlots()
{
    mLoaded.erase(std::remove(mLoaded.begin(), mLoaded.end(), nullptr), mLoaded.end());
}

void ModuleManager::EnumerateRegisteredModules(ModuleInfoList& infos) const
{
    infos.clear();
    for (auto at = ModuleRegistry::GetRegistryMapBegin(); at != ModuleRegistry::GetRegistryMapEnd();
         ++at)
        infos.push_back(&at->second->mModuleInfo);
}

void ModuleManager::MakeModulesUnavailable()
{
    // Listeners hear about every module before any is released, newest first.
    for (size_t i = mLoaded.size(); i-- > 0;) {
        if (mLoaded[i])
            NotifyModuleUnavailability(mLoaded[i]->AsIModule());
    }
    for (size_t i = mLoaded.size(); i-- > 0;) {
        // An outer release compacts mLoaded. Example: with size 3, releasing index 2 may destroy
        // index 1 too, leaving size 1, so the check skips i = 1.
        if (i < mLoaded.size() && mLoaded[i])
            ReleaseModule(mLoaded[i]->AsIModule());
    }
}

void ModuleManager::NotifyModuleAvailability(const IModuleInfo* info)
{
    // The manager itself is passed, so a listener may call GetModule in response.
    mListeners.Notify([this, info](IModuleAvailabilityListener* listener) {
        listener->OnModuleAvailable(this, info);
    });
}

void ModuleManager::NotifyModuleUnavailability(IModule* module)
{
    mListeners.Notify([this, module](IModuleAvailabilityListener* listener) {
        listener->OnModuleUnavailable(this, module);
    });
}

} // namespace Qorv::Brisel
