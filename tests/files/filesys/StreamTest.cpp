/*
 * Tests Stream and SharedStream. A channel queues a file request, the stream reads the file
 * through a device into a ring buffer of mBufferSize bytes, and a parser cuts the bytes into
 * chunks that tag predicates route to channels 1 to 3. The test files are records of a tag byte, a
 * length byte and a body, so RecordParser cuts one record per chunk and TagPredicate sends it to
 * the channel its tag names. A Consumer takes and releases chunks on the three channels, while the
 * fixture's stub driver can hold reads at a gate to freeze a stream mid-file.
 */
#include "files/filesys/Stream.h"
#include "core/thread/ThreadTime.h"
#include "files/filesys/AsyncOp.h"
#include "files/filesys/Device.h"
#include "files/filesys/Handle.h"
#include "files/filesys/Manager.h"
#include "files/filesys/PosixDeviceDriver.h"
#include "files/filesys/RequestIdCounter.h"
#include "files/filesys/SharedStream.h"
#include "files/io/IOTestSupport.h"

#include "FileSysTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace tq::core::filesys;
using FileSysTest::StubDriver;
using Qorv::Thread::kTimeoutNone;

// Records of the test files: a tag byte naming the channel, a length byte,
// then that many bytes.
std::string MakeRecords(size_t minimumSize, unsigned seed, std::vector<std::string>& perChannel)
{
    // perChannel has four entries so it can be indexed by tag 1 to 3, and entry 0 stays empty.
    // Each record goes to both the whole file and its channel's string, so a channel's expected
    // bytes are its records in file order.
    std::string file;
    perChannel.assign(4, std::string());
    uint32_t state = seed;
    while (file.size() < minimumSize) {
        state = state * 1103515245u + 12345u;
        // (state >> 16) % 3 is 0 to 2, so tags run from 1 to 3; lengths run from 0 to 60 and fit
        // in the length byte.
        int tag = 1 + int((state >> 16) % 3);
        int length = int((state >> 8) % 61);
        std::string record(1, char(tag));
        record += char(length);
        for (int i = 0; i < length; ++i) {
            record += char((state >> (i % 24)) + i);
        }
        file += record;
        perChannel[size_t(tag)] += record;
    }
    return file;
}

bool TagPredicate(void* bytes, void* data)
{
    // Compares only the first byte, the record's tag, with the tag the predicate was given.
    return *static_cast<uint8_t*>(bytes) == *static_cast<uint8_t*>(data);
}

Stream::ParseReturnValue RecordParser(void* data, unsigned available, int, void*,
    Stream::Predicate predicate, void* predicateData, unsigned* chunkSize)
{
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    // A chunk is cut only when the whole record is present: with 10 bytes available and a length
    // byte of 20 it needs 22, so it returns kParseNone to wait for more. A record whose tag fails
    // the predicate is also not cut.
    if (available < 2 || available < 2u + bytes[1] || !predicate(data, predicateData)) {
        return Stream::kParseNone;
    }
    *chunkSize = 2u + bytes[1];
    return Stream::kParseChunk;
}

Stream::ParseReturnValue NeverParser(
    void*, unsigned, int, void*, Stream::Predicate, void*, unsigned*)
{
    // Never cuts, so every byte of a file stays unclaimed by the parser.
    return Stream::kParseNone;
}

// Each index equals its value, so &kTags[n] is the data for the predicate of tag n; element 0 is
// unused.
uint8_t kTags[4] = {0, 1, 2, 3};
// One entry per channel, pairing TagPredicate and tag n with n.
const StreamChannelPredicate kPredicates[3]
    = {{&TagPredicate, &kTags[1], 1}, {&TagPredicate, &kTags[2], 2}, {&TagPredicate, &kTags[3], 3}};

StreamSettings RecordSettings(uint32_t bufferSize)
{
    StreamSettings settings;
    settings.mBufferSize = bufferSize;
    // Four request slots: a fifth request queued while four are live is refused.
    settings.mRequestCount = 4;
    settings.mReadSize = 64;
    settings.mChannelCount = 3;
    settings.mpPredicates = kPredicates;
    settings.mPredicateCount = 3;
    settings.mDefaultParser = &RecordParser;
    return settings;
}

struct Consumer {
    explicit Consumer(SharedStream& shared)
        : mShared(shared)
        , mGot(4)
        , mLast(4, nullptr)
    {
    }

    // Takes and releases every ready chunk; true when one was there.
    bool DrainOnce()
    {
        bool any = false;
        for (int c = 1; c <= 3; ++c) {
            Stream* channel = mShared.GetChannel(c);
            while (Stream::ChunkInfo* chunk = channel->GetChunk()) {
                EXPECT_EQ(chunk->m_nChannel, c);
                EXPECT_EQ(chunk->m_State, Stream::kChunkTaken);
                // A chunk lower in memory than the channel's previous one means the ring has
                // wrapped around.
                mWrapped = mWrapped || (mLast[size_t(c)] && chunk->m_pData < mLast[size_t(c)]);
                mLast[size_t(c)] = chunk->m_pData;
                mGot[size_t(c)].append(reinterpret_cast<char*>(chunk->m_pData), chunk->m_Size);
                channel->ReleaseChunk(chunk);
                any = true;
            }
        }
        return any;
    }

    // Drains until the stream is idle and nothing is left.
    void DrainUntilIdle()
    {
        for (;;) {
            // The state is read before draining: if the stream was already idle and the drain then
            // finds nothing, nothing more can come, whereas reading it afterwards could miss a
            // chunk cut in between.
            int state = mShared.GetChannel(1)->GetState();
            if (!DrainOnce() && state == Stream::kStateIdle) {
                return;
            }
            Qorv::Thread::ThreadSleep(Qorv::Thread::kTimeoutImmediate);
        }
    }

    SharedStream& mShared;
    std::vector<std::string> mGot;
    std::vector<uint8_t*> mLast;
    bool mWrapped = false;
};

class StreamFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Reset in every test so that request ids start from the same counter value.
        SetRequestIdCounter(0);
        mDefault = mManager.AddDevice(nullptr);
        mDevice = mManager.AddDevice(&mDriver);
    }

    void TearDown() override
    {
        mDriver.SetGated(false);
        // Enough releases for any reads still left at the gate.
        mDriver.Release(1000);
    }

    Handle* Open(const char* path)
    {
        AsyncOp op;
        if (op.Open(path, 0, nullptr, nullptr, 0)) {
            mDevice->Wait(&op, kTimeoutNone);
        }
        // Callers check the result for null when the open failed.
        return op.m_pHandle;
    }

    StubDriver mDriver {"stub:", 64};
    Manager mManager;
    Device* mDefault = nullptr;
    Device* mDevice = nullptr;
};

TEST(FileSysStream, HostFileComesOutPerChannelThroughAWrappingRing)
{
    IOTest::ScratchDirectory scratch;
    std::vector<std::string> expected;
    std::string file = MakeRecords(20000, 7, expected);
    scratch.WriteFile("records.bin", file);
    PosixDeviceDriver driver(scratch.Path().c_str(), 48);
    driver.AddName("disk:");
    Manager manager;
    manager.AddDevice(nullptr);
    manager.AddDevice(&driver);
    // Each ring is far smaller than the 20000-byte file, which is queued twice, so it must wrap,
    // and mWrapped confirms that it did.
    for (uint32_t bufferSize : {256u, 512u, 4096u}) {
        SCOPED_TRACE(bufferSize);
        SharedStream shared(RecordSettings(bufferSize));
        ASSERT_TRUE(shared.IsValid());
        Consumer consumer(shared);
        // The file is queued on channels 2 and 1, but records route by tag, so every channel
        // expects its records twice, once per request.
        int first = shared.GetChannel(2)->QueueFile("disk:/records.bin", 0, nullptr, nullptr, 0);
        int second = shared.GetChannel(1)->QueueFile("disk:/records.bin", 0, nullptr, nullptr, 0);
        ASSERT_NE(first, 0);
        ASSERT_NE(second, 0);
        consumer.DrainUntilIdle();
        for (int c = 1; c <= 3; ++c) {
            EXPECT_TRUE(consumer.mGot[size_t(c)] == expected[size_t(c)] + expected[size_t(c)])
                << "channel " << c;
        }
        EXPECT_TRUE(consumer.mWrapped);
        EXPECT_EQ(shared.GetChannel(1)->GetRequestState(second), Stream::kRequestDone);
    }
}

TEST_F(StreamFixture, UnclaimedBytesBecomeOneLastChunkOnChannelOneUnlessDropped)
{
    std::string file = FileSysTest::Pattern(300, 5);
    mDriver.AddFile("raw", file);
    const struct {
        unsigned flags;
        bool delivered;
    } cases[] = {{0, true}, {Stream::kFlagDropUnclaimed, false}};
    for (const auto& c : cases) {
        StreamSettings settings = RecordSettings(1024);
        settings.mParseStartBytes = 1000; // more than the file: parsing still ends it
        SharedStream shared(settings);
        Consumer consumer(shared);
        // NeverParser claims nothing, so at the end of the file the 300 bytes go to channel 1 as
        // one chunk, or nowhere with kFlagDropUnclaimed, even though the request was queued on
        // channel 3.
        int id = shared.GetChannel(3)->QueueFile("stub:raw", 0, &NeverParser, nullptr, c.flags);
        consumer.DrainUntilIdle();
        EXPECT_EQ(consumer.mGot[1], c.delivered ? file : std::string()) << c.flags;
        EXPECT_TRUE(consumer.mGot[2].empty());
        EXPECT_TRUE(consumer.mGot[3].empty());
        EXPECT_EQ(shared.GetChannel(1)->GetRequestState(id), Stream::kRequestDone);
    }
}

TEST_F(StreamFixture, RequestDataStartsOn16BytesAndReadsOnMultiplesOf4)
{
    std::string file = FileSysTest::Pattern(200, 9);
    mDriver.AddFile("raw", file);
    SharedStream shared(RecordSettings(1024));
    Consumer consumer(shared);
    std::vector<Stream::ChunkInfo> chunks;
    // Three requests for the same file, at offsets 5, 0 and 7, are expected to come out as chunks
    // in that order.
    const long long offsets[] = {5, 0, 7};
    for (long long offset : offsets) {
        shared.GetChannel(1)->QueueFile("stub:raw", offset, &NeverParser, nullptr, 0);
    }
    for (long long offset : offsets) {
        Stream::ChunkInfo* chunk = nullptr;
        while ((chunk = shared.GetChannel(1)->GetChunk()) == nullptr) {
            Qorv::Thread::ThreadSleep(Qorv::Thread::kTimeoutImmediate);
        }
        EXPECT_EQ(std::string(reinterpret_cast<char*>(chunk->m_pData), chunk->m_Size),
            file.substr(size_t(offset)));
        // Reads start at the multiple of 4 at or below the offset and land on a 16-byte boundary:
        // for offset 7 the read starts at 4, so byte 7 sits 3 past the boundary, matching 7 % 4.
        EXPECT_EQ(reinterpret_cast<uintptr_t>(chunk->m_pData) % 16, uintptr_t(offset % 4));
        shared.GetChannel(1)->ReleaseChunk(chunk);
    }
    for (uint64_t readOffset : mDriver.ReadOffsets()) {
        EXPECT_EQ(readOffset % 4, 0u);
    }
    EXPECT_EQ(mDriver.OpenCount(), 1); // one file kept open for all three requests
}

TEST_F(StreamFixture, RequestIdsKeepTheSlotAndNeverAZeroUpperPart)
{
    mDriver.AddFile("raw", "abc");
    Handle* handle = Open("stub:raw");
    ASSERT_NE(handle, nullptr);
    mDriver.SetGated(true);
    AsyncOp blocker; // holds the device so that no request progresses
    char byte = 0;
    ASSERT_TRUE(blocker.Read(handle, &byte, 0, 1, nullptr, nullptr, 0));
    mDriver.WaitEntered();
    {
        SharedStream shared(RecordSettings(1024));
        Stream* channel = shared.GetChannel(1);
        int ids[4] = {};
        for (int i = 0; i < 3; ++i) {
            ids[i] = channel->QueueFile("stub:raw", 0, nullptr, nullptr, 0);
        }
        SetRequestIdCounter(0);
        ids[3] = channel->QueueFile("stub:raw", 0, nullptr, nullptr, 0);
        // With the counter reset, the request in slot 3 gets 0x103, whose upper part is 0x100
        // rather than zero.
        EXPECT_EQ(ids[3], 0x103);
        EXPECT_EQ(channel->QueueFile("stub:raw", 0, nullptr, nullptr, 0), 0); // all slots in use
        EXPECT_EQ(channel->GetRequestState(ids[1]), Stream::kRequestQueued);
        channel->CancelRequest(ids[1]); // a queued request goes straight back to free
        EXPECT_EQ(channel->GetRequestState(ids[1]), Stream::kRequestFree);
        SetRequestIdCounter(0xFFFFFF00u);
        // Set near the top of its range so that the running number wraps; the slot freed by the
        // cancel is reused.
        int wrapped = channel->QueueFile("stub:raw", 0, nullptr, nullptr, 0);
        EXPECT_EQ(wrapped, 0x101); // running number 0x100, slot 1
        EXPECT_EQ(channel->GetRequestState(ids[1]), Stream::kRequestFree); // stale id
        EXPECT_EQ(channel->Gettable(ids[1]), 0u);
        mDriver.SetGated(false);
        mDriver.Release();
        mDevice->Wait(&blocker, kTimeoutNone);
    }
    // The handle is destroyed only after the blocker has completed and the stream has gone out of
    // scope.
    Handle::Destroy(handle);
}

TEST_F(StreamFixture, ReleasingOutOfOrderKeepsTheEarliestUnreleasedChunk)
{
    std::vector<std::string> expected;
    mDriver.AddFile("rec", MakeRecords(6000, 11, expected));
    SharedStream shared(RecordSettings(512));
    Consumer consumer(shared);
    Stream* one = shared.GetChannel(1);
    int id = one->QueueFile("stub:rec", 0, nullptr, nullptr, 0);
    Stream::ChunkInfo* held = nullptr;
    // Spins until channel 1 has a chunk; this first one is held until the loop below ends.
    while ((held = one->GetChunk()) == nullptr) {
        Qorv::Thread::ThreadSleep(Qorv::Thread::kTimeoutImmediate);
    }
    std::string heldBytes(reinterpret_cast<char*>(held->m_pData), held->m_Size);
    // Everything else is released; the held chunk pins the ring until the
    // stream pauses with nothing left to hand out.
    for (;;) {
        // Read before draining, as in DrainUntilIdle, so that a pause seen together with an empty
        // drain is final.
        int state = one->GetState();
        bool drained = consumer.DrainOnce();
        if (!drained && state == Stream::kStatePaused) {
            break;
        }
        ASSERT_NE(state, Stream::kStateIdle) << "the file cannot fit while a chunk is held";
        Qorv::Thread::ThreadSleep(Qorv::Thread::kTimeoutImmediate);
    }
    EXPECT_EQ(std::string(reinterpret_cast<char*>(held->m_pData), held->m_Size), heldBytes);
    // The request is still reading, because its remaining data is stuck behind the held chunk.
    EXPECT_EQ(one->GetRequestState(id), Stream::kRequestReading);
    one->ReleaseChunk(held);
    consumer.DrainUntilIdle();
    // The held chunk was channel 1's first, so with the rest appended it gives the channel's whole
    // expected bytes.
    EXPECT_TRUE(heldBytes + consumer.mGot[1] == expected[1]);
    EXPECT_TRUE(consumer.mGot[2] == expected[2]);
    EXPECT_TRUE(consumer.mGot[3] == expected[3]);
}

TEST_F(StreamFixture, CancellingKeepsTakenChunksAndMovesOnToTheNextRequest)
{
    std::vector<std::string> expectedA;
    std::vector<std::string> expectedB;
    // File a starts with one channel-1 record of four 'A' bytes, six bytes in all, ahead of the
    // generated records.
    mDriver.AddFile("a",
        std::string("\x01\x04"
                    "AAAA",
            6)
            + MakeRecords(3000, 13, expectedA));
    mDriver.AddFile("b", MakeRecords(3000, 17, expectedB));
    SharedStream shared(RecordSettings(1024));
    Stream* one = shared.GetChannel(1);
    mDriver.SetGated(true);
    int a = one->QueueFile("stub:a", 0, nullptr, nullptr, 0);
    int b = one->QueueFile("stub:b", 0, nullptr, nullptr, 0);
    mDriver.WaitEntered(); // first read of a
    mDriver.Release();
    mDriver.WaitEntered(); // second read of a: the first one's chunks are cut
    Stream::ChunkInfo* taken = one->GetChunk();
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(taken->m_pData), taken->m_Size),
        std::string("\x01\x04"
                    "AAAA",
            6));
    EXPECT_EQ(taken->m_RequestId, a);

    // Cancelling a releases its chunks that are ready but not yet taken, on every channel; a chunk
    // already taken stays with the caller unchanged.
    one->CancelRequest(a);
    EXPECT_EQ(one->GetRequestState(a), Stream::kRequestCancelled);
    EXPECT_EQ(one->Gettable(a), 0u);
    for (int c = 1; c <= 3; ++c) {
        EXPECT_EQ(shared.GetChannel(c)->Gettable(), 0u) << c; // ready chunks released
    }
    EXPECT_EQ(taken->m_State, Stream::kChunkTaken);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(taken->m_pData), taken->m_Size),
        std::string("\x01\x04"
                    "AAAA",
            6));

    mDriver.SetGated(false);
    mDriver.Release();
    one->ReleaseChunk(taken); // it pins the ring: b streams through once it is back
    Consumer consumer(shared);
    consumer.DrainUntilIdle();
    EXPECT_EQ(one->GetRequestState(b), Stream::kRequestDone);
    for (int c = 1; c <= 3; ++c) {
        // Nothing of a reaches any channel after the cancel; each channel gets exactly b's
        // records.
        EXPECT_TRUE(consumer.mGot[size_t(c)] == expectedB[size_t(c)]) << c;
    }
}

TEST_F(StreamFixture, KillRemovesThePendingReadAndLeavesTheStreamReusable)
{
    std::vector<std::string> expected;
    mDriver.AddFile("rec", MakeRecords(2000, 19, expected));
    Handle* handle = Open("stub:rec");
    ASSERT_NE(handle, nullptr);
    mDriver.SetGated(true);
    AsyncOp blocker;
    char byte = 0;
    ASSERT_TRUE(blocker.Read(handle, &byte, 0, 1, nullptr, nullptr, 0));
    mDriver.WaitEntered();
    {
        SharedStream shared(RecordSettings(1024));
        Stream* one = shared.GetChannel(1);
        // This overload queues a handle that is already open instead of opening a path.
        int given = one->QueueFile("rec", handle, 0, nullptr, nullptr, 0);
        int queued = one->QueueFile("stub:rec", 0, nullptr, nullptr, 0);
        EXPECT_EQ(one->GetState(), Stream::kStateStreaming); // its read waits behind the blocker
        // After Kill, the running request reads as cancelled, the one still waiting reads as free,
        // and no chunk is left.
        one->Kill();
        EXPECT_EQ(one->GetState(), Stream::kStateIdle); // the read was taken off the queue
        EXPECT_EQ(one->GetRequestState(given), Stream::kRequestCancelled);
        EXPECT_EQ(one->GetRequestState(queued), Stream::kRequestFree);
        EXPECT_EQ(one->GetChunk(), nullptr);

        mDriver.SetGated(false);
        mDriver.Release();
        mDevice->Wait(&blocker, kTimeoutNone);
        Consumer consumer(shared);
        // A new request on the same stream reads the whole file, showing that Kill left the stream
        // usable.
        int again = one->QueueFile("stub:rec", 0, nullptr, nullptr, 0);
        consumer.DrainUntilIdle();
        EXPECT_EQ(one->GetRequestState(again), Stream::kRequestDone);
        for (int c = 1; c <= 3; ++c) {
            EXPECT_TRUE(consumer.mGot[size_t(c)] == expected[size_t(c)]) << c;
        }
    }
    EXPECT_EQ(mDriver.OpenCount(), 1); // the stream closed its own file, not the given one
    Handle::Destroy(handle);
}

TEST_F(StreamFixture, AFileThatCannotBeOpenedIsDroppedSilently)
{
    std::vector<std::string> expected;
    mDriver.AddFile("rec", MakeRecords(1500, 23, expected));
    SharedStream shared(RecordSettings(1024));
    Consumer consumer(shared);
    Stream* one = shared.GetChannel(1);
    // Neither the missing file nor the unknown prefix can be opened; both requests end free, and
    // the stream goes on to the present file.
    int missing = one->QueueFile("stub:missing", 0, nullptr, nullptr, 0);
    int unknownDevice = one->QueueFile("nodev:/x", 0, nullptr, nullptr, 0);
    int present = one->QueueFile("stub:rec", 0, nullptr, nullptr, 0);
    consumer.DrainUntilIdle();
    EXPECT_EQ(one->GetRequestState(missing), Stream::kRequestFree);
    EXPECT_EQ(one->GetRequestState(unknownDevice), Stream::kRequestFree);
    EXPECT_EQ(one->GetRequestState(present), Stream::kRequestDone);
    EXPECT_TRUE(consumer.mGot[2] == expected[2]);
}

} // namespace

namespace {

// Counts the drained callback's calls and keeps the channel pointer from the last call.
struct DrainedLog {
    int calls = 0;
    Stream* firstChannel = nullptr;
};

void OnDrained(Stream* firstChannel, void* data)
{
    auto* log = static_cast<DrainedLog*>(data);
    ++log->calls;
    log->firstChannel = firstChannel;
}

TEST_F(StreamFixture, DrainedCallbackFiresOnceAfterTheBufferWasHalfFull)
{
    std::vector<std::string> expected;
    mDriver.AddFile("rec", MakeRecords(4000, 29, expected));
    DrainedLog log;
    StreamSettings settings = RecordSettings(512);
    settings.mDrainedCallback = &OnDrained;
    settings.mpDrainedData = &log;
    settings.mDrainedPercent = 100;
    SharedStream shared(settings);
    mDriver.SetGated(true);
    // Queued while gated, so that driver reads can be let through one at a time.
    shared.GetChannel(1)->QueueFile("stub:rec", 0, nullptr, nullptr, 0);
    // Sum of the gettable bytes on the three channels, that is, ring data cut into chunks but not
    // yet taken.
    auto buffered = [&shared] {
        unsigned bytes = 0;
        for (int c = 1; c <= 3; ++c) {
            bytes += shared.GetChannel(c)->Gettable();
        }
        return bytes;
    };
    mDriver.WaitEntered();
    while (buffered() < 256) { // one read at a time until half the ring is cut
        mDriver.Release();
        mDriver.WaitEntered();
    }
    // Nothing has been taken yet, so the callback has not fired even with half the ring cut.
    EXPECT_EQ(log.calls, 0);
    // Picks the channel with the most gettable bytes to take from.
    Stream* busiest = shared.GetChannel(1);
    for (int c = 2; c <= 3; ++c) {
        if (shared.GetChannel(c)->Gettable() > busiest->Gettable()) {
            busiest = shared.GetChannel(c);
        }
    }
    Stream::ChunkInfo* chunk = busiest->GetChunk(); // the channel keeps bytes
    ASSERT_NE(chunk, nullptr);
    busiest->ReleaseChunk(chunk);
    // The first release after the half-full point fires the callback once and passes channel 1 as
    // the first channel.
    EXPECT_EQ(log.calls, 1);
    EXPECT_EQ(log.firstChannel, shared.GetChannel(1));
    chunk = busiest->GetChunk();
    busiest->ReleaseChunk(chunk);
    EXPECT_EQ(log.calls, 1); // disarmed until the buffer is half full again
    // Ungating lets the read still held at the gate finish.
    mDriver.SetGated(false);
    mDriver.Release();
}

} // namespace
