/*
 * Tests MemoryStream and FixedMemoryStream through the test allocator. It covers buffer growth
 * when resizing is enabled, writes and seeks bounded by the size otherwise, and zero filling of
 * gaps. It also checks unchanged state after failed allocations, copied versus adopted memory,
 * blocks shared through a reference-counted SharedPointer, and self-destruction on the last
 * Release. The fixture records the live-block count when it is built and checks it in TearDown, so
 * every test also proves that nothing leaked.
 */
#include "files/io/MemoryStream.h"
#include "files/io/FixedMemoryStream.h"
#include "files/io/IOTestSupport.h"
#include "files/io/SharedPointer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using namespace Qorv::IO;

std::string Content(const MemoryStream& stream)
{
    // Builds the string from GetSize rather than a terminator, so embedded zero bytes take part in
    // comparisons.
    return std::string(static_cast<const char*>(stream.GetData()), stream.GetSize());
}

class MemoryStreamTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Failure injection is switched off first, so a test that stopped early cannot make later
        // allocations fail.
        IOTest::Allocator().mnFailAfter = -1;
        EXPECT_EQ(IOTest::Allocator().mnLive, mnLiveBefore);
    }
    // Initialized when the fixture is constructed, before the test body allocates anything.
    long mnLiveBefore = IOTest::Allocator().mnLive;
};

TEST_F(MemoryStreamTest, GrowthFollowsFactorAndIncrement)
{
    struct Case {
        bool setOptions;
        float factor, increment;
        uint32_t write; // bytes written at the end of a 1024-byte stream
        uint32_t capacity;
    };
    // Worked growth for a 1024-byte stream: 1024 × 1.5 = 1536, and 1024 × 2 + 10 = 2058. Factor
    // 0.5 and increment -3 are clamped to 1 and 0, giving 1024, which is raised to the needed
    // 1025. Writing 2000 bytes needs 3024, more than the grown 1536.
    const Case cases[] = {
        {false, 0, 0, 1, 1536}, // defaults: factor 1.5, increment 0
        {true, 2, 10, 1, 2058},
        {true, 0.5f, -3, 1, 1025}, // factor at least 1, increment at least 0
        {true, 1.5f, 0, 2000, 3024}, // raised to the end when growth is not enough
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.capacity);
        // The stream starts with 1024 zero bytes from a null source, as the check on its first
        // four bytes confirms.
        MemoryStream stream(nullptr, 1024, false, true);
        stream.SetOption(MemoryStream::kOptionResizeEnabled, 1);
        if (c.setOptions) {
            stream.SetOption(MemoryStream::kOptionResizeFactor, c.factor);
            stream.SetOption(MemoryStream::kOptionResizeIncrement, c.increment);
        }
        ASSERT_TRUE(stream.SetPosition(0, kPositionEnd));
        const std::string data(c.write, 'w');
        ASSERT_TRUE(stream.Write(data.data(), c.write));
        EXPECT_EQ(stream.GetCapacity(), c.capacity);
        EXPECT_EQ(stream.GetSize(), 1024 + c.write);
        EXPECT_EQ(Content(stream).substr(0, 4), std::string(4, '\0'));
    }
}

TEST_F(MemoryStreamTest, WithoutGrowthWritesStopAtTheSize)
{
    MemoryStream stream(const_cast<char*>("abcdef"), 6, false, true);
    EXPECT_TRUE(stream.SetPosition(4));
    // Only "XY" fits before the end at 6, so the write stores a partial result, reports failure
    // and leaves the position at the end.
    EXPECT_FALSE(stream.Write("XYZ", 3));
    EXPECT_EQ(Content(stream), "abcdXY");
    EXPECT_EQ(stream.GetPosition(), 6);
    // A seek beyond the size fails and keeps the old position.
    EXPECT_FALSE(stream.SetPosition(9));
    EXPECT_EQ(stream.GetPosition(), 6);
    EXPECT_FALSE(stream.SetSize(3));
    EXPECT_TRUE(stream.SetSize(6));
}

TEST_F(MemoryStreamTest, SeekingPastTheEndWithGrowthLeavesZeros)
{
    MemoryStream stream(const_cast<char*>("ab"), 2, false, true);
    stream.SetOption(MemoryStream::kOptionResizeEnabled, 1);
    ASSERT_TRUE(stream.SetPosition(5));
    EXPECT_EQ(stream.GetSize(), 2u); // seeking does not change the size
    EXPECT_EQ(stream.GetAvailable(), 0u);
    // Measured from the end, position 5 in a 2-byte stream reads as 5 - 2 = 3.
    EXPECT_EQ(stream.GetPosition(kPositionEnd), 3);
    char byte;
    EXPECT_EQ(stream.Read(&byte, 1), 0u);
    ASSERT_TRUE(stream.Write("c", 1));
    // Writing at 5 extends the size to 6, and the three skipped bytes read as zeros.
    EXPECT_EQ(Content(stream), std::string("ab\0\0\0c", 6));
    // Shrinking then growing again shows zeros, not the old bytes.
    ASSERT_TRUE(stream.SetSize(1));
    ASSERT_TRUE(stream.SetSize(3));
    EXPECT_EQ(Content(stream), std::string("a\0\0", 3));
    EXPECT_FALSE(stream.SetPosition(-1, kPositionBegin));
}

TEST_F(MemoryStreamTest, FailedAllocationsChangeNothing)
{
    MemoryStream stream(const_cast<char*>("abc"), 3, false, true);
    stream.SetOption(MemoryStream::kOptionResizeEnabled, 1);
    stream.SetPosition(3);
    // Each failing call uses up the counter, so it is set again before every operation; 0 fails
    // the first allocation, while 1 lets one succeed and fails the next.
    for (int failAfter : {0, 1}) { // the block fails, then the record
        SCOPED_TRACE(failAfter);
        IOTest::Allocator().mnFailAfter = failAfter;
        EXPECT_FALSE(stream.Write("defg", 4));
        IOTest::Allocator().mnFailAfter = failAfter;
        EXPECT_FALSE(stream.SetData(const_cast<char*>("zz"), 2, false, true));
        IOTest::Allocator().mnFailAfter = failAfter;
        EXPECT_FALSE(stream.Realloc(100));
        IOTest::Allocator().mnFailAfter = -1;
        // All three failed calls must leave content, capacity and position as they were.
        EXPECT_EQ(Content(stream), "abc");
        EXPECT_EQ(stream.GetCapacity(), 3u);
        EXPECT_EQ(stream.GetPosition(), 3);
    }
}

TEST_F(MemoryStreamTest, SetDataCopiesOrAdoptsMemory)
{
    char caller[4] = {'k', 'e', 'e', 'p'};
    MemoryStream stream;
    ASSERT_TRUE(stream.SetData(caller, 4, false, false)); // a copy is always the stream's
    caller[0] = 'X';
    EXPECT_EQ(Content(stream), "keep");
    ASSERT_TRUE(stream.SetData(caller, 4, true, false)); // the caller's memory, not freed
    EXPECT_EQ(stream.GetData(), caller);
    EXPECT_TRUE(stream.Write("Y", 1));
    EXPECT_EQ(caller[0], 'Y');
    auto* adopted = static_cast<char*>(IOTest::Allocator().Alloc(2, "test", 0));
    ASSERT_TRUE(stream.SetData(adopted, 2, true, true)); // freed with the stream
    ASSERT_TRUE(stream.SetData(nullptr, 0, false, false));
    EXPECT_EQ(stream.GetSize(), 0u);
    EXPECT_EQ(stream.GetData(), nullptr);
    // The last name recorded by the test allocator is the shared-pointer record name.
    EXPECT_EQ(IOTest::Allocator().mNames.back(), SharedPointer::kRecordName);
}

TEST_F(MemoryStreamTest, StreamsShareABlock)
{
    auto* block = new (SharedPointer::kRecordName) SharedPointer(4);
    ASSERT_NE(block, nullptr);
    std::memcpy(block->GetPointer(), "wxyz", 4);
    {
        // Each stream built on the block takes a reference, as the count of 2 shows.
        MemoryStream first(block, 4);
        MemoryStream second(block, 4);
        EXPECT_EQ(block->GetRefCount(), 2);
        ASSERT_TRUE(first.Write("A", 1));
        char byte = 0;
        EXPECT_EQ(second.Read(&byte, 1), 1u);
        EXPECT_EQ(byte, 'A');
        // Close drops this stream's reference and empties it, while the second stream keeps the
        // block alive.
        EXPECT_TRUE(first.Close());
        EXPECT_EQ(block->GetRefCount(), 1);
        EXPECT_EQ(first.GetSize(), 0u);
    }
    // The last stream released the block; the test's TearDown checks nothing leaked.
}

TEST_F(MemoryStreamTest, ReleaseFreesThroughTheSelfAllocator)
{
    IOTest::MallocAllocator& allocator = IOTest::Allocator();
    // The object lives in memory from the test allocator, so Release must hand it back there once
    // the count reaches zero.
    void* memory = allocator.Alloc(sizeof(MemoryStream), "stream", 0);
    auto* stream = new (memory) MemoryStream(const_cast<char*>("abc"), 3, false, true);
    stream->SetSelfAllocator(&allocator);
    // The count starts at 0, so the first AddRef returns 1.
    EXPECT_EQ(stream->AddRef(), 1);
    EXPECT_EQ(stream->AddRef(), 2);
    EXPECT_EQ(stream->Release(), 1);
    EXPECT_EQ(stream->Release(), 0); // TearDown checks the object's block came back
}

TEST(FixedMemoryStream, WritesWithinTheCapacityOnly)
{
    char block[8] = "abcdefg";
    FixedMemoryStream stream(block, 8);
    // The block holds eight bytes, so the size and capacity are both 8, and "XY" written at 6
    // fills exactly to the end.
    ASSERT_TRUE(stream.SetPosition(6));
    EXPECT_TRUE(stream.Write("XY", 2));
    ASSERT_TRUE(stream.SetPosition(6));
    // "123" at 6 stores only "12" and fails, leaving the position at the capacity.
    EXPECT_FALSE(stream.Write("123", 3));
    EXPECT_EQ(std::string(block, 8), "abcdef12");
    EXPECT_EQ(stream.GetPosition(), 8);
    EXPECT_FALSE(stream.SetSize(9));
    ASSERT_TRUE(stream.SetSize(4));
    // Shrinking pulls the position back from 8 to the new size 4.
    EXPECT_EQ(stream.GetPosition(), 4);
    ASSERT_TRUE(stream.SetPosition(1));
    EXPECT_TRUE(stream.Write("++++", 4)); // within the capacity: the size grows back
    EXPECT_EQ(stream.GetSize(), 5u);
    EXPECT_FALSE(stream.SetPosition(7));
    // Position 7 lies past the size 5, so the seek fails and the position stays after the last
    // write.
    EXPECT_EQ(stream.GetPosition(), 5);
    char buffer[8];
    EXPECT_EQ(stream.Read(buffer, 8), 0u);
    EXPECT_EQ(stream.GetType(), FixedMemoryStream::kTypeFixedMemoryStream);
}

} // namespace
