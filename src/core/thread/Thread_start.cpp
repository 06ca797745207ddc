// Starting threads: Thread::Begin and the entry every started thread runs.

#include "core/thread/QorvThreadDynamicData.h"
#include "core/thread/QorvThreadGlobalVars.h"
#include "core/thread/Thread.h"
#include "platform/os/NativeThread.h"
#include "platform/os/ThreadName.h"

namespace Qorv::Thread {

namespace {

// The call depends on what Begin stored: a runnable takes precedence over a function, and a
// wrapper, when set, is called in place of the target and given it.
long Run(QorvThreadDynamicData& data)
{
    if (data.m_pRunnable) {
        if (data.m_pClassWrapper)
            return data.m_pClassWrapper(data.m_pRunnable, data.m_pContext);
        return data.m_pRunnable->Run(data.m_pContext);
    }
    if (data.m_pFunctionWrapper)
        return data.m_pFunctionWrapper(data.m_pFunction, data.m_pContext);
    return data.m_pFunction(data.m_pContext);
}

void* Entry(void* argument)
{
    auto& data = *static_cast<QorvThreadDynamicData*>(argument);
    // Binding the record first makes Current() return it on this thread and records the stack top.
    QorvThreadDynamicData::SetCurrent(&data);
    // The run mutex is taken before the start post, so a WaitForEnd that sees the post then blocks
    // on the mutex until the function returns.
    data.m_runMutex.Lock();
    data.m_startSemaphore.Post(1);
    data.m_status.store(Thread::kStatusRunning, std::memory_order_release);
    char name[QorvThreadDynamicData::kNameSize];
    // The name is copied under the layer lock because the controlling thread may rename the thread
    // at the same time.
    data.GetName(name);
    if (name[0])
        Platform::Os::SetCurrentThreadName(name);
    data.m_returnValue = Run(data);
    // The ended status is stored before the mutex is released, so a waiter that gets the mutex
    // reads kStatusEnded.
    data.m_status.store(Thread::kStatusEnded, std::memory_order_release);
    data.m_runMutex.Unlock();
    QorvThreadDynamicData::SetCurrent(nullptr);
    // This drops the thread's own reference, and if the Thread object has already let go, it
    // destroys the record and detaches the thread.
    data.Release();
    return nullptr;
}

void ReleaseTimes(QorvThreadDynamicData* data, int times)
{
    for (int i = 0; i < times; ++i)
        data->Release();
}

} // namespace

// Steps before the platform thread exists: the caller's own record, a fresh
// record for this thread (references: the object, the thread, this call).
QorvThreadDynamicData* Thread::Prepare(const ThreadParameters& parameters)
{
    // The calling thread gets a record of its own as well, named "external" when it was not
    // started by this layer.
    QorvThreadDynamicData::EnsureCurrent();
    // The record of an earlier Begin is released, so one Thread object can start again while the
    // old thread keeps its own reference.
    if (m_pData)
        m_pData->Release();
    m_pData = QorvThreadGlobalVars::Get().AcquireRecord();
    if (!m_pData)
        return nullptr;
    // There are three references: one for the Thread object, one for the new thread's Entry and
    // one for this starting call, which Start drops.
    m_pData->m_refCount.store(3, std::memory_order_relaxed);
    int processor = parameters.mnProcessor;
    // A processor index past the last one wraps, so 5 on 4 processors gives 1, and any negative
    // value is stored as -1.
    m_pData->m_processor = processor >= 0 ? processor % GetProcessorCount() : -1;
    m_pData->m_affinityMask = parameters.mnAffinityMask;
    // Named before it starts, so that the entry gives the host the name.
    m_pData->SetName(parameters.mpName);
    return m_pData;
}

ThreadId Thread::Start(const ThreadParameters& parameters)
{
    Platform::Os::NativeThreadAttributes attributes;
    attributes.stackBase = parameters.mpStack;
    attributes.stackSize = parameters.mnStackSize;
    // Any non-zero priority asks for real-time scheduling with that value as the offset.
    attributes.realTime = parameters.mnPriority != 0;
    attributes.realTimePriorityOffset = parameters.mnPriority;
    QorvThreadDynamicData* data = m_pData;
    auto handle = Platform::Os::StartNativeThread(Entry, data, attributes);
    // No thread will run Entry, so all three references go, including the one Entry would have
    // dropped, and the object is left with no record.
    if (handle == 0) {
        m_pData = nullptr;
        ReleaseTimes(data, 3);
        return kThreadIdInvalid;
    }
    data->m_threadId.store(ThreadId(handle), std::memory_order_relaxed);
    // Marking the record created makes its last Release detach the thread unless it was joined,
    // and lets WaitForEnd wait on it.
    data->m_bCreated = true;
    // This drops the starting call's reference, while the object and the thread keep theirs.
    data->Release();
    return ThreadId(handle);
}

ThreadId Thread::Begin(RunnableFunction fn, void* context, const ThreadParameters* parameters,
    RunnableFunctionUserWrapper wrapper)
{
    const ThreadParameters defaults;
    const ThreadParameters& p = parameters ? *parameters : defaults;
    if (!fn || !Prepare(p))
        return kThreadIdInvalid;
    // These fields are filled after Prepare and before Start, so they are already set when Entry
    // runs.
    m_pData->m_pFunction = fn;
    m_pData->m_pContext = context;
    m_pData->m_pFunctionWrapper = wrapper;
    return Start(p);
}

ThreadId Thread::Begin(IRunnable* runnable, void* context, const ThreadParameters* parameters,
    RunnableClassUserWrapper wrapper)
{
    const ThreadParameters defaults;
    const ThreadParameters& p = parameters ? *parameters : defaults;
    if (!runnable || !Prepare(p))
        return kThreadIdInvalid;
    // The runnable is stored in its own field, which Run checks before the function field.
    m_pData->m_pRunnable = runnable;
    m_pData->m_pContext = context;
    m_pData->m_pClassWrapper = wrapper;
    return Start(p);
}

} // namespace Qorv::Thread
