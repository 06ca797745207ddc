/*
 * Runs a device's reader thread and its completion path. Start creates a thread only for an
 * unshared device and waits on a semaphore until Run has marked it started. Run then loops: it
 * takes the next op under the queue mutex, runs the op's step with the mutex released, and passes
 * any nonzero result to Complete. Complete stores the status and calls the callback under the
 * completion mutex. Stop sets the stopping flag, wakes and joins the thread, then fails whatever
 * is left in the queue.
 */
#include "files/filesys/Device.h"

#include "core/stdc/StringFunctions.h"
#include "files/filesys/AsyncOp.h"
#include "files/filesys/DeviceDriver.h"
#include "files/filesys/Manager.h"

namespace tq::core::filesys {

using Qorv::Thread::ThreadTime;

Device::Device(DeviceDriver* driver, bool shared)
    : m_bShared(shared)
    , m_pDriver(driver)
{
}

Device::~Device() = default;

const char* Device::GetFirstName() const
{
    const char* name = m_pDriver ? m_pDriver->GetName(0) : nullptr;
    return name ? name : "";
}

Device* Device::GetServingDevice()
{
    Manager* manager = Manager::sInstance;
    // Falls back to itself when there is no manager or no default device.
    if (m_bShared && manager != nullptr && manager->GetDefaultDevice() != nullptr) {
        return manager->GetDefaultDevice();
    }
    return this;
}

ThreadTime Device::GetLastActivityTime()
{
    // Read under the completion mutex, which Complete holds when it updates the time.
    m_CompletionMutex.Lock();
    ThreadTime time = m_LastActivityTime;
    m_CompletionMutex.Unlock();
    return time;
}

bool Device::Start()
{
    // Only driver state 1 counts as usable; a device without a driver skips this check.
    if (m_pDriver != nullptr && m_pDriver->GetState() != 1) {
        return false;
    }
    // A shared device gets no thread; it is only marked started.
    if (m_bShared) {
        m_bStarted = true;
        return true;
    }
    m_QueueMutex.Lock(); // recursive: InsertOp calls this holding it
    // m_bStarted is tested under the lock, so concurrent Start calls create one thread.
    bool started = m_bStarted || StartThread();
    m_QueueMutex.Unlock();
    return started;
}

// Starts the reader thread and waits until it runs (queue mutex held).
bool Device::StartThread()
{
    Manager* manager = Manager::sInstance;
    Qorv::Thread::ThreadParameters parameters;
    if (manager != nullptr) {
        parameters = manager->GetThreadParameters();
    }
    if (parameters.mpName == nullptr || parameters.mpName[0] == 0) {
        parameters.mpName = GetFirstName();
    }
    // The semaphore lives on this stack frame; the pointer is cleared after the wait, so it never
    // outlives the frame.
    Qorv::Thread::Semaphore started(0);
    m_pStartSemaphore = &started;
    bool begun = m_Thread.Begin(&ThreadEntry, this, &parameters) != Qorv::Thread::kThreadIdInvalid;
    if (begun) {
        // Waiting here while holding the queue mutex does not deadlock, because Run posts the
        // semaphore before it locks that mutex.
        started.Wait();
    }
    m_pStartSemaphore = nullptr;
    return begun;
}

long Device::ThreadEntry(void* context)
{
    static_cast<Device*>(context)->Run();
    return 0;
}

void Device::Run()
{
    m_bStarted = true;
    m_pStartSemaphore->Post();
    m_QueueMutex.Lock();
    while (!m_bStopping) {
        AsyncOp* op = TakeNext();
        if (op == nullptr) {
            break;
        }
        // The queue mutex is released while the step runs, so other threads can queue or cancel
        // ops in the meantime.
        m_QueueMutex.Unlock();
        int result = op->m_Step(op);
        // kPending (0) means the step queued the op again, so it gets no status or callback yet.
        if (result != AsyncOp::kPending) {
            Complete(op, result);
        }
        m_QueueMutex.Lock();
    }
    m_bStarted = false;
    m_QueueMutex.Unlock();
}

// Waits (queue mutex held) for an operation; null when the device stops.
AsyncOp* Device::TakeNext()
{
    while (m_pQueueHead == nullptr) {
        // A negative result from the condition wait ends the thread as if the device were
        // stopping.
        if (m_bStopping || m_QueueCondition.Wait(&m_QueueMutex) < 0) {
            return nullptr;
        }
    }
    if (m_bStopping) {
        return nullptr;
    }
    AsyncOp* op = m_pQueueHead;
    Unlink(op);
    // In read-order mode the head may be swapped for a read that lies further along the device.
    return CheckForOptimalReadOp(op);
}

void Device::Complete(AsyncOp* op, int result)
{
    // Read before the status is published, because once the status is nonzero the caller may
    // refill the op.
    Device* owner = op->m_pDevice;
    m_CompletionMutex.Lock();
    op->m_Status.store(result);
    m_LastActivityTime = Qorv::Thread::GetThreadTime();
    op->m_Callback(op);
    m_CompletionCondition.Signal(true);
    m_CompletionMutex.Unlock();
    // Waiters on the op's own device block on that device's completion condition, so they are
    // woken too when another device's thread ran the op.
    if (owner != nullptr && owner != this) {
        owner->WakeWaiters();
    }
}

void Device::WakeWaiters()
{
    m_CompletionMutex.Lock();
    m_CompletionCondition.Signal(true);
    m_CompletionMutex.Unlock();
}

void Device::Stop()
{
    m_QueueMutex.Lock();
    m_bStopping = true;
    m_QueueCondition.Signal(true);
    m_QueueMutex.Unlock();
    // Shared devices have no thread to join.
    if (!m_bShared) {
        m_Thread.WaitForEnd();
    }
    m_bStarted = false;
    // For an unshared device this runs after the thread has ended, so no step of this queue is
    // still running while the leftovers are failed.
    FailQueued();
}

// Operations left in the queue of a stopped device finish with -2.
void Device::FailQueued()
{
    // Takes one op per pass under the queue mutex and calls its callback only after that mutex is
    // released.
    for (;;) {
        m_QueueMutex.Lock();
        AsyncOp* op = m_pQueueHead;
        if (op != nullptr) {
            Unlink(op);
        }
        m_QueueMutex.Unlock();
        if (op == nullptr) {
            return;
        }
        m_CompletionMutex.Lock();
        op->m_Status.store(AsyncOp::kFailed);
        op->m_Callback(op);
        m_CompletionCondition.Signal(true);
        m_CompletionMutex.Unlock();
    }
}

} // namespace tq::core::filesys
