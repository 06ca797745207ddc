/*
 * Static entry points that find the core's persistence service and ask it for stores by
 * identifier. The application store uses "[APPLICATION]", and a component's store uses
 * "[COMPONENT]" followed by its id, e.g. "[COMPONENT]abc".
 */
#include "sdk/KorrinPersistenceService.h"

#include "sdk/KorrinBaseCore.h"
#include "sdk/KorrinLog.h"
#include "sdk/KorrinPersistenceServiceImpl.h"

namespace {

bool ValidComponentId(const std::string& componentId)
{
    // Any non-empty id is accepted; an empty one is logged as fatal.
    if (!componentId.empty())
        return true;
    KorrinLog::getComponent()->writeWithTitle(KorrinLog::kLevelFatal, "PersistenceService",
        "Invalid componentId %s for component persistence", componentId.c_str());
    return false;
}

} // namespace

std::shared_ptr<KorrinPersistenceServiceImpl> KorrinPersistenceService::getComponent()
{
    const std::shared_ptr<KorrinBaseCore> core = KorrinBaseCore::getInstance();
    // With no core instance there is no service, and every call below then returns null or does
    // nothing.
    return core != nullptr ? core->persistenceService() : nullptr;
}

std::shared_ptr<KorrinPersistence> KorrinPersistenceService::getAppPersistence(int storage)
{
    const auto service = getComponent();
    return service != nullptr ? service->getPersistence(kApplicationIdentifier, storage) : nullptr;
}

std::shared_ptr<KorrinPersistence> KorrinPersistenceService::getPersistenceForKorrinComponent(
    const std::string& componentId, int storage)
{
    const auto service = getComponent();
    // The id is checked first, so an empty id is logged even when there is no service.
    if (!ValidComponentId(componentId) || service == nullptr)
        return nullptr;
    return service->getPersistence(kComponentPrefix + componentId, storage);
}

void KorrinPersistenceService::cleanPersistenceReferenceForKorrinComponent(
    const std::string& componentId, int storage)
{
    const auto service = getComponent();
    if (ValidComponentId(componentId) && service != nullptr)
        service->cleanPersistenceReference(kComponentPrefix + componentId, storage);
}

std::string KorrinPersistenceService::persistenceStorageToName(int storage)
{
    static const char* const kNames[] = {"document", "cache", "temp", "keychain"};
    // The index follows the storage enum, so 3 gives "keychain"; -1 or 4 give an empty name.
    return storage >= 0 && storage < 4 ? kNames[storage] : "";
}
