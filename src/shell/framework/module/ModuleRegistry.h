#pragma once
// The process-wide registry of module kinds: name (case-sensitive, byte
// order) to a factory, an instantiation mode and the kind's ModuleInfo.
// Main thread only.

#include "core/allocator/ICoreAllocator.h"
#include "shell/framework/module/ModuleInfo.h"
#include "shell/framework/util/CoreStlAllocator.h"

#include <cstring>
#include <map>

namespace Qorv::Brisel {

class ISystem;
class Module;

using ModuleFactory = Module* (*)(Allocator::ICoreAllocator* allocator, ISystem* system);
using ParametrizedModuleFactory
    = Module* (*)(Allocator::ICoreAllocator* allocator, ISystem* system, void* userData);

class ModuleRegistryEntry {
public:
    enum InstantiationMode : int {
        kOnDemand = 0,
        kAutomatic = 1, // created when the module manager starts
    };

    ModuleRegistryEntry(
        ModuleFactory factory, int typeId, const char* name, const char* description, int mode);
    ModuleRegistryEntry(ParametrizedModuleFactory factory, int typeId, unsigned index,
        const char* name, const char* description, int mode, void* userData);
    virtual ~ModuleRegistryEntry() = default;
    ModuleRegistryEntry(const ModuleRegistryEntry&) = default;

    ModuleFactory mFactory = nullptr;
    ParametrizedModuleFactory mParametrizedFactory = nullptr;
    int mInstantiationMode = kOnDemand;
    ModuleInfo mModuleInfo;
};

class ModuleRegistry {
public:
    struct NameLess {
        bool operator()(const char* a, const char* b) const { return std::strcmp(a, b) < 0; }
    };
    using RegistryMap = std::map<const char*, ModuleRegistryEntry*, NameLess,
        CoreStlAllocator<std::pair<const char* const, ModuleRegistryEntry*>>>;

    // Creates the registry unless it exists.
    static void Init(Allocator::ICoreAllocator* allocator);
    // Frees every entry and the registry.
    static void Shutdown();
    // Stores a copy under `name`; a name already present keeps its first entry.
    static void AddEntry(const char* name, const ModuleRegistryEntry& entry);
    static const ModuleRegistryEntry* GetEntry(const char* name);
    static RegistryMap::const_iterator GetRegistryMapBegin();
    static RegistryMap::const_iterator GetRegistryMapEnd();

private:
    static Allocator::ICoreAllocator* sAllocator;
    static RegistryMap* sRegistryMap;
};

} // namespace Qorv::Brisel
