#pragma once
// Shares loaded assets: an object is kept under the key (location of its
// file, resource type, name of its file), so that a second load of the same
// file returns the same object. The cache holds one reference of each
// object; resCacheClean frees what nobody else holds.

#include "engine/txfile/TXFileManager.h"

#include <cstddef>
#include <cstdint>
#include <map>

namespace tarnex {

class TXRefObject;

enum ResCacheType : int32_t {
    kResCacheMaterial = 1,
    kResCacheMeshData = 2,
    kResCacheModelFile = 3,
    kResCacheTexture = 4,
    kResCacheSpriteData = 5
};

class TXResourceManager {
public:
    struct ResCacheKey {
        uint32_t location;
        ResCacheType type;
        uint32_t name;
        bool operator<(const ResCacheKey& o) const;
    };
    struct Entry {
        uint32_t groupMask;
        ResCacheType type;
        TXRefObject* object;
    };

    static void instantiate();
    static TXResourceManager* getInstance() { return m_pResMgr; }
    // Empties the cache and deletes it.
    static void destroy();

    // Adds `object` (taking the cache's reference) under the file's key; the
    // location is the given one or the one the file is found in. An object
    // already cached under the key is released and replaced.
    void resCacheAdd(ResCacheType type, const char* name, TXRefObject* object,
        const TXFileManager::FileLocation* location = nullptr);
    // The cached object or null; no reference is taken for the caller.
    TXRefObject* resCacheGet(
        ResCacheType type, const char* name, const TXFileManager::FileLocation* location = nullptr);
    // Takes `mask` from every entry; entries left without a group whose
    // object only the cache holds are released.
    void resCacheClean(uint32_t mask);
    // As resCacheClean, releasing every entry left without a group.
    void resCacheDelete(uint32_t mask);
    void cleanup();

    size_t size() const { return m_cache.size(); }

private:
    TXResourceManager() = default;
    ~TXResourceManager();
    ResCacheKey keyFor(
        ResCacheType type, const char* name, const TXFileManager::FileLocation* location) const;
    void removeUngrouped(uint32_t mask, bool onlyUnshared);

    static TXResourceManager* m_pResMgr;
    std::map<ResCacheKey, Entry> m_cache;
    // No caller groups its loads, so every entry belongs to every group.
    uint32_t m_uCurrentGroupMask = 0xFFFFFFFFu;
};

} // namespace tarnex
