/*
 * Controls a started thread through its shared record. The destructor drops the object's
 * reference. WaitForEnd waits on the record's start semaphore and run mutex against an absolute
 * deadline before joining the platform thread.
 */
#include "core/thread/Thread.h"

#include "core/thread/QorvThreadDynamicData.h"
#include "platform/os/NativeThread.h"
#include "platform/os/ThreadName.h"

namespace Qorv::Thread {

Thread::~Thread()
{
    if (m_pData)
        m_pData->Release();
}

ThreadId Thread::GetId() const
{
    return m_pData ? m_pData->m_threadId.load(std::memory_order_relaxed) : kThreadIdInvalid;
}

void Thread::SetName(const char* name)
{
    if (!m_pData)
        return;
    m_pData->SetName(name);
    // Only the calling thread can set its own host name, so the host name is set only when this
    // object's record is the caller's own.
    if (m_pData == QorvThreadDynamicData::Current() && name)
        Platform::Os::SetCurrentThreadName(name);
}

void Thread::Join()
{
    if (m_pData->m_bJoined)
        return;
    ThreadId id = m_pData->m_threadId.load(std::memory_order_relaxed);
    Platform::Os::JoinNativeThread(Platform::Os::NativeThreadHandle(id));
    // Marking the record joined and clearing the id stop a later Join or WaitForEnd from joining
    // the handle again, and Release then does not detach it.
    m_pData->m_bJoined = true;
    m_pData->m_threadId.store(kThreadIdInvalid, std::memory_order_relaxed);
}

int Thread::WaitForEnd(const ThreadTime& timeout, long* result)
{
    if (!m_pData || !m_pData->m_bCreated)
        return kStatusNone; // nothing was started: there is nothing to wait for
    QorvThreadDynamicData& data = *m_pData;
    int status = data.m_status.load(std::memory_order_acquire);
    if (status == kStatusNone && !data.m_bJoined) {
        if (data.m_startSemaphore.Wait(timeout) < 0)
            return kStatusNone;
        // Wait consumed the one post that the entry made, and posting it back lets a later
        // WaitForEnd get past this point again.
        data.m_startSemaphore.Post(1); // leave it posted for later waits
        status = kStatusRunning; // the thread holds its run mutex from here on
    }
    if (status == kStatusRunning && !data.m_bJoined) {
        // The entry holds this mutex from before its start post until after it stores the ended
        // status, so getting the mutex means the function has returned.
        if (data.m_runMutex.Lock(timeout) < 0)
            return kStatusRunning;
        Join();
        data.m_runMutex.Unlock();
    } else {
        Join();
    }
    status = data.m_status.load(std::memory_order_acquire);
    if (status != kStatusEnded)
        return status;
    if (result)
        *result = data.m_returnValue;
    return kStatusEnded;
}

RunnableFunctionUserWrapper Thread::GetGlobalRunnableFunctionUserWrapper()
{
    return nullptr;
}

RunnableClassUserWrapper Thread::GetGlobalRunnableClassUserWrapper()
{
    return nullptr;
}

} // namespace Qorv::Thread
