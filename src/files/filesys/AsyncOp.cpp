/*
 * Fills an operation for an open, read or close and hands it to the serving device's queue. Each
 * public call first resets the op through Fill, then sets the fields its request needs, reports a
 * queued profiler event, and calls Queue. Queue refuses the op when the device or its serving
 * device is stopping. The Step stored by Fill (DoOpen, DoClose or DoRead) is what the device's
 * reader thread runs later. SetPriority only forwards to Device::Requeue.
 */
#include "files/filesys/AsyncOp.h"

#include "core/stdc/StringFunctions.h"
#include "files/filesys/Device.h"
#include "files/filesys/Handle.h"
#include "files/filesys/Manager.h"
#include "files/filesys/Profiler.h"

namespace tq::core::filesys {

namespace {

// Snapshot of a read request passed by address to the profiler; it is built on Read's stack, so it
// is valid only while Read runs.
struct ReadQueuedRecord {
    Handle* mpHandle;
    void* mpBuffer;
    unsigned long long mOffset;
    unsigned long long mSize;
    int mPriority;
};

} // namespace

void AsyncOp::DefaultAsyncOpCallback(AsyncOp*) { }

// Resets every per-request field so a reused op carries nothing over from its last run; a null
// callback becomes the empty default, so the reader thread can always call m_Callback.
void AsyncOp::Fill(Callback callback, void* userData, int priority, Step step)
{
    m_Status.store(kPending);
    m_bIsRead = false;
    m_Priority = priority;
    m_pUserData = userData;
    m_Callback = callback ? callback : &DefaultAsyncOpCallback;
    m_pHandle = nullptr;
    m_Offset = 0;
    m_Remaining = 0;
    m_pBuffer = nullptr;
    m_BytesDone = 0;
    m_Step = step;
}

bool AsyncOp::Queue(Device* device)
{
    // A shared device is served by the default device, so both must be running for the op to be
    // accepted.
    Device* serving = device->GetServingDevice();
    if (device->IsStopping() || serving->IsStopping()) {
        m_Status.store(kFailed);
        return false;
    }
    // Clears a cancellation left from an earlier use, since Device::Enqueue refuses an op whose
    // flag is still set.
    m_bCancelled.store(false);
    return serving->InsertOp(this, false);
}

bool AsyncOp::Open(
    const char* path, unsigned flags, Callback callback, void* userData, int priority)
{
    Fill(callback, userData, priority, &DoOpen);
    m_Flags = flags;
    // The device is looked up from the caller's path before the open hook may rewrite m_Path and
    // m_Flags, and it is not looked up again afterwards.
    Device* device = Device::GetInstance(path);
    Qorv::StdC::Strlcpy(m_Path, path, sizeof(m_Path));
    m_pDevice = device;
    Manager* manager = Manager::sInstance;
    if (manager != nullptr && manager->GetOpenHook() != nullptr) {
        manager->GetOpenHook()(this, m_Path, &m_Flags);
    }
    Profile(kProfilerOpenQueued, device ? device->GetFirstName() : "", m_Path);
    if (device == nullptr) {
        m_Status.store(kFailed);
        return false;
    }
    return Queue(device);
}

bool AsyncOp::Close(Handle* handle, Callback callback, void* userData, int priority)
{
    Fill(callback, userData, priority, &DoClose);
    m_pHandle = handle;
    m_pDevice = handle ? handle->m_pDevice : nullptr;
    Profile(kProfilerCloseQueued, m_pDevice ? m_pDevice->GetFirstName() : "", handle);
    // When the op cannot be queued, the handle is destroyed here at once and m_pHandle is cleared,
    // so the op keeps no freed pointer.
    if (m_pDevice == nullptr || m_pDevice->IsStopping()
        || m_pDevice->GetServingDevice()->IsStopping()) {
        Handle::Destroy(handle);
        m_pHandle = nullptr;
        m_Status.store(kFailed);
        return false;
    }
    return Queue(m_pDevice);
}

bool AsyncOp::Read(Handle* handle, void* buffer, unsigned long long offset, unsigned long long size,
    Callback callback, void* userData, int priority)
{
    Fill(callback, userData, priority, &DoRead);
    m_bIsRead = true;
    m_pHandle = handle;
    m_pBuffer = static_cast<uint8_t*>(buffer);
    m_Offset = offset;
    m_Remaining = size;
    m_pDevice = handle ? handle->m_pDevice : nullptr;
    ReadQueuedRecord record {handle, buffer, offset, size, priority};
    Profile(kProfilerReadQueued, m_pDevice ? m_pDevice->GetFirstName() : "", &record);
    if (m_pDevice == nullptr) {
        m_Status.store(kFailed);
        return false;
    }
    return Queue(m_pDevice);
}

void AsyncOp::SetPriority(int priority)
{
    Device* device = m_pDevice;
    // An op that was never filled has no device; a stopping device is left alone and the priority
    // stays unchanged.
    if (device == nullptr || device->IsStopping()) {
        return;
    }
    device->Requeue(this, priority);
}

} // namespace tq::core::filesys
