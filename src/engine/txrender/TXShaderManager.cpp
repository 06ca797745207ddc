/*
 * Keeps a process-wide array of cached program pointers, each holding one reference. Entries are
 * filled from the front, and the array is re-sorted after every addition and after any purge that
 * removed something. The sort places null slots last and orders programs by component count, so
 * the filled entries stay in a dense prefix of s_itemsInCache slots, from fewest components up.
 * startup must run before addToCache, and findByComponents scans only that prefix.
 */
#include "engine/txrender/TXShaderManager.h"

#include "core/trace/TracePoint.h"
#include "engine/txrender/TXShaderProgram.h"
#include "engine/txutility/TXUtil.h"

#include <cstddef>
#include <utility>

namespace tarnex {

TXShaderProgram** TXShaderManager::s_spCache = nullptr;
int TXShaderManager::s_cacheSize = 0;
int TXShaderManager::s_itemsInCache = 0;

void TXShaderManager::startup(int cacheSize)
{
    // Restarting releases anything cached before, so startup can be called again to resize. A size
    // of 0 or less leaves no cache, and addToCache then refuses everything.
    shutdown();
    if (cacheSize <= 0)
        return;
    s_spCache = new TXShaderProgram*[static_cast<size_t>(cacheSize)]();
    s_cacheSize = s_spCache != nullptr ? cacheSize : 0;
}

void TXShaderManager::shutdown()
{
    // Drops, in reverse order, the reference addToCache took on each cached program.
    for (int i = s_itemsInCache - 1; i >= 0; --i)
        s_spCache[i]->release();
    delete[] s_spCache;
    s_spCache = nullptr;
    s_cacheSize = 0;
    s_itemsInCache = 0;
}

int TXShaderManager::sortById(void* context, int i, int j)
{
    auto* cache = static_cast<TXShaderProgram**>(context);
    const TXShaderProgram* a = cache[i];
    const TXShaderProgram* b = cache[j];
    // A null slot sorts after any program: a null a yields 1 and a null b yields -1.
    if (a == nullptr || b == nullptr)
        return (a == nullptr) - (b == nullptr);
    if (a->getComponentCount() != b->getComponentCount())
        return a->getComponentCount() < b->getComponentCount() ? -1 : 1;
    const auto highA = static_cast<uint32_t>(static_cast<uint64_t>(a->getIdentifier()) >> 32);
    const auto highB = static_cast<uint32_t>(static_cast<uint64_t>(b->getIdentifier()) >> 32);
    return highA < highB ? -1 : highA > highB ? 1 : 0;
}

void TXShaderManager::sortSwap(void* context, int i, int j)
{
    auto* cache = static_cast<TXShaderProgram**>(context);
    std::swap(cache[i], cache[j]);
}

void TXShaderManager::sortCache()
{
    // The whole capacity is sorted, not just the filled prefix, so null slots stay behind the
    // programs.
    if (s_cacheSize > 1)
        TXUtil::quicksort(s_spCache, 0, s_cacheSize - 1, &sortById, &sortSwap);
}

void TXShaderManager::addToCache(TXShaderProgram* program)
{
    if (program == nullptr)
        return;
    if (s_itemsInCache >= s_cacheSize) {
        QORV_TRACE_ERROR("Engine", "shader cache full: program not cached");
        return;
    }
    program->addRef();
    s_spCache[s_itemsInCache++] = program;
    // Sorting after each addition keeps the prefix ordered by component count.
    sortCache();
}

TXShaderProgram* TXShaderManager::findByComponents(int count, TXShaderComponent** components)
{
    TXShaderProgram* best = nullptr;
    for (int i = 0; i < s_itemsInCache; ++i) {
        TXShaderProgram* p = s_spCache[i];
        if (p->getComponentCount() < count)
            continue;
        bool holdsAll = true;
        // Each requested component is matched by identifier, so components with equal names count
        // as the same.
        for (int c = 0; c < count && holdsAll; ++c)
            holdsAll = p->getComponentById(components[c]->getId()) != nullptr;
        if (!holdsAll)
            continue;
        // A program that holds every requested component and has exactly the requested count is
        // returned at once; otherwise the smallest such superset is kept. For example, asking for
        // 2 components when cached programs of 3 and 5 components both hold them yields the
        // 3-component program.
        if (p->getComponentCount() == count)
            return p;
        if (best == nullptr || p->getComponentCount() < best->getComponentCount())
            best = p;
    }
    return best;
}

void TXShaderManager::purgeCustomPrograms()
{
    int kept = 0;
    for (int i = 0; i < s_itemsInCache; ++i) {
        TXShaderProgram* p = s_spCache[i];
        // Each slot is cleared before the persistent programs are packed to the front in their
        // existing order, so the slots past the new count end up null.
        s_spCache[i] = nullptr;
        if (p->isPersistent())
            s_spCache[kept++] = p;
        else
            p->release();
    }
    const bool removed = kept != s_itemsInCache;
    s_itemsInCache = kept;
    if (removed)
        sortCache();
}

} // namespace tarnex
