/*
 * Keeps a stack of autorelease pools linked through parent and child pointers. The innermost pool
 * is recorded in a dTLS slot, and a static pool sits beneath them all. Added objects go into
 * dArray chunks of 512, which retain them, while the pool drops the caller's own reference.
 * Releasing a pool first releases its child, then its chunks, and then makes its parent current
 * again. shutdown_dAutoPool, which is also registered with atexit, drains the static pool until no
 * new one appears and then drops the slot.
 */
#include "objects/runtime/dAutoPool.h"

#include "objects/runtime/dArray.h"
#include "objects/runtime/dTLS.h"

#include <cstdlib>

namespace dCocoa {

namespace {

dAutoPool* g_pStaticPool = nullptr;
dTLS* g_pCurrentSlot = nullptr;
bool _atExit = false;

void ReleaseAtExit()
{
    shutdown_dAutoPool();
}

} // namespace

D_IMPLEMENT_CLASS(dAutoPool, "dAutoPool", dObject)

dTLS* dAutoPool::currentSlot()
{
    // During shutdown no new slot is made, so currentPool falls back to the static pool.
    if (g_pCurrentSlot == nullptr && !_atExit) {
        g_pCurrentSlot = dTLS::_alloc_impl()->init();
    }
    return g_pCurrentSlot;
}

dAutoPool* dAutoPool::currentPool()
{
    dTLS* slot = currentSlot();
    auto* pool = slot == nullptr ? nullptr : static_cast<dAutoPool*>(slot->value());
    // An empty slot, or no slot at all, means no pool is open.
    return pool != nullptr ? pool : topPool();
}

dAutoPool* dAutoPool::topPool()
{
    if (g_pStaticPool == nullptr) {
        g_pStaticPool = _alloc_impl();
        g_pStaticPool->dObject::init();
        // The static flag registers the exit handler only once, even when the static pool is
        // recreated after a shutdown.
        static const bool registered = std::atexit(ReleaseAtExit) == 0;
        (void)registered;
    }
    return g_pStaticPool;
}

dAutoPool* dAutoPool::init()
{
    dObject::init();
    m_pParent = currentPool();
    m_pParent->m_pChild = this;
    m_pChild = nullptr;
    if (dTLS* slot = currentSlot()) {
        slot->setValue(this);
    }
    return this;
}

void dAutoPool::addObject(const dObject* object)
{
    if (object == nullptr) {
        return;
    }
    if (m_pChunks == nullptr) {
        m_pChunks = dArrayT<dArray>::_alloc_impl();
    }
    const long chunks = m_pChunks->count();
    // A new chunk starts when the last one is full: the 513th object opens the second chunk. After
    // the release below, the chunk list holds the only reference to the chunk.
    if (chunks == 0 || m_pChunks->itemAtIndex(chunks - 1)->count() % kChunkSize == 0) {
        dArray* chunk = dArray::_alloc_impl();
        m_pChunks->addItem(chunk);
        chunk->release();
    }
    dObject* item = const_cast<dObject*>(object);
    m_pChunks->itemAtIndex(m_pChunks->count() - 1)->addItem(item);
    // The chunk retained the object, so this release hands the caller's reference over to the
    // pool.
    object->release();
}

void dAutoPool::dealloc()
{
    if (m_pChild != nullptr) {
        dAutoPool* child = m_pChild;
        m_pChild = nullptr;
        // The field is cleared before the release. The child's dealloc also clears this pool's
        // m_pChild through its parent link.
        child->release();
    }
    if (m_pChunks != nullptr) {
        dArrayT<dArray>* chunks = m_pChunks;
        m_pChunks = nullptr;
        chunks->release();
    }
    if (g_pCurrentSlot != nullptr && g_pCurrentSlot->value() == this) {
        // The slot moves back to the parent only when this pool is the current one.
        g_pCurrentSlot->setValue(m_pParent);
    }
    if (m_pParent != nullptr) {
        m_pParent->m_pChild = nullptr;
    }
    dObject::dealloc();
}

void shutdown_dAutoPool()
{
    _atExit = true;
    // Objects drained here may autorelease more; those land in a new static
    // pool, drained in turn.
    while (g_pStaticPool != nullptr) {
        dAutoPool* pool = g_pStaticPool;
        g_pStaticPool = nullptr;
        pool->release();
    }
    if (g_pCurrentSlot != nullptr) {
        dTLS* slot = g_pCurrentSlot;
        g_pCurrentSlot = nullptr;
        slot->release();
    }
    // A start after this one (the application launched again in the same
    // process) gets its pools back.
    _atExit = false;
}

} // namespace dCocoa
