#pragma once
// A named source of files with one reader thread. Operations are queued by
// priority (higher first) and carried out step by step on the thread, which
// then sets their status and calls their callbacks. A shared device has no
// thread: its operations are served by the manager's default device.

#include "core/thread/Condition.h"
#include "core/thread/Mutex.h"
#include "core/thread/Semaphore.h"
#include "core/thread/Thread.h"
#include "core/thread/ThreadTime.h"

#include <atomic>
#include <cstdint>

namespace tq::core::filesys {

class AsyncOp;
class DeviceDriver;
class Manager;

class Device {
public:
    Device(DeviceDriver* driver, bool shared);
    ~Device(); // the manager stops the device first
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    // The device for `path`, or null. With `fullPathOut` (Manager::kPathCapacity
    // characters) the full path is written there first and looked up instead.
    static Device* GetInstance(const char* path, char* fullPathOut = nullptr);

    // Starts the reader thread unless it runs; true when the device is usable.
    bool Start();
    // Queues `op`; true when queued. A cancelled op gets status -1 and one the
    // device cannot take -2, neither with a callback.
    bool InsertOp(AsyncOp* op, bool atFront);
    // As InsertOp, but a refusal is only returned (-1 or -2; 0 when queued):
    // a step that queues its op again leaves the status to its thread, which
    // sets it and calls the callback together.
    int Enqueue(AsyncOp* op, bool atFront);
    // Marks `op` cancelled; if it is still queued here it is removed and
    // finishes with -1, its callback running on the calling thread.
    void RemoveOp(AsyncOp* op);
    // Blocks until the op's status is nonzero or the absolute `deadline`
    // passes; true when it finished.
    bool Wait(const AsyncOp* op, const Qorv::Thread::ThreadTime& deadline);
    // Moves `op` to the place its new priority gives it when it is still
    // queued here; false when it was not queued.
    bool Requeue(AsyncOp* op, int priority);

    // The device that serves this one's queue: the default device for a
    // shared device, else itself.
    Device* GetServingDevice();

    bool IsStarted() const { return m_bStarted.load(); }
    bool IsStopping() const { return m_bStopping.load(); }
    bool IsShared() const { return m_bShared; }
    DeviceDriver* GetDriver() const { return m_pDriver; }
    // The driver's first name, or "" without one.
    const char* GetFirstName() const;
    Qorv::Thread::ThreadTime GetLastActivityTime();

private:
    friend class Manager;

    bool StartThread();
    static long ThreadEntry(void* context);
    void Run();
    AsyncOp* TakeNext();
    AsyncOp* CheckForOptimalReadOp(AsyncOp* op);
    void Complete(AsyncOp* op, int result);
    void Link(AsyncOp* op, AsyncOp* before);
    void Unlink(AsyncOp* op);
    bool IsQueued(const AsyncOp* op) const;
    AsyncOp* FindPlace(const AsyncOp* op, bool atFront);
    void WakeWaiters();
    void Stop();
    void FailQueued();

    Device* m_pNext = nullptr;
    std::atomic<bool> m_bStarted {false};
    std::atomic<bool> m_bStopping {false};
    bool m_bShared = false;
    AsyncOp* m_pQueueHead = nullptr;
    AsyncOp* m_pQueueTail = nullptr;
    Qorv::Thread::Mutex m_QueueMutex;
    Qorv::Thread::Condition m_QueueCondition;
    Qorv::Thread::Thread m_Thread;
    Qorv::Thread::Mutex m_CompletionMutex;
    Qorv::Thread::Condition m_CompletionCondition;
    Qorv::Thread::ThreadTime m_LastActivityTime;
    Qorv::Thread::Semaphore* m_pStartSemaphore = nullptr;
    DeviceDriver* m_pDriver = nullptr;
    uint64_t m_LastReadPosition = 0;
};

// Key that orders a read on its device: the file's base position plus the
// read offset.
uint64_t ReadKey(const AsyncOp* op);

} // namespace tq::core::filesys
