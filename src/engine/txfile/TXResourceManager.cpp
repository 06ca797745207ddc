/*
 * Caches reference-counted objects under a key made of the file manager's location key, the
 * resource type and the file name key. Each entry carries a group mask. Removal strips bits from
 * every mask and releases entries left with none, while a lookup puts the entry back into the
 * current group.
 */
#include "engine/txfile/TXResourceManager.h"

#include "engine/txutility/TXRefObject.h"

#include <tuple>

namespace tarnex {

TXResourceManager* TXResourceManager::m_pResMgr = nullptr;

bool TXResourceManager::ResCacheKey::operator<(const ResCacheKey& o) const
{
    // Keys order by location key, then type, then name key, as std::tuple compares
    // lexicographically.
    return std::tuple(location, static_cast<uint32_t>(type), name)
        < std::tuple(o.location, static_cast<uint32_t>(o.type), o.name);
}

void TXResourceManager::instantiate()
{
    if (m_pResMgr == nullptr)
        m_pResMgr = new TXResourceManager;
}

void TXResourceManager::destroy()
{
    if (m_pResMgr == nullptr)
        return;
    m_pResMgr->cleanup();
    delete m_pResMgr;
    m_pResMgr = nullptr;
}

TXResourceManager::~TXResourceManager()
{
    cleanup();
}

TXResourceManager::ResCacheKey TXResourceManager::keyFor(
    ResCacheType type, const char* name, const TXFileManager::FileLocation* location) const
{
    TXFileManager* files = TXFileManager::getInstance();
    const uint32_t locationKey = location != nullptr
        ? files->getLocationKeyForFileFromLocation(name, location)
        : files->getLocationKeyForFile(name);
    return {locationKey, type, TXFileManager::genFileNameKey(name)};
}

void TXResourceManager::resCacheAdd(ResCacheType type, const char* name, TXRefObject* object,
    const TXFileManager::FileLocation* location)
{
    if (object == nullptr)
        return;
    // The reference is taken before any replacement. Re-adding the object already cached under
    // this key therefore cannot drop its count to zero when the old entry is released.
    object->addRef();
    const Entry entry {m_uCurrentGroupMask, type, object};
    auto [it, inserted] = m_cache.try_emplace(keyFor(type, name, location), entry);
    if (!inserted) {
        TXRefObject* old = it->second.object;
        it->second = entry;
        old->release();
    }
}

TXRefObject* TXResourceManager::resCacheGet(
    ResCacheType type, const char* name, const TXFileManager::FileLocation* location)
{
    const auto it = m_cache.find(keyFor(type, name, location));
    if (it == m_cache.end())
        return nullptr;
    // Puts the entry back into the current group, so it survives until that group's mask is
    // removed again.
    it->second.groupMask |= m_uCurrentGroupMask;
    return it->second.object;
}

void TXResourceManager::removeUngrouped(uint32_t mask, bool onlyUnshared)
{
    for (auto& entry : m_cache)
        entry.second.groupMask &= ~mask;
    // An object freed in one walk (a model file) can leave an entry passed
    // earlier in the walk (its mesh data) unshared: walk until none goes.
    for (size_t before = m_cache.size() + 1; m_cache.size() < before;) {
        before = m_cache.size();
        for (auto it = m_cache.begin(); it != m_cache.end();) {
            Entry& e = it->second;
            // A count of 1 means only the cache holds the object. resCacheDelete skips this test.
            if (e.groupMask == 0 && (!onlyUnshared || e.object->getRefCount() == 1)) {
                TXRefObject* object = e.object;
                it = m_cache.erase(it);
                object->release();
            } else {
                ++it;
            }
        }
    }
}

void TXResourceManager::resCacheClean(uint32_t mask)
{
    removeUngrouped(mask, true);
}

void TXResourceManager::resCacheDelete(uint32_t mask)
{
    removeUngrouped(mask, false);
}

void TXResourceManager::cleanup()
{
    // With the all-ones current mask this strips every group, so every entry is released before
    // the map is emptied.
    resCacheDelete(m_uCurrentGroupMask);
    m_cache.clear();
}

} // namespace tarnex
