/*
 * Checks how TXBufferObject sub-allocates: segments come out of a free list counted in units,
 * which these expectations treat as 32 bytes each, and freed segments merge back into that list.
 * Deleting a segment returns its range, and the freeBlocks helper reads the list back as sorted
 * (offset, length) pairs in units. Client-memory buffers are checked for copying into a segment
 * and for staging bytes through lockSegment and unlockSegment. The TXBufferAllocator singleton
 * must be set up with init before getInstance and closed with shutdown, and it creates a new
 * buffer whenever a request does not fit.
 */
#include "engine/txbuffer/TXBufferObject.h"
#include "engine/txbuffer/TXBufferAllocator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace {

using namespace tarnex;

// Sorting makes the comparison independent of the order in which the free list links its blocks.
std::vector<std::pair<uint32_t, uint32_t>> freeBlocks(const TXBufferObject& b)
{
    std::vector<std::pair<uint32_t, uint32_t>> out;
    for (auto* n = b.getFreeList().getFirst(); n != nullptr; n = n->getNext()) {
        // Each free-list node is a TXBufferObject::Block, so the cast reaches its offset and
        // length.
        const auto* block = static_cast<const TXBufferObject::Block*>(n);
        out.emplace_back(block->offset, block->length);
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::unique_ptr<TXBufferObject> clientBuffer(int bytes)
{
    return std::unique_ptr<TXBufferObject>(TXBufferObject::create(TXRendererDefs::kVertexBuffer,
        TXRendererDefs::kStaticDraw, bytes, TXBufferObject::kClientMemory, 1));
}

// With all six orders, every segment is freed both before and after its neighbours, so each left,
// right and double merge case runs and must end as the single block {0, 64}.
TEST(TXBufferObjectTest, FreedRangesMergeInAnyOrder)
{
    // 64 units as segments of 16, 16 and 32 units, freed in every order.
    const int orders[6][3] = {{1, 0, 2}, {0, 1, 2}, {2, 1, 0}, {0, 2, 1}, {1, 2, 0}, {2, 0, 1}};
    for (const auto& order : orders) {
        auto buffer = clientBuffer(64 * 32);
        ASSERT_NE(buffer, nullptr);
        // The first three segments come out in order at units 0, 16 and 32, which is bytes 0, 512
        // and 1024, and together they fill all 64 units.
        TXBufferObjectSegment* segments[3] = {buffer->allocSegment(16, 32),
            buffer->allocSegment(16, 32), buffer->allocSegment(32, 32)};
        EXPECT_EQ(segments[0]->getOffset(), 0);
        EXPECT_EQ(segments[1]->getOffset(), 16 * 32);
        EXPECT_EQ(segments[2]->getOffset(), 32 * 32);
        EXPECT_EQ(buffer->getFreeUnits(), 0u);
        for (int i : order)
            delete segments[i];
        EXPECT_EQ(freeBlocks(*buffer), (std::vector<std::pair<uint32_t, uint32_t>> {{0, 64}}))
            << order[0] << order[1] << order[2];
        EXPECT_EQ(buffer->getSegmentCount(), 0);
    }
}

TEST(TXBufferObjectTest, SegmentsComeFromTheLongestRange)
{
    auto buffer = clientBuffer(100 * 32);
    auto* a = buffer->allocSegment(1, 1); // one unit for one byte
    EXPECT_EQ(a->getSize(), 32);
    auto* b = buffer->allocSegment(10, 32);
    auto* c = buffer->allocSegment(5, 32);
    // The free ranges are now units 1 to 10 (length 10) and 16 to 99 (length 84).
    delete b; // free: units 1-10 and 16-99
    // The three units are taken from the start of the 84-unit range, which leaves units 19 to 99,
    // a length of 81.
    auto* d = buffer->allocSegment(3, 32);
    EXPECT_EQ(d->getOffset(), 16 * 32); // the longer range serves
    EXPECT_EQ(
        freeBlocks(*buffer), (std::vector<std::pair<uint32_t, uint32_t>> {{1, 10}, {19, 81}}));
    // In all 10 + 81 = 91 units are free, but no single range holds 82, so the request fails.
    EXPECT_EQ(buffer->allocSegment(82, 32), nullptr); // more than is free
    EXPECT_EQ(buffer->allocSegment(85, 32), nullptr);
    // A request for zero units is refused as well.
    EXPECT_EQ(buffer->allocSegment(0, 32), nullptr);
    delete a;
    delete c;
    delete d;
    // Once a, c and d are freed, the gaps at unit 0 and at units 11 to 15 join their neighbours
    // again.
    EXPECT_EQ(freeBlocks(*buffer), (std::vector<std::pair<uint32_t, uint32_t>> {{0, 100}}));
}

TEST(TXBufferObjectTest, ClientMemoryCopiesAndLocks)
{
    auto buffer = clientBuffer(64);
    EXPECT_EQ(buffer->getSizeInBytes(), 64u);
    // The 16 bytes requested round up to one 32-byte unit, so the segment covers bytes 0 to 31 of
    // the 64.
    auto* segment = buffer->allocSegment(4, 4);
    uint32_t values[100] = {1, 2, 3, 4};
    values[8] = 0xABCDEF; // past the segment's 32 bytes
    // Of the 400 bytes offered, only what fits in the segment is written, so values[8] at byte 32
    // never reaches the buffer.
    EXPECT_EQ(segment->copyData(values, 100), 1); // cut to the segment
    EXPECT_EQ(std::memcmp(buffer->getClientMemory() + segment->getOffset(), values, 16), 0);
    EXPECT_EQ(buffer->getClientMemory()[32], 0); // the next segment's bytes are untouched
    // The staged pointer covers bytes 4 to 7 of the segment, and its write shows up in client
    // memory only after unlockSegment.
    auto* staged = static_cast<uint8_t*>(buffer->lockSegment(segment->getOffset() + 4, 4));
    ASSERT_NE(staged, nullptr);
    staged[0] = 9;
    buffer->unlockSegment();
    EXPECT_EQ(buffer->getClientMemory()[segment->getOffset() + 4], 9);
    // Offset 60 plus 8 bytes reaches 68, which is past the 64-byte buffer.
    EXPECT_EQ(buffer->lockSegment(60, 8), nullptr); // past the end
    delete segment;
}

TEST(TXBufferAllocatorTest, NewBuffersTakeTheLargerOfRequestAndDefault)
{
    // Sets 256 as the default buffer size for every segment kind.
    TXBufferAllocator::init(256, 256, 256, TXBufferObject::kClientMemory, 1);
    TXBufferAllocator* allocator = TXBufferAllocator::getInstance();
    // Dynamic segments live in client memory with this set-up.
    TXBufferObjectSegment* small
        = allocator->getBufferObjectSegment(TXBufferAllocator::kDynamicVertexSegments, 1, 1);
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(small->getBufferObject()->getSizeInBytes(), 256u);
    TXBufferObjectSegment* big
        = allocator->getBufferObjectSegment(TXBufferAllocator::kDynamicVertexSegments, 36, 20);
    ASSERT_NE(big, nullptr);
    // The request is 36 × 20 = 720 bytes, which rounds up to 736 (23 units of 32). The 224 bytes
    // left in the first buffer are too few, so a second buffer is made.
    EXPECT_EQ(big->getBufferObject()->getSizeInBytes(), 736u); // 720 rounded up to 32
    EXPECT_EQ(allocator->getBuffers(TXBufferAllocator::kDynamicVertexSegments).getCount(), 2u);
    // GL buffers need a renderer: without one the request is refused.
    EXPECT_EQ(allocator->getBufferObjectSegment(TXBufferAllocator::kIndexSegments, 2, 3), nullptr);
    delete small;
    delete big;
    TXBufferAllocator::shutdown();
}

} // namespace
