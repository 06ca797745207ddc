#pragma once
// The persistence service's class operations: stores by identifier for the
// application and for each component.

#include <memory>
#include <string>

class KorrinPersistence;
class KorrinPersistenceServiceImpl;

class KorrinPersistenceService {
public:
    static constexpr char kApplicationIdentifier[] = "[APPLICATION]";
    static constexpr char kComponentPrefix[] = "[COMPONENT]";

    // The core's persistence service (no state check); null without a core.
    static std::shared_ptr<KorrinPersistenceServiceImpl> getComponent();
    // The store "[APPLICATION]" in that storage.
    static std::shared_ptr<KorrinPersistence> getAppPersistence(int storage);
    // The store "[COMPONENT]" + id; null (logged) for an empty id.
    static std::shared_ptr<KorrinPersistence> getPersistenceForKorrinComponent(
        const std::string& componentId, int storage);
    // Forgets the cached store object of the component; its data stays.
    static void cleanPersistenceReferenceForKorrinComponent(
        const std::string& componentId, int storage);
    // "document", "cache", "temp", "keychain"; empty for any other number.
    static std::string persistenceStorageToName(int storage);
};
