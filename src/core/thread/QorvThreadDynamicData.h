#pragma once
// The shared record of one started (or merely known) thread, private to the
// threading layer. It lives while referenced: the Thread object, the running
// thread and a starting call each hold one reference; the last release
// detaches a thread that was never joined and returns the record to its pool
// slot or the heap.

#include "core/thread/IRunnable.h"
#include "core/thread/Mutex.h"
#include "core/thread/Semaphore.h"
#include "core/thread/ThreadId.h"

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace Qorv::Thread {

struct QorvThreadDynamicData {
    static constexpr size_t kNameSize = 32; // 31 characters and a zero

    explicit QorvThreadDynamicData(int poolSlot)
        : m_poolSlot(poolSlot)
    {
    }
    QorvThreadDynamicData(const QorvThreadDynamicData&) = delete;
    QorvThreadDynamicData& operator=(const QorvThreadDynamicData&) = delete;

    void AddRef() { m_refCount.fetch_add(1, std::memory_order_relaxed); }
    void Release();

    // Name copies go through the layer's lock: the starting thread reads the
    // name while its controller may set it.
    void SetName(const char* name);
    void GetName(char (&out)[kNameSize]);

    // The calling thread's own record, or null when it has none.
    static QorvThreadDynamicData* Current();
    // Binds a started thread's record to it (null unbinds).
    static void SetCurrent(QorvThreadDynamicData* record);
    // Gives a thread not started by this layer a record named "external".
    static void EnsureCurrent();

    std::atomic<ThreadId> m_threadId {kThreadIdInvalid}; // cleared once joined
    std::atomic<int> m_status {0}; // Thread::Status
    long m_returnValue = 0;
    RunnableFunction m_pFunction = nullptr;
    IRunnable* m_pRunnable = nullptr;
    void* m_pContext = nullptr;
    RunnableFunctionUserWrapper m_pFunctionWrapper = nullptr;
    RunnableClassUserWrapper m_pClassWrapper = nullptr;
    void* m_pStackBase = nullptr; // highest address of the thread's stack
    std::atomic<int> m_refCount {0};
    char m_name[kNameSize] = {};
    int m_processor = -1;
    uint64_t m_affinityMask = ~uint64_t(0);
    Mutex m_runMutex; // held by the thread while its function runs
    Semaphore m_startSemaphore {0}; // posted when the thread starts
    bool m_bCreated = false; // a platform thread was started on it
    bool m_bJoined = false;
    const int m_poolSlot; // -1: allocated from the heap
};

} // namespace Qorv::Thread
