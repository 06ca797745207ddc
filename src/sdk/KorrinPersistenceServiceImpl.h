#pragma once
// The persistence service component: it makes, caches, loads, synchronises
// and cleans the stores, which share its one encryptor. The cache key is the
// identifier, "-" and the storage number ("[APPLICATION]-0"). Any thread;
// the cache has its own lock.

#include "sdk/KorrinComponent.h"
#include "sdk/KorrinLogSource.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>

class KorrinEncryptor;
class KorrinPersistence;
class KorrinPersistenceImpl;

class KorrinPersistenceServiceImpl final : public KorrinComponent, public KorrinLogSource {
public:
    static constexpr char kComponentId[] = "com.qorv.korrin.persistence";

    // The cached or stored one, else a new empty store (written at its first
    // change); null (logged) for an empty identifier.
    std::shared_ptr<KorrinPersistence> getPersistence(const std::string& identifier, int storage);
    // The cached one, else the stored one restored; null when neither exists.
    std::shared_ptr<KorrinPersistence> loadPersistenceById(
        const std::string& identifier, int storage);
    void cleanPersistenceReference(const std::string& identifier, int storage);
    // Merges the source store into the target (or copies it over when there
    // is no target); with policy 0 and no source the target is cleaned.
    void migratePersistenceFrom(
        const std::string& source, int storage, const std::string& target, int policy);
    void synchronize();

    const std::shared_ptr<KorrinEncryptor>& encryptor() const { return m_encryptor; }
    // Empty when the information dictionary names none.
    const std::string& keychainAccessGroup() const { return m_keychainAccessGroup; }

    std::string getComponentId() const override { return kComponentId; }
    std::string getLogSourceTitle() const override { return "PersistenceService"; }
    void setup() override;
    void suspend() override { synchronize(); }
    void teardown() override;

private:
    static std::string cacheKey(const std::string& identifier, int storage);
    bool validIdentifier(const std::string& identifier) const;
    std::shared_ptr<KorrinPersistenceImpl> load(const std::string& identifier, int storage);

    std::recursive_mutex m_lock;
    std::map<std::string, std::shared_ptr<KorrinPersistenceImpl>> m_persistences;
    std::shared_ptr<KorrinEncryptor> m_encryptor;
    std::string m_keychainAccessGroup;
};
