/*
 * Keeps one shared store per identifier and storage number in a map guarded by a recursive mutex,
 * so public methods can call the private load while already holding the lock. setup must run
 * first: it empties the map, makes the encryptor and reads the keychain access group that every
 * store created afterwards receives. getPersistence and loadPersistenceById go through load, which
 * returns the cached store or restores a stored one. Migration merges, copies or cleans stores,
 * and synchronize and teardown write every cached store out.
 */
#include "sdk/KorrinPersistenceServiceImpl.h"

#include "sdk/KorrinEncryptor.h"
#include "sdk/KorrinLog.h"
#include "sdk/KorrinPersistenceImpl.h"
#include "sdk/foundation/Bundle.h"

#include <vector>

// Joins identifier and storage with a dash: ("game", 2) gives "game-2".
std::string KorrinPersistenceServiceImpl::cacheKey(const std::string& identifier, int storage)
{
    return identifier + "-" + std::to_string(storage);
}

bool KorrinPersistenceServiceImpl::validIdentifier(const std::string& identifier) const
{
    if (!identifier.empty())
        return true;
    // The refusal is logged at fatal level but not thrown; callers just get false and return null
    // or nothing.
    KorrinLog::getComponent()->write(
        KorrinLog::kLevelFatal, this, "Invalid identifier %s for persistence", identifier.c_str());
    return false;
}

void KorrinPersistenceServiceImpl::setup()
{
    // The information dictionary is read before the lock is taken; a missing or non-text entry
    // leaves the group empty.
    const Korrin::Foundation::Value group
        = Korrin::Foundation::Bundle::objectForInfoDictionaryKey("KorrinKeychainAccessGroup");
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    // Dropping the cached stores makes later lookups restore them again with the new encryptor.
    m_persistences.clear();
    m_encryptor = std::make_shared<KorrinEncryptor>();
    m_keychainAccessGroup = group.isText() ? group.text() : std::string();
    if (m_keychainAccessGroup.empty())
        KorrinLog::getComponent()->write(KorrinLog::kLevelWarn, this,
            "Warning: No entry for \"KorrinKeychainAccessGroup\" in main bundle. Keychain "
            "persistence won't be shared across apps.");
}

// Under the lock.
std::shared_ptr<KorrinPersistenceImpl> KorrinPersistenceServiceImpl::load(
    const std::string& identifier, int storage)
{
    const std::string key = cacheKey(identifier, storage);
    // A cache hit skips both the existence check and a second restore.
    const auto found = m_persistences.find(key);
    if (found != m_persistences.end())
        return found->second;
    // If the store is neither cached nor stored, the result is null and nothing is cached, so
    // getPersistence can create the store itself.
    if (!KorrinPersistence::existsWithIdentifier(identifier, storage, m_keychainAccessGroup))
        return nullptr;
    auto store
        = KorrinPersistenceImpl::create(identifier, storage, m_encryptor, m_keychainAccessGroup);
    // The store is restored from storage before it is cached, so no caller gets a stored store
    // that has not been read.
    store->restore();
    m_persistences[key] = store;
    return store;
}

std::shared_ptr<KorrinPersistence> KorrinPersistenceServiceImpl::loadPersistenceById(
    const std::string& identifier, int storage)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    return load(identifier, storage);
}

std::shared_ptr<KorrinPersistence> KorrinPersistenceServiceImpl::getPersistence(
    const std::string& identifier, int storage)
{
    if (!validIdentifier(identifier))
        return nullptr;
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    if (std::shared_ptr<KorrinPersistenceImpl> store = load(identifier, storage))
        return store;
    // The new store is cached without a restore, since load found nothing stored for this key.
    auto store
        = KorrinPersistenceImpl::create(identifier, storage, m_encryptor, m_keychainAccessGroup);
    m_persistences[cacheKey(identifier, storage)] = store;
    return store;
}

void KorrinPersistenceServiceImpl::cleanPersistenceReference(
    const std::string& identifier, int storage)
{
    if (!validIdentifier(identifier))
        return;
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    // Only the cache entry goes; holders of the shared pointer keep the store, and a later lookup
    // restores it from storage.
    m_persistences.erase(cacheKey(identifier, storage));
}

void KorrinPersistenceServiceImpl::migratePersistenceFrom(
    const std::string& source, int storage, const std::string& target, int policy)
{
    if (source.empty() || target.empty()) {
        KorrinLog::getComponent()->write(KorrinLog::kLevelFatal, this,
            "Invalid identifiers %s or %s for persistence", source.c_str(), target.c_str());
        return;
    }
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    // Both loads run under one hold of the lock, so no other thread can add or drop either store
    // in between.
    const std::shared_ptr<KorrinPersistenceImpl> from = load(source, storage);
    if (from != nullptr) {
        if (const std::shared_ptr<KorrinPersistenceImpl> into = load(target, storage)) {
            into->merge(*from, policy);
            return;
        }
        // With no target store, a copy under the target identifier is cached and synchronized at
        // once, so the target exists in storage.
        auto copy = KorrinPersistenceImpl::createCopy(*from, target);
        m_persistences[cacheKey(target, storage)] = copy;
        copy->synchronize();
        return;
    }
    // With no source, any other policy leaves the target as it is.
    if (policy != kKorrinPersistenceMergeReplace)
        return;
    // The target leaves the cache and a fresh store for it cleans the stored data; holders of the
    // old shared pointer keep its in-memory contents.
    m_persistences.erase(cacheKey(target, storage));
    KorrinPersistenceImpl::create(target, storage, m_encryptor, m_keychainAccessGroup)->clean();
}

void KorrinPersistenceServiceImpl::synchronize()
{
    std::vector<std::shared_ptr<KorrinPersistenceImpl>> stores;
    {
        std::lock_guard<std::recursive_mutex> guard(m_lock);
        // The shared pointers are copied under the lock and the stores are synchronized after it
        // is released, so slow writes do not block other callers. Each store stays alive through
        // its copy even if it is dropped meanwhile.
        for (const auto& entry : m_persistences)
            stores.push_back(entry.second);
    }
    for (const auto& store : stores)
        store->synchronize();
}

void KorrinPersistenceServiceImpl::teardown()
{
    // Every store is written before the cache is cleared, so nothing still in memory is lost.
    synchronize();
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    m_persistences.clear();
}
