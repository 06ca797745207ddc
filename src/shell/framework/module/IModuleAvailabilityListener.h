/*
 * Callback interface that ModuleManager notifies when a module kind becomes available or a loaded
 * module becomes unavailable.
 */
#pragma once

namespace Qorv::Brisel {

class IModule;
class IModuleInfo;
class ModuleManager;

class IModuleAvailabilityListener {
public:
    virtual ~IModuleAvailabilityListener() = default;
    virtual void OnModuleAvailable(ModuleManager* manager, const IModuleInfo* info) = 0;
    virtual void OnModuleUnavailable(ModuleManager* manager, IModule* module) = 0;
};

} // namespace Qorv::Brisel
