/*
 * Builds and tears down the shared stream state and holds its simpler entry points. The
 * constructor checks the settings, allocates the 16-byte-aligned ring buffer and the request
 * slots, puts the slots on the free list through freerequest, and builds the channel list;
 * m_bValid is set only when every step succeeds. QueueFile fills a free slot under m_Lock. When
 * the stream was idle, it marks it streaming and starts the next request after the lock is
 * released. The destructor kills the stream, waits for any operation in flight, closes a file it
 * opened itself, and then frees the chunks, channels, slots and buffer.
 */
#include "files/filesys/SharedStream.h"

#include "core/stdc/StringFunctions.h"
#include "core/thread/ThreadTime.h"
#include "files/filesys/Device.h"
#include "files/filesys/Handle.h"
#include "files/filesys/Manager.h"
#include "files/filesys/Profiler.h"

#include <new>

namespace tq::core::filesys {

namespace {

constexpr std::align_val_t kBufferAlignment {16};

// The record is handed to Profile as its data and lives only for that call.
struct StreamProfileRecord {
    int32_t mSubKind;
    const SharedStream* mpStream;
    int64_t mValue;
};

} // namespace

SharedStream::SharedStream(const StreamSettings& settings)
    : m_nRequests(settings.mRequestCount)
    , m_NormalPriority(settings.mNormalPriority)
    , m_UrgentPriority(settings.mUrgentPriority)
    , m_LowWaterBytes(settings.mLowWaterBytes)
    , m_bUsageLimitOn(settings.mbUsageLimitOn)
    , m_UsageLimit(settings.mUsageLimit)
    , m_DefaultParser(settings.mDefaultParser)
    , m_pDefaultUserData(settings.mpDefaultUserData)
    , m_nMinRead(settings.mReadSize & ~3u)
    , m_DefaultFlags(settings.mDefaultFlags)
    , m_ParseStartBytes(settings.mParseStartBytes)
    , m_ParseStopBytes(settings.mParseStopBytes)
    , m_DrainedCallback(settings.mDrainedCallback)
    , m_pDrainedData(settings.mpDrainedData)
    , m_DrainedPercent(settings.mDrainedPercent)
    , m_BufferSize(settings.mBufferSize & ~15u)
{
    // The buffer must hold one minimum read plus 48 bytes, so a 4096-byte read needs at least
    // 4144. Any early return leaves m_bValid false.
    if (m_nMinRead == 0 || m_nRequests == 0 || m_nRequests > kMaxRequests
        || settings.mChannelCount < 1 || m_BufferSize < m_nMinRead + 48) {
        return;
    }
    for (int i = 0; i < settings.mPredicateCount; ++i) {
        const StreamChannelPredicate& predicate = settings.mpPredicates[i];
        // Predicates that name a channel outside 1..channel count are dropped.
        if (predicate.m_nChannel >= 1 && predicate.m_nChannel <= settings.mChannelCount) {
            m_Predicates.push_back(predicate);
        }
    }
    m_pBufferStart
        = static_cast<uint8_t*>(::operator new[](m_BufferSize, kBufferAlignment, std::nothrow));
    m_pRequests = new (std::nothrow) RequestStruct[m_nRequests];
    if (m_pBufferStart == nullptr || m_pRequests == nullptr) {
        return;
    }
    // Each slot's id is its own index, and each slot goes to the free list through freerequest.
    for (uint32_t i = m_nRequests; i-- > 0;) {
        m_pRequests[i].m_Id = int32_t(i);
        freerequest(&m_pRequests[i]);
    }
    // Channels are made from the highest number down and each is pushed at the head, so the list
    // runs 1..N. After a failed allocation, the channels already built are deleted by the
    // destructor.
    for (int i = settings.mChannelCount; i >= 1; --i) {
        Stream* channel = new (std::nothrow) Stream(this, i);
        if (channel == nullptr) {
            return;
        }
        channel->m_pNextChannel = m_pFirstChannel;
        m_pFirstChannel = channel;
    }
    m_pBufferEnd = m_pBufferStart + m_BufferSize;
    // All positions start at the buffer start, which is the empty ring.
    m_pBase = m_pReleasePos = m_pParsePos = m_pWritePos = m_pBufferStart;
    m_bValid = true;
}

SharedStream::~SharedStream()
{
    if (m_bValid) {
        Kill();
        waitforop();
        // A handle supplied by the caller is left open. For an own handle, the close is waited for
        // only when Close reports that it was queued.
        if (m_pHandle != nullptr && !(m_Flags & kFlagGivenHandle)) {
            Device* device = m_pHandle->m_pDevice;
            if (m_Op.Close(m_pHandle, nullptr, nullptr, m_UrgentPriority)) {
                device->Wait(&m_Op, Qorv::Thread::kTimeoutNone);
            }
        }
    }
    while (m_pChunkHead != nullptr) {
        ChunkRecord* next = m_pChunkHead->m_pNext;
        Manager::Free(m_pChunkHead);
        m_pChunkHead = next;
    }
    while (m_pFirstChannel != nullptr) {
        Stream* next = m_pFirstChannel->m_pNextChannel;
        delete m_pFirstChannel;
        m_pFirstChannel = next;
    }
    delete[] m_pRequests;
    if (m_pBufferStart != nullptr) {
        ::operator delete[](m_pBufferStart, kBufferAlignment);
    }
}

Stream* SharedStream::GetChannel(int number) const
{
    return channel(number);
}

Stream* SharedStream::channel(int number) const
{
    Stream* found = m_pFirstChannel;
    // A linear search that gives null when no channel has that number.
    while (found != nullptr && found->m_nChannel != number) {
        found = found->m_pNextChannel;
    }
    return found;
}

int SharedStream::startpriority() const
{
    // While m_bLow is set, requests start at the urgent priority.
    return m_bLow ? m_UrgentPriority : m_NormalPriority;
}

void SharedStream::profile(int event, int subKind, int64_t value)
{
    StreamProfileRecord record {subKind, this, value};
    Profile(ProfilerEvent(event), m_CurrentName, &record);
}

int SharedStream::QueueFile(const char* name, Handle* handle, long long offset,
    Stream::Parser parser, void* userData, unsigned flags)
{
    m_Lock.Lock();
    RequestStruct* request = getfreerequest();
    if (request == nullptr) {
        m_Lock.Unlock();
        return 0;
    }
    request->m_nKind = 0;
    // A null name becomes empty, and a long one is cut to the slot's capacity.
    Qorv::StdC::Strlcpy(request->m_Name, name ? name : "", sizeof(request->m_Name));
    request->m_pHandle = handle;
    // A negative offset becomes 0; a null parser, null user data or zero flags fall back to the
    // stream's defaults.
    request->m_Offset = offset < 0 ? 0 : offset;
    request->m_Parser = parser ? parser : m_DefaultParser;
    request->m_pUserData = userData ? userData : m_pDefaultUserData;
    request->m_Flags = flags ? flags : m_DefaultFlags;
    queuerequest(request);
    // Only the call that moves the stream from idle to streaming starts a request; later calls
    // just queue.
    bool start = m_State == Stream::kStateIdle;
    if (start) {
        m_State = Stream::kStateStreaming;
    }
    int priority = startpriority();
    int id = request->m_Id;
    profile(kProfilerStreamCall, 13, id);
    m_Lock.Unlock();
    // The start runs after m_Lock is released, with the priority read under it.
    if (start) {
        startnextrequest(priority);
    }
    return id;
}

unsigned SharedStream::Gettable(int id)
{
    m_Lock.Lock();
    RequestStruct* request = findrequest(id);
    // An unknown id reports 0 bytes.
    unsigned bytes = request ? request->m_nGettable : 0;
    m_Lock.Unlock();
    return bytes;
}

int SharedStream::GetState()
{
    m_Lock.Lock();
    int state = m_State;
    m_Lock.Unlock();
    return state;
}

int SharedStream::GetRequestState(int id)
{
    m_Lock.Lock();
    RequestStruct* request = findrequest(id);
    // An unknown id reads as a free request.
    int state = request ? request->m_State : Stream::kRequestFree;
    m_Lock.Unlock();
    return state;
}

// Waits until no operation of the stream is in flight.
void SharedStream::waitforop()
{
    for (;;) {
        m_Lock.Lock();
        // m_pOpDevice is read under the lock; null means nothing is in flight.
        Device* device = m_pOpDevice;
        m_Lock.Unlock();
        if (device == nullptr) {
            return;
        }
        // An operation that is no longer pending while its device is still recorded is polled by
        // yielding; a pending one is waited on with no timeout. The loop repeats until m_pOpDevice
        // reads null.
        if (m_Op.GetStatus() != AsyncOp::kPending) {
            Qorv::Thread::ThreadSleep(Qorv::Thread::kTimeoutImmediate); // callback still to run
        } else {
            device->Wait(&m_Op, Qorv::Thread::kTimeoutNone);
        }
    }
}

} // namespace tq::core::filesys
