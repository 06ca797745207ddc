/*
 * Keeps the thread objects in a dictionary keyed by dValue integers, both created lazily.
 * currentThread always looks up the fixed identifier, so it and mainThread hand back one object.
 * The class constructor creates that thread and its run loop at start. shutdown_dThread clears the
 * cached main thread and releases the dictionary.
 */
#include "objects/runtime/dThread.h"

#include "objects/runtime/dDictT.h"
#include "objects/runtime/dRunLoop.h"
#include "objects/runtime/dValue.h"

namespace dCocoa {

namespace {

dDictT<dValue, dThread>* g_pThreads = nullptr;
dThread* g_pMainThread = nullptr;

} // namespace

D_IMPLEMENT_CLASS_WITH(
    dThread, "dThread", dObject, _alloc_impl, &dThread::_staticCtor, &dThread::_staticDtor)

dThread* dThread::currentThread()
{
    if (g_pThreads == nullptr) {
        g_pThreads = dDictT<dValue, dThread>::_alloc_impl();
    }
    // A fresh key object is made for each call and released at the end, after the lookup or the
    // insert.
    dValue* key = dValue::_alloc_impl();
    key->initWithInt(kThreadId);
    dThread* thread = g_pThreads->objectForKeyObject(key);
    if (thread == nullptr) {
        thread = _alloc_impl();
        thread->dObject::init();
        thread->m_iThreadId = kThreadId;
        g_pThreads->setValueForKey(thread, key);
        // The dictionary now holds the thread, so the allocation's own reference is dropped here.
        thread->release();
    }
    key->release();
    return thread;
}

dThread* dThread::mainThread()
{
    if (g_pMainThread == nullptr) {
        // Caches whatever currentThread returns. shutdown_dThread clears this cache, so a later
        // call builds a new dictionary and a new thread.
        g_pMainThread = currentThread();
    }
    return g_pMainThread;
}

void dThread::_staticCtor()
{
    mainThread()->runLoop();
}

void dThread::_staticDtor()
{
    shutdown_dThread();
}

dRunLoop* dThread::runLoop()
{
    if (m_pRunLoop == nullptr) {
        m_pRunLoop = dRunLoop::_alloc_impl()->initWithOwnThread(this);
    }
    return m_pRunLoop;
}

void dThread::dealloc()
{
    if (m_pRunLoop != nullptr) {
        m_pRunLoop->release();
        m_pRunLoop = nullptr;
    }
    dObject::dealloc();
}

void shutdown_dThread()
{
    g_pMainThread = nullptr;
    if (g_pThreads != nullptr) {
        dDictT<dValue, dThread>* threads = g_pThreads;
        // The global is cleared before the release, so code run during the dictionary's
        // deallocation sees no dictionary.
        g_pThreads = nullptr;
        threads->release();
    }
}

} // namespace dCocoa
