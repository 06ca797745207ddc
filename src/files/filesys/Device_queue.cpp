// The device's operation queue: insertion by priority (and, in read-order
// mode, by position on the device), cancellation, waiting and the choice of
// the next read.
#include "files/filesys/AsyncOp.h"
#include "files/filesys/Device.h"
#include "files/filesys/DeviceDriver.h"
#include "files/filesys/Handle.h"
#include "files/filesys/Manager.h"

namespace tq::core::filesys {

namespace {

bool ReadOrderMode()
{
    return Manager::sInstance != nullptr && Manager::sInstance->GetReadOrderMode() == 1;
}

} // namespace

uint64_t ReadKey(const AsyncOp* op)
{
    const Handle* handle = op->m_pHandle;
    // Without a handle or driver, the key is the bare offset.
    if (handle == nullptr || handle->m_pDriver == nullptr) {
        return op->m_Offset;
    }
    return handle->m_pDriver->GetBasePosition(handle->m_FileId) + op->m_Offset;
}

void Device::Link(AsyncOp* op, AsyncOp* before)
{
    // Inserts op before `before`, or at the tail when `before` is null; the head or tail pointer
    // is updated when op lands at an end.
    op->m_pNext = before;
    op->m_pPrev = before ? before->m_pPrev : m_pQueueTail;
    (op->m_pPrev ? op->m_pPrev->m_pNext : m_pQueueHead) = op;
    (before ? before->m_pPrev : m_pQueueTail) = op;
}

void Device::Unlink(AsyncOp* op)
{
    (op->m_pPrev ? op->m_pPrev->m_pNext : m_pQueueHead) = op->m_pNext;
    (op->m_pNext ? op->m_pNext->m_pPrev : m_pQueueTail) = op->m_pPrev;
    // Clears op's links so it keeps no stale neighbours.
    op->m_pNext = nullptr;
    op->m_pPrev = nullptr;
}

bool Device::IsQueued(const AsyncOp* op) const
{
    // A linear scan of this queue, since op's own links cannot tell which queue holds it.
    for (const AsyncOp* queued = m_pQueueHead; queued != nullptr; queued = queued->m_pNext) {
        if (queued == op) {
            return true;
        }
    }
    return false;
}

// The queued op that `op` goes before, or null for the end of the queue.
AsyncOp* Device::FindPlace(const AsyncOp* op, bool atFront)
{
    bool byPosition = op->m_bIsRead && ReadOrderMode();
    uint64_t key = byPosition ? ReadKey(op) : 0;
    for (AsyncOp* queued = m_pQueueHead; queued != nullptr; queued = queued->m_pNext) {
        // The queue runs in descending priority. With priorities 5,3,3,1, a new op of priority 3
        // goes before the 1, or with atFront before the first 3.
        if (queued->m_Priority < op->m_Priority) {
            return queued;
        }
        if (queued->m_Priority != op->m_Priority) {
            continue;
        }
        // In read-order mode a read goes before the first same-priority read with a larger key;
        // ops that are not reads are passed over, and equal keys keep arrival order.
        if (atFront || (byPosition && queued->m_bIsRead && ReadKey(queued) > key)) {
            return queued;
        }
    }
    return nullptr;
}

int Device::Enqueue(AsyncOp* op, bool atFront)
{
    if (GetServingDevice() != this) {
        return GetServingDevice()->Enqueue(op, atFront);
    }
    // An op cancelled by RemoveOp is refused instead of queued.
    if (op->m_bCancelled.load()) {
        return AsyncOp::kCancelled;
    }
    m_QueueMutex.Lock();
    // Start locks the queue mutex again, which works only because that mutex is recursive.
    if (!m_bStarted && !Start()) {
        m_QueueMutex.Unlock();
        return AsyncOp::kFailed;
    }
    if (op->m_bRecordTime) {
        m_LastActivityTime = Qorv::Thread::GetThreadTime();
    }
    Link(op, FindPlace(op, atFront));
    m_QueueCondition.Signal(false);
    m_QueueMutex.Unlock();
    return AsyncOp::kPending;
}

bool Device::InsertOp(AsyncOp* op, bool atFront)
{
    int result = Enqueue(op, atFront);
    if (result != AsyncOp::kPending) {
        // A refusal publishes its status here and wakes Wait callers, but no callback runs.
        op->m_Status.store(result);
        WakeWaiters();
    }
    return result == AsyncOp::kPending;
}

void Device::RemoveOp(AsyncOp* op)
{
    if (GetServingDevice() != this) {
        GetServingDevice()->RemoveOp(op);
        return;
    }
    // Set before the lock, so a step that queues the op again after this point is refused by
    // Enqueue, and its thread finishes it with -1.
    op->m_bCancelled.store(true);
    m_QueueMutex.Lock();
    bool queued = IsQueued(op);
    if (queued) {
        Unlink(op);
    }
    m_QueueMutex.Unlock();
    // An op that is not queued (running or finished) only keeps the flag.
    if (!queued) {
        return;
    }
    m_CompletionMutex.Lock();
    op->m_Status.store(AsyncOp::kCancelled);
    op->m_Callback(op);
    m_CompletionCondition.Signal(true);
    m_CompletionMutex.Unlock();
}

bool Device::Requeue(AsyncOp* op, int priority)
{
    if (GetServingDevice() != this) {
        return GetServingDevice()->Requeue(op, priority);
    }
    m_QueueMutex.Lock();
    bool queued = IsQueued(op);
    // The priority changes even when the op is not queued, so a later re-queue by its step uses
    // the new value.
    op->m_Priority = priority;
    if (queued) {
        Unlink(op);
        Link(op, FindPlace(op, false));
    }
    m_QueueMutex.Unlock();
    return queued;
}

bool Device::Wait(const AsyncOp* op, const Qorv::Thread::ThreadTime& deadline)
{
    if (GetServingDevice() != this) {
        return GetServingDevice()->Wait(op, deadline);
    }
    m_CompletionMutex.Lock();
    // The loop is needed because the condition is signalled for every completion on the device,
    // not just this op's.
    while (op->m_Status.load() == AsyncOp::kPending) {
        // Any nonzero return, such as a timeout, ends the wait, and the result is then read from
        // the status.
        if (m_CompletionCondition.Wait(&m_CompletionMutex, deadline) != 0) {
            break;
        }
    }
    bool finished = op->m_Status.load() != AsyncOp::kPending;
    m_CompletionMutex.Unlock();
    return finished;
}

// The op to carry out instead of the head `op` (already unlinked) in
// read-order mode: the first same-priority read at the head of the queue
// beyond the last read position, the head going back to the queue's front.
AsyncOp* Device::CheckForOptimalReadOp(AsyncOp* op)
{
    if (!op->m_bIsRead || !ReadOrderMode()) {
        return op;
    }
    uint64_t key = ReadKey(op);
    // Swaps only when an earlier read exists and the head lies behind it.
    if (m_LastReadPosition != 0 && key < m_LastReadPosition) {
        // The scan stops at the first op that is not a read or has another priority. For example,
        // with last position 1000, a head at 200 and queued reads at 500 and 1500, the read at
        // 1500 runs and the head goes back to the front.
        for (AsyncOp* queued = m_pQueueHead;
             queued && queued->m_bIsRead && queued->m_Priority == op->m_Priority;
             queued = queued->m_pNext) {
            if (ReadKey(queued) > m_LastReadPosition) {
                Unlink(queued);
                Link(op, m_pQueueHead);
                op = queued;
                key = ReadKey(op);
                break;
            }
        }
    }
    // Remembers the chosen read's key for the next choice.
    m_LastReadPosition = key;
    return op;
}

} // namespace tq::core::filesys
