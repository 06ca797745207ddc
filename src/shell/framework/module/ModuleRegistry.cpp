/*
 * Keeps one process-wide map from module name to a heap copy of its registry entry, allocated from
 * one allocator chosen at Init. Init creates the map once, AddEntry copies entries in under their
 * name, GetEntry and the iterator pair read it, and Shutdown frees every entry and then the map.
 * Until Init and after Shutdown, adds are dropped and lookups find nothing.
 */
#include "shell/framework/module/ModuleRegistry.h"

#include "core/trace/TracePoint.h"
#include "shell/framework/util/CoreNew.h"

namespace Qorv::Brisel {

Allocator::ICoreAllocator* ModuleRegistry::sAllocator = nullptr;
ModuleRegistry::RegistryMap* ModuleRegistry::sRegistryMap = nullptr;

// The plain-factory form uses index 0 and null user data, and leaves mParametrizedFactory null.
ModuleRegistryEntry::ModuleRegistryEntry(
    ModuleFactory factory, int typeId, const char* name, const char* description, int mode)
    : mFactory(factory)
    , mInstantiationMode(mode)
    , mModuleInfo(typeId, 0, name, description, nullptr)
{
}

// The parametrized form leaves mFactory null.
ModuleRegistryEntry::ModuleRegistryEntry(ParametrizedModuleFactory factory, int typeId,
    unsigned index, const char* name, const char* description, int mode, void* userData)
    : mParametrizedFactory(factory)
    , mInstantiationMode(mode)
    , mModuleInfo(typeId, index, name, description, userData)
{
}

void ModuleRegistry::Init(Allocator::ICoreAllocator* allocator)
{
    // A second Init keeps the first map and allocator; a null allocator falls back to the default
    // one.
    if (sRegistryMap)
        return;
    sAllocator = allocator ? allocator : Allocator::ICoreAllocator::GetDefaultAllocator();
    sRegistryMap = CoreNew<RegistryMap>(sAllocator, "QorvMCore::ModuleRegistry::mRegistryMap",
        CoreStlAllocator<std::pair<const char* const, ModuleRegistryEntry*>>(sAllocator));
}

void ModuleRegistry::Shutdown()
{
    if (sRegistryMap == nullptr)
        return;
    // Entries are deleted first, since deleting the map frees only its nodes, not the entries they
    // point to.
    for (auto& [name, entry] : *sRegistryMap)
        CoreDelete(sAllocator, entry);
    CoreDelete(sAllocator, sRegistryMap);
    sRegistryMap = nullptr;
}

void ModuleRegistry::AddEntry(const char* name, const ModuleRegistryEntry& entry)
{
    if (sRegistryMap == nullptr || name == nullptr || sRegistryMap->count(name) != 0)
        return;
    ModuleRegistryEntry* copy
        = CoreNew<ModuleRegistryEntry>(sAllocator, "QorvMCore::ModuleRegistryEntry", entry);
    if (copy == nullptr) {
        QORV_TRACE_ERROR("Shell", "no memory to register module %s", name);
        return;
    }
    // The key is the copy's own name, so it lives as long as the entry.
    copy->mModuleInfo.SetName(name);
    sRegistryMap->emplace(copy->mModuleInfo.GetName(), copy);
}

const ModuleRegistryEntry* ModuleRegistry::GetEntry(const char* name)
{
    if (sRegistryMap == nullptr || name == nullptr)
        return nullptr;
    const auto found = sRegistryMap->find(name);
    return found != sRegistryMap->end() ? found->second : nullptr;
}

// Iterators of the registry, or of one empty map while there is none.
static const ModuleRegistry::RegistryMap& MapOrEmpty(const ModuleRegistry::RegistryMap* map)
{
    // Begin and end come from the same map only if the registry is neither created nor freed
    // between the two calls.
    static const ModuleRegistry::RegistryMap kEmpty;
    return map ? *map : kEmpty;
}

ModuleRegistry::RegistryMap::const_iterator ModuleRegistry::GetRegistryMapBegin()
{
    return MapOrEmpty(sRegistryMap).cbegin();
}

ModuleRegistry::RegistryMap::const_iterator ModuleRegistry::GetRegistryMapEnd()
{
    return MapOrEmpty(sRegistryMap).cend();
}

} // namespace Qorv::Brisel
