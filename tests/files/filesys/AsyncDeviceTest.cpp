/*
 * Tests the asynchronous device layer end to end with an in-memory stub driver whose reads can be
 * held at a gate. The fixture registers a driverless default device and a stub device, and opens
 * "stub:f" as a 4096-byte pattern file. QueueRead puts tagged reads on the device queue, either
 * through AsyncOp::Read or by filling the op and calling InsertOp at the front of its priority.
 * Most ordering tests gate the driver, start a blocker read and wait until the device thread is
 * inside the driver. They then queue more work, release the gate and compare the tags the Recorder
 * saw in completion order.
 */
#include "core/thread/ThreadTime.h"
#include "files/filesys/AsyncOp.h"
#include "files/filesys/Device.h"
#include "files/filesys/Handle.h"
#include "files/filesys/Manager.h"

#include "FileSysTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace tq::core::filesys;
using FileSysTest::Pattern;
using FileSysTest::Recorder;
using FileSysTest::StubDriver;
using Qorv::Thread::kTimeoutNone;

class AsyncDeviceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mDriver.AddFile("f", mBytes);
        // The driverless device is the default one that bare paths go through; the tests reach the
        // stub device's files from it only through mounts.
        mDefault = mManager.AddDevice(nullptr);
        mDevice = mManager.AddDevice(&mDriver);
        mHandle = Open("stub:f");
        ASSERT_NE(mHandle, nullptr);
    }

    void TearDown() override
    {
        // Ungating and posting 100 releases lets any read still parked at the gate finish, so the
        // close below is not stuck behind it.
        mDriver.SetGated(false);
        mDriver.Release(100);
        if (mHandle != nullptr) {
            AsyncOp op;
            // A test that already closed the handle sets mHandle to null first; a close refused at
            // once is not waited on.
            if (op.Close(mHandle, nullptr, nullptr, 0)) {
                mDevice->Wait(&op, kTimeoutNone);
            }
        }
    }

    Handle* Open(const char* path)
    {
        AsyncOp op;
        // Open returns false when it is refused at once and leaves the op failed, so only an
        // accepted open is waited for; either way a failure yields nullptr.
        if (op.Open(path, 0, nullptr, nullptr, 0)) {
            mDevice->Wait(&op, kTimeoutNone);
        }
        return op.GetStatus() == AsyncOp::kSuccess ? op.m_pHandle : nullptr;
    }

    // Queues a read of `size` bytes at `offset` tagged `tag`; with `atFront`
    // the op is filled by hand and put at the front of its priority.
    void QueueRead(AsyncOp& op, uint64_t offset, uint32_t size, int priority, bool atFront, int tag)
    {
        // Each tag lives in its own heap pair so the user-data pointer stays valid when mTags
        // grows; Recorder::Callback casts it back to std::pair<Recorder*, int>.
        mTags.push_back(std::make_unique<std::pair<Recorder*, int>>(&mRecorder, tag));
        void* userData = mTags.back().get();
        // Moving an inner vector when mBuffers grows keeps its storage, so the pointer handed to
        // the op stays valid for the whole test.
        uint8_t* buffer = mBuffers.emplace_back(std::vector<uint8_t>(size)).data();
        if (!atFront) {
            ASSERT_TRUE(
                op.Read(mHandle, buffer, offset, size, &Recorder::Callback, userData, priority));
            return;
        }
        // The op is filled completely before InsertOp hands it to the device, whose thread can
        // pick it up at once; m_Step selects DoRead as the work to run, and m_Remaining and
        // m_BytesDone start a fresh read of size bytes.
        op.m_Status = AsyncOp::kPending;
        op.m_bIsRead = true;
        op.m_Priority = priority;
        op.m_pHandle = mHandle;
        op.m_pUserData = userData;
        op.m_Callback = &Recorder::Callback;
        op.m_Offset = offset;
        op.m_Remaining = size;
        op.m_pBuffer = buffer;
        op.m_BytesDone = 0;
        op.m_pDevice = mHandle->m_pDevice;
        op.m_Step = &AsyncOp::DoRead;
        ASSERT_TRUE(mDevice->InsertOp(&op, true));
    }

    // Pattern bytes vary with the offset, so a memcmp against mBytes catches data copied from the
    // wrong place.
    std::string mBytes = Pattern(4096);
    // With a preferred read size of 64, the device splits larger reads into driver reads of 64
    // bytes, so 128 bytes become reads at offsets 0 and 64.
    StubDriver mDriver {"stub:", 64};
    Manager mManager;
    Device* mDefault = nullptr;
    Device* mDevice = nullptr;
    Handle* mHandle = nullptr;
    Recorder mRecorder;
    std::vector<std::unique_ptr<std::pair<Recorder*, int>>> mTags;
    std::vector<std::vector<uint8_t>> mBuffers;
};

TEST_F(AsyncDeviceTest, OpenReadCloseThroughTheDevicePrefix)
{
    // The open is expected to give a nonzero file id, the 4096-byte size from the driver, the stub
    // device, and the handle as its own real handle.
    EXPECT_NE(mHandle->m_FileId, 0u);
    EXPECT_EQ(mHandle->m_Size, 4096);
    EXPECT_EQ(mHandle->m_pRealHandle, mHandle);
    EXPECT_EQ(mHandle->m_pDevice, mDevice);
    EXPECT_STREQ(mHandle->m_MountName, ""); // not opened through a mount

    AsyncOp op;
    std::vector<uint8_t> buffer(5000);
    // A 5000-byte read at offset 10 overruns the 4096-byte file; it still succeeds, with 4096 − 10
    // = 4086 bytes done.
    ASSERT_TRUE(op.Read(mHandle, buffer.data(), 10, 5000, nullptr, nullptr, 0));
    ASSERT_TRUE(mDevice->Wait(&op, kTimeoutNone));
    EXPECT_EQ(op.GetStatus(), AsyncOp::kSuccess);
    EXPECT_EQ(op.m_BytesDone, 4086); // stops at the end of the file
    EXPECT_EQ(std::memcmp(buffer.data(), mBytes.data() + 10, 4086), 0);

    ASSERT_TRUE(op.Close(mHandle, nullptr, nullptr, 0));
    ASSERT_TRUE(mDevice->Wait(&op, kTimeoutNone));
    EXPECT_EQ(op.m_pHandle, nullptr);
    EXPECT_EQ(mDriver.OpenCount(), 0);
    // Cleared so that TearDown does not close the handle a second time.
    mHandle = nullptr;
}

TEST_F(AsyncDeviceTest, FailedOpensFinishWithMinusTwoAndNoHandle)
{
    std::pair<Recorder*, int> tag {&mRecorder, 7};
    AsyncOp op;
    // "stub:missing" has a known prefix, so the open is accepted and fails only when the driver
    // finds no such file; the callback then runs once with tag 7.
    ASSERT_TRUE(op.Open("stub:missing", 0, &Recorder::Callback, &tag, 0));
    mDevice->Wait(&op, kTimeoutNone);
    EXPECT_EQ(op.GetStatus(), AsyncOp::kFailed);
    EXPECT_EQ(op.m_pHandle, nullptr);
    EXPECT_EQ(mRecorder.Order(), std::vector<int> {7});

    AsyncOp unknown; // no device has this prefix: refused at once
    EXPECT_FALSE(unknown.Open("none:/f", 0, &Recorder::Callback, &tag, 0));
    EXPECT_EQ(unknown.GetStatus(), AsyncOp::kFailed);
    // The refused open ran no callback; the one entry is still the one from the missing file.
    EXPECT_EQ(mRecorder.Order().size(), 1u);
}

TEST_F(AsyncDeviceTest, DefaultDeviceSearchesTheMountsInOrder)
{
    mDriver.AddFile("/data/g", "gg");
    mDriver.AddFile("/plain/h", "hhh");
    // "stub:/empty" holds no "g", so opening "g" must go on to "stub:/data", where the stub finds
    // "/data/g" after the colon; "h" matches "/plain/h", which has no device prefix.
    mManager.AddMount("stub:/empty", mDevice);
    mManager.AddMount("stub:/data", mDevice);
    mManager.AddMount("/plain", mDevice);
    const struct {
        const char* path;
        const char* mountName;
        int64_t size;
    } cases[] = {{"g", "stub", 2}, {"h", "/", 3}};
    for (const auto& c : cases) {
        AsyncOp op;
        ASSERT_TRUE(op.Open(c.path, 0, nullptr, nullptr, 0));
        mDefault->Wait(&op, kTimeoutNone);
        ASSERT_EQ(op.GetStatus(), AsyncOp::kSuccess) << c.path;
        EXPECT_STREQ(op.m_pHandle->m_MountName, c.mountName) << c.path;
        EXPECT_EQ(op.m_pHandle->m_Size, c.size) << c.path;
        // The handle belongs to the stub device even though the open went through the default
        // device.
        EXPECT_EQ(op.m_pHandle->m_pDevice, mDevice);
        // The handle is freed with Handle::Destroy rather than with a queued close.
        Handle::Destroy(op.m_pHandle);
    }
    AsyncOp missing;
    // A bare name found under no mount is accepted but finishes failed.
    ASSERT_TRUE(missing.Open("nowhere", 0, nullptr, nullptr, 0));
    mDefault->Wait(&missing, kTimeoutNone);
    EXPECT_EQ(missing.GetStatus(), AsyncOp::kFailed);
}

struct QueuedRead {
    uint64_t offset;
    int priority;
    bool atFront;
    int tag;
};

struct OrderCase {
    const char* name;
    // Passed to Manager::SetReadOrderMode; the cases use 1 for read order and 0 for none.
    int readOrderMode;
    uint64_t blockerOffset;
    std::vector<QueuedRead> reads;
    std::vector<int> expected; // tags in completion order; the blocker is 0
};

TEST_F(AsyncDeviceTest, QueuedReadsCompleteInPriorityAndPlacementOrder)
{
    // In "read order serves beyond the last position" the blocker read sits at 1000, so the read
    // at 2000 lies ahead and goes before the one at 500. In "sorts by key" tag 4 goes first on
    // priority 1, then offsets 1500, 2000 and 3000 in ascending order.
    const OrderCase cases[] = {
        {"equal priority in queue order", 0, 0, {{0, 0, false, 1}, {16, 0, false, 2}}, {0, 1, 2}},
        {"atFront goes before its equals", 0, 0, {{0, 0, false, 1}, {16, 0, true, 2}}, {0, 2, 1}},
        {"higher priority overtakes", 0, 0, {{0, 0, false, 1}, {16, 0, true, 2}, {32, 1, false, 3}},
            {0, 3, 2, 1}},
        {"read order serves beyond the last position", 1, 1000,
            {{500, 0, false, 1}, {2000, 0, false, 2}}, {0, 2, 1}},
        {"read order sorts by key, priority first", 1, 1000,
            {{3000, 0, false, 1}, {1500, 0, false, 2}, {2000, 0, false, 3}, {100, 1, false, 4}},
            {0, 4, 2, 3, 1}},
        {"without read order the key is ignored", 0, 1000,
            {{500, 0, false, 1}, {2000, 0, false, 2}}, {0, 1, 2}},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.name);
        mManager.SetReadOrderMode(c.readOrderMode);
        // One recorder serves every case, so it is cleared before each.
        mRecorder.mOrder.clear();
        mDriver.SetGated(true);
        AsyncOp blocker;
        // The blocker is tag 0 and holds the device thread at the gate, so every later read waits
        // in the queue and its place there decides when it runs.
        QueueRead(blocker, c.blockerOffset, 16, 0, false, 0);
        mDriver.WaitEntered(); // the thread holds the blocker in the driver
        // Sized once and never grown, because the device keeps pointers to these ops.
        std::vector<AsyncOp> ops(c.reads.size());
        for (size_t i = 0; i < c.reads.size(); ++i) {
            const QueuedRead& r = c.reads[i];
            QueueRead(ops[i], r.offset, 16, r.priority, r.atFront, r.tag);
        }
        // Ungating before the single Release means only the blocker waits at the gate; the queued
        // reads pass straight through.
        mDriver.SetGated(false);
        mDriver.Release();
        mDevice->Wait(&blocker, kTimeoutNone);
        for (AsyncOp& op : ops) {
            mDevice->Wait(&op, kTimeoutNone);
            EXPECT_EQ(op.GetStatus(), AsyncOp::kSuccess);
        }
        // The order comes from the callbacks, not from the order of the waits above.
        EXPECT_EQ(mRecorder.Order(), c.expected);
    }
}

TEST_F(AsyncDeviceTest, FurtherChunksOfAReadGoBeforeEqualReadsQueuedMeanwhile)
{
    mDriver.SetGated(true);
    AsyncOp big;
    QueueRead(big, 0, 128, 0, false, 1); // two driver reads of 64
    mDriver.WaitEntered();
    AsyncOp small;
    // Equal in priority to big, and queued while big's first chunk is inside the driver.
    QueueRead(small, 1024, 16, 0, false, 2);
    mDriver.SetGated(false);
    mDriver.Release();
    mDevice->Wait(&big, kTimeoutNone);
    mDevice->Wait(&small, kTimeoutNone);
    EXPECT_EQ(mRecorder.Order(), (std::vector<int> {1, 2}));
    // Only the last three offsets are compared, after asserting there are at least three; 0, 64,
    // 1024 shows that big's second chunk ran before small.
    std::vector<uint64_t> offsets = mDriver.ReadOffsets();
    ASSERT_GE(offsets.size(), 3u);
    EXPECT_EQ(std::vector<uint64_t>(offsets.end() - 3, offsets.end()),
        (std::vector<uint64_t> {0, 64, 1024}));
    // mBuffers[0] is big's buffer, the first one QueueRead made in this test.
    EXPECT_EQ(std::memcmp(mBuffers[0].data(), mBytes.data(), 128), 0);
}

TEST_F(AsyncDeviceTest, CancellingAQueuedReadCallsBackOnceWithMinusOne)
{
    mDriver.SetGated(true);
    AsyncOp blocker;
    QueueRead(blocker, 0, 16, 0, false, 0);
    mDriver.WaitEntered();
    AsyncOp queued;
    QueueRead(queued, 2048, 16, 0, false, 1);
    // The op is still in the queue here, so RemoveOp takes it out and finishes it as kCancelled.
    mDevice->RemoveOp(&queued);
    // The callback ran on this thread, before the blocker finished.
    EXPECT_EQ(mRecorder.Order(), std::vector<int> {1});
    EXPECT_EQ(queued.GetStatus(), AsyncOp::kCancelled);
    mDriver.SetGated(false);
    mDriver.Release();
    mDevice->Wait(&blocker, kTimeoutNone);
    // The blocker's callback comes second, after the cancelled read's.
    EXPECT_EQ(mRecorder.Order(), (std::vector<int> {1, 0}));
    for (uint64_t offset : mDriver.ReadOffsets()) {
        EXPECT_NE(offset, 2048u); // never read
    }
}

TEST_F(AsyncDeviceTest, CancellingARunningReadEndsItAfterItsCurrentStep)
{
    mDriver.SetGated(true);
    AsyncOp big;
    QueueRead(big, 0, 192, 0, false, 1); // three driver reads of 64
    mDriver.WaitEntered();
    mDevice->RemoveOp(&big); // running: not in the queue
    EXPECT_TRUE(mRecorder.Order().empty());
    // RemoveOp leaves a running op alone for now: no callback yet, and its status is still
    // pending.
    EXPECT_EQ(big.GetStatus(), AsyncOp::kPending);
    mDriver.SetGated(false);
    mDriver.Release();
    mDevice->Wait(&big, kTimeoutNone);
    EXPECT_EQ(big.GetStatus(), AsyncOp::kCancelled);
    // Only the first 64-byte chunk completed; the second and third chunks of the 192 bytes never
    // ran.
    EXPECT_EQ(big.m_BytesDone, 64);
    EXPECT_EQ(mRecorder.Order(), std::vector<int> {1}); // exactly one callback
}

TEST_F(AsyncDeviceTest, SetPriorityMovesAQueuedRead)
{
    mDriver.SetGated(true);
    AsyncOp blocker;
    QueueRead(blocker, 0, 16, 0, false, 0);
    mDriver.WaitEntered();
    AsyncOp first;
    AsyncOp second;
    QueueRead(first, 16, 16, 0, false, 1);
    QueueRead(second, 32, 16, 0, false, 2);
    // Raising the queued second read to priority 5 moves it ahead of first, which stays at 0.
    second.SetPriority(5);
    mDriver.SetGated(false);
    mDriver.Release();
    mDevice->Wait(&first, kTimeoutNone);
    mDevice->Wait(&second, kTimeoutNone);
    // The blocker comes first because it was already in the driver, then 2 before 1.
    EXPECT_EQ(mRecorder.Order(), (std::vector<int> {0, 2, 1}));
}

TEST_F(AsyncDeviceTest, AStoppingDeviceRefusesOpensAndReadsAndClosesAtOnce)
{
    std::pair<Recorder*, int> tag {&mRecorder, 1};
    // After StopDevice the device takes no more work: each call below returns false at once and
    // leaves the op failed.
    mManager.StopDevice(mDevice);
    AsyncOp op;
    std::vector<uint8_t> buffer(16);
    EXPECT_FALSE(op.Read(mHandle, buffer.data(), 0, 16, &Recorder::Callback, &tag, 0));
    EXPECT_EQ(op.GetStatus(), AsyncOp::kFailed);
    EXPECT_FALSE(op.Open("stub:f", 0, &Recorder::Callback, &tag, 0));
    EXPECT_EQ(op.GetStatus(), AsyncOp::kFailed);
    EXPECT_FALSE(op.Close(mHandle, &Recorder::Callback, &tag, 0));
    EXPECT_EQ(op.GetStatus(), AsyncOp::kFailed);
    EXPECT_EQ(mDriver.OpenCount(), 0); // closed and freed on this thread
    // The refused calls did not invoke their callbacks.
    EXPECT_TRUE(mRecorder.Order().empty());
    // Cleared because the refused close has already closed the file.
    mHandle = nullptr;
}

TEST_F(AsyncDeviceTest, StoppingFailsOperationsLeftInTheQueue)
{
    mDriver.SetGated(true);
    AsyncOp blocker;
    QueueRead(blocker, 0, 16, 0, false, 0);
    mDriver.WaitEntered();
    AsyncOp queued;
    QueueRead(queued, 16, 16, 0, false, 1);
    mDriver.SetGated(false);
    mDriver.Release();
    // StopDevice runs right after the release, while the blocker may still be in the driver and
    // the queued read is waiting behind it.
    mManager.StopDevice(mDevice);
    EXPECT_NE(blocker.GetStatus(), AsyncOp::kPending);
    EXPECT_NE(queued.GetStatus(), AsyncOp::kPending);
    // Two callbacks were recorded by the time StopDevice returned.
    EXPECT_EQ(mRecorder.Order().size(), 2u);
}

} // namespace
