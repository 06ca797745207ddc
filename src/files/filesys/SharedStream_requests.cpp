// The request queue of the shared stream: ids, starting the next request,
// choosing and opening its file, cancelling and killing.
#include "core/stdc/StringFunctions.h"
#include "files/filesys/Device.h"
#include "files/filesys/Handle.h"
#include "files/filesys/RequestIdCounter.h"
#include "files/filesys/SharedStream.h"

#include <cstdint>

namespace tq::core::filesys {

namespace {

uint8_t* AlignUp16(uint8_t* pointer)
{
    // Rounds up to a multiple of 16; 0x1001 becomes 0x1010 and an aligned pointer stays unchanged.
    return reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(pointer) + 15) & ~uintptr_t(15));
}

} // namespace

// Pops the free list, which is linked through m_pNewer. The slot is reset, and its index goes into
// the id's low bits.
RequestStruct* SharedStream::getfreerequest()
{
    RequestStruct* request = m_pFreeList;
    if (request == nullptr) {
        return nullptr;
    }
    m_pFreeList = request->m_pNewer;
    uint32_t index = uint32_t(request - m_pRequests);
    *request = RequestStruct {};
    // findrequest takes the slot from the id's low 8 bits, so the index must fit there. An old id
    // whose slot was reissued under a different id no longer matches.
    request->m_Id = int32_t(NextRequestNumber() | index);
    return request;
}

// Callers unlink first; m_Id is kept, so findrequest still finds the slot by its old id, now in
// state kRequestFree (0).
void SharedStream::freerequest(RequestStruct* request)
{
    request->m_State = Stream::kRequestFree;
    request->m_nGettable = 0;
    request->m_pOlder = nullptr;
    request->m_pNewer = m_pFreeList;
    m_pFreeList = request;
}

RequestStruct* SharedStream::findrequest(int id) const
{
    // E.g. id 0x305 gives index 5, and the slot is returned only if its m_Id is 0x305.
    uint32_t index = uint32_t(id) & 0xFF;
    if (m_pRequests == nullptr || index >= m_nRequests || m_pRequests[index].m_Id != id) {
        return nullptr;
    }
    return &m_pRequests[index];
}

void SharedStream::queuerequest(RequestStruct* request)
{
    request->m_State = Stream::kRequestQueued;
    request->m_pOlder = m_pNewest;
    request->m_pNewer = nullptr;
    (m_pNewest ? m_pNewest->m_pNewer : m_pOldest) = request;
    m_pNewest = request;
    // Only a request queued with no current request becomes current; otherwise startnextrequest
    // reaches it by m_pNewer.
    if (m_pCurrent == nullptr) {
        m_pCurrent = request;
    }
}

// Takes `request` out of the queue; the current request moves to a neighbour.
void SharedStream::unlinkrequest(RequestStruct* request)
{
    if (m_pCurrent == request) {
        // Prefers the newer neighbour so startnextrequest goes on forward; with neither, current
        // becomes null.
        m_pCurrent = request->m_pNewer ? request->m_pNewer : request->m_pOlder;
    }
    (request->m_pOlder ? request->m_pOlder->m_pNewer : m_pOldest) = request->m_pNewer;
    (request->m_pNewer ? request->m_pNewer->m_pOlder : m_pNewest) = request->m_pOlder;
    request->m_pOlder = nullptr;
    request->m_pNewer = nullptr;
}

void SharedStream::startnextrequest(int priority)
{
    m_Lock.Lock();
    RequestStruct* request = m_pCurrent;
    // A current request that is reading, done or cancelled has had its turn, so the next one newer
    // than it is tried.
    if (request != nullptr && request->m_State != Stream::kRequestQueued) {
        request = request->m_pNewer;
    }
    if (request == nullptr) {
        // m_bFinishReported makes the end-of-queue event fire once per current request even if
        // startnextrequest is called repeatedly.
        if (m_pCurrent != nullptr && !m_pCurrent->m_bFinishReported) {
            m_pCurrent->m_bFinishReported = true;
            profile(kProfilerStreamRequest, 9, m_pCurrent->m_Id);
        }
        m_State = Stream::kStateIdle;
        m_Lock.Unlock();
        return;
    }
    m_pCurrent = request;
    m_State = Stream::kStateStreaming;
    // Unparsed bytes of the previous request are discarded. The new request's data starts
    // 16-aligned, and retirerequests checks that start to see when older data is out of use.
    m_pParsePos = AlignUp16(m_pParsePos);
    m_pWritePos = m_pParsePos;
    m_Flags &= ~kFlagParsing;
    request->m_pDataStart = m_pParsePos;
    request->m_State = Stream::kRequestReading;
    request->m_bFileFinished = false;
    m_Position = request->m_Offset;
    profile(kProfilerStreamRequest, 8, request->m_Id);
    profile(kProfilerStreamSnapshot, 21, 0);
    choosefile(request, priority); // unlocks
}

// With the lock held (released here): reads on from the file in use, or
// switches to the request's own handle or file.
void SharedStream::choosefile(RequestStruct* request, int priority)
{
    // holdsOwn means a handle opened here, not given by a request. A given handle is installed at
    // once unless an own file must be closed first. A named request reads on only if the own file
    // has the same name. Otherwise the own file is closed, or with none held the name is opened.
    bool holdsOwn = m_pHandle != nullptr && !(m_Flags & kFlagGivenHandle);
    bool readNow = false;
    if (request->m_pHandle != nullptr) {
        // Clearing the name keeps a later named request from matching a file that was reached
        // through a given handle.
        m_CurrentName[0] = 0;
        if (!holdsOwn) {
            m_pHandle = request->m_pHandle;
            m_Flags |= kFlagGivenHandle;
            m_FileSize = m_pHandle->m_Size;
            readNow = true;
        }
    } else {
        readNow = holdsOwn && Qorv::StdC::Strcmp(request->m_Name, m_CurrentName) == 0;
        Qorv::StdC::Strlcpy(m_CurrentName, request->m_Name, sizeof(m_CurrentName));
        if (!holdsOwn) {
            m_pHandle = nullptr;
            m_Flags &= ~kFlagGivenHandle;
        }
    }
    m_Lock.Unlock();
    if (readNow) {
        restartstream(priority);
    } else if (holdsOwn) {
        closeownfile(priority);
    } else {
        openfile(priority);
    }
}

void SharedStream::openfile(int priority)
{
    char name[RequestStruct::kNameCapacity];
    m_Lock.Lock();
    // The name is copied under the lock so the unlocked Open sees a stable name; m_bReadInFlight
    // false keeps Kill from removing the open op.
    Qorv::StdC::Strlcpy(name, m_CurrentName, sizeof(name));
    Device* device = Device::GetInstance(name);
    m_pOpDevice = device ? device->GetServingDevice() : nullptr;
    m_bReadInFlight = false;
    m_Lock.Unlock();
    // An Open that fails at once drops the request the same way a failed completion does.
    if (!m_Op.Open(name, 0, &opencallback, this, priority)) {
        m_Lock.Lock();
        m_pOpDevice = nullptr;
        m_Lock.Unlock();
        openfailed();
    }
}

void SharedStream::opencallback(AsyncOp* op)
{
    SharedStream* self = static_cast<SharedStream*>(op->m_pUserData);
    if (op->m_pDevice != nullptr && !op->m_pDevice->IsStopping()) {
        op->m_pDevice->Wait(op, Qorv::Thread::kTimeoutNone);
    }
    self->m_Lock.Lock();
    self->m_pOpDevice = nullptr;
    // Failure or no handle drops the current request. On success the handle becomes the stream's
    // own, and a request cancelled while opening is skipped.
    if (op->GetStatus() != AsyncOp::kSuccess || op->m_pHandle == nullptr) {
        self->m_Lock.Unlock();
        self->openfailed();
        return;
    }
    self->m_pHandle = op->m_pHandle;
    self->m_Flags &= ~kFlagGivenHandle;
    self->m_FileSize = op->m_pHandle->m_Size;
    self->profile(kProfilerStreamFileOpened, 0, self->m_FileSize);
    bool cancelled = self->m_pCurrent && self->m_pCurrent->m_State == Stream::kRequestCancelled;
    int priority = self->startpriority();
    self->m_Lock.Unlock();
    if (cancelled) {
        self->startnextrequest(priority);
    } else {
        self->restartstream(self->m_UrgentPriority);
    }
}

// The current request's file could not be opened: it is dropped silently.
void SharedStream::openfailed()
{
    m_Lock.Lock();
    m_CurrentName[0] = 0;
    RequestStruct* request = m_pCurrent;
    // Only a reading or cancelled current request is freed; any other state is left as is before
    // the next request starts.
    if (request != nullptr
        && (request->m_State == Stream::kRequestReading
            || request->m_State == Stream::kRequestCancelled)) {
        unlinkrequest(request);
        freerequest(request);
    }
    int priority = startpriority();
    m_Lock.Unlock();
    startnextrequest(priority);
}

void SharedStream::closeownfile(int priority)
{
    m_Lock.Lock();
    Handle* handle = m_pHandle;
    // Called only when an own handle is held. It is cleared before closing, and a Close that fails
    // at once goes straight to closecallback so the request still proceeds.
    m_pHandle = nullptr;
    m_pOpDevice = handle->m_pDevice->GetServingDevice();
    m_bReadInFlight = false;
    profile(kProfilerStreamFileSwitched, 0, 0);
    m_Lock.Unlock();
    if (!m_Op.Close(handle, &closecallback, this, priority)) {
        m_Lock.Lock();
        m_pOpDevice = nullptr;
        m_Lock.Unlock();
        closecallback(&m_Op);
    }
}

// After the own file was closed: installs the current request's handle or
// opens its file.
void SharedStream::closecallback(AsyncOp* op)
{
    SharedStream* self = static_cast<SharedStream*>(op->m_pUserData);
    self->m_Lock.Lock();
    self->m_pOpDevice = nullptr;
    RequestStruct* request = self->m_pCurrent;
    int priority = self->startpriority();
    // Unlike opencallback, this does not wait on the device. The current request has usually been
    // cancelled or killed when it is no longer reading.
    if (request == nullptr || request->m_State != Stream::kRequestReading) {
        self->m_Lock.Unlock();
        self->startnextrequest(priority);
    } else if (request->m_pHandle != nullptr) {
        self->m_pHandle = request->m_pHandle;
        self->m_Flags |= kFlagGivenHandle;
        self->m_FileSize = request->m_pHandle->m_Size;
        self->m_Lock.Unlock();
        self->restartstream(priority);
    } else {
        self->m_Lock.Unlock();
        self->openfile(priority);
    }
}

} // namespace tq::core::filesys
