/*
 * Finds the calling thread's record through a thread-local pointer and manages each record's
 * lifetime by reference count. Threads started by the layer bind their record with SetCurrent. Any
 * other thread gets a pool or heap record from EnsureCurrent, kept by a thread-local holder whose
 * destructor drops that reference when the thread exits. The last Release detaches a started
 * thread that was never joined and hands the record back to the global pool. Name reads and writes
 * take the layer's global lock.
 */
#include "core/thread/QorvThreadDynamicData.h"

#include "core/thread/QorvThreadGlobalVars.h"
#include "platform/os/NativeThread.h"

#include <cstring>

namespace Qorv::Thread {

namespace {

thread_local QorvThreadDynamicData* t_current = nullptr;

// Holds an external thread's record until that thread exits.
struct ExternalRecordHolder {
    QorvThreadDynamicData* record = nullptr;
    ~ExternalRecordHolder()
    {
        if (!record)
            return;
        // The thread is unbound first, so nothing on it finds the record after the Release below
        // may have destroyed it.
        t_current = nullptr;
        record->Release();
    }
};
thread_local ExternalRecordHolder t_external;

void* StackTop()
{
    void* lowest = nullptr;
    size_t size = 0;
    if (!Platform::Os::CurrentThreadStack(lowest, size))
        return nullptr;
    // The platform reports the lowest address and the size, so their sum is the highest address;
    // for example, lowest 0x1000 with size 0x800 gives 0x1800.
    return static_cast<char*>(lowest) + size;
}

} // namespace

void QorvThreadDynamicData::Release()
{
    // fetch_sub returns the old count, so only the call that takes it from 1 to 0 cleans up, and
    // acq_rel makes the other holders' writes visible first.
    if (m_refCount.fetch_sub(1, std::memory_order_acq_rel) != 1)
        return;
    ThreadId id = m_threadId.load(std::memory_order_relaxed);
    // A joined thread has an invalid id and is skipped here, while an unjoined started thread is
    // detached.
    if (m_bCreated && !m_bJoined && id != kThreadIdInvalid)
        Platform::Os::DetachNativeThread(Platform::Os::NativeThreadHandle(id));
    QorvThreadGlobalVars::Get().DestroyRecord(this);
}

void QorvThreadDynamicData::SetName(const char* name)
{
    Mutex& lock = QorvThreadGlobalVars::Get().GetMutex();
    lock.Lock();
    // Clearing first and copying at most kNameSize - 1 bytes keeps the last byte zero, so a
    // 40-character name is kept as its first 31 characters.
    std::memset(m_name, 0, sizeof m_name);
    if (name)
        std::strncpy(m_name, name, kNameSize - 1);
    lock.Unlock();
}

void QorvThreadDynamicData::GetName(char (&out)[kNameSize])
{
    Mutex& lock = QorvThreadGlobalVars::Get().GetMutex();
    lock.Lock();
    std::memcpy(out, m_name, kNameSize);
    lock.Unlock();
}

QorvThreadDynamicData* QorvThreadDynamicData::Current()
{
    return t_current;
}

void QorvThreadDynamicData::SetCurrent(QorvThreadDynamicData* record)
{
    t_current = record;
    if (record)
        record->m_pStackBase = StackTop();
}

void QorvThreadDynamicData::EnsureCurrent()
{
    if (t_current)
        return;
    QorvThreadDynamicData* record = QorvThreadGlobalVars::Get().AcquireRecord();
    if (!record)
        return;
    // This single reference belongs to t_external and is dropped when this thread exits.
    record->m_refCount.store(1, std::memory_order_relaxed);
    record->m_threadId.store(GetThreadId(), std::memory_order_relaxed);
    record->m_status.store(1, std::memory_order_relaxed);
    record->SetName("external");
    t_current = record;
    record->m_pStackBase = StackTop();
    t_external.record = record;
}

} // namespace Qorv::Thread
