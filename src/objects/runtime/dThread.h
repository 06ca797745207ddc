#pragma once
// The runtime's one thread: the main thread, with a fixed identifier and
// one run loop. Every object of the runtime is used on it; nothing may call
// into the runtime from another thread.

#include "objects/runtime/dClass.h"

namespace dCocoa {

class dRunLoop;

class dThread : public dObject {
    D_DECLARE_CLASS(dThread, dObject)

public:
    static constexpr int32_t kThreadId = static_cast<int32_t>(0xDEADBEAF);

    // The thread object (created on first use and kept in the thread
    // dictionary).
    static dThread* currentThread();
    // The same object, cached on the first call.
    static dThread* mainThread();
    // The class set-up at start: the main thread and its run loop.
    static void _staticCtor();
    // The class tear-down at exit: releases the thread dictionary.
    static void _staticDtor();

    // The thread's run loop, created on the first call.
    dRunLoop* runLoop();
    int32_t threadId() const { return m_iThreadId; }

protected:
    dThread() = default;
    void dealloc() override;

private:
    dRunLoop* m_pRunLoop = nullptr;
    int32_t m_iThreadId = 0;
};

// Releases the thread dictionary (and so the thread and its run loop).
// Called by the application's shutdown before shutdown_dAutoPool.
void shutdown_dThread();

} // namespace dCocoa
