/*
 * Tests the StackAllocator arena, which carves pieces out of blocks that each start with a
 * kHeader-byte header and rounds every piece to 8 bytes. Blocks come either from a caller buffer
 * or from a grow callback, and grown blocks go back through a free callback. BlockSource stands in
 * for both callbacks over malloc and records every request, block and free, so the tests can
 * assert exact request sizes, the newest-first order of frees and the context passed each time.
 * Cases cover first-block sizing, deferred setup, caller buffers, growth sizing, failing or short
 * blocks, oversized requests, Shutdown and re-Init, and the default callbacks.
 */
#include "core/allocator/StackAllocator.h"

#include "core/allocator/ICoreAllocator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <utility>
#include <vector>

namespace {

using Qorv::Allocator::StackAllocator;

// The header takes two pointers, so on a 64-bit build the first piece of a grown block sits at
// begin + 16.
constexpr size_t kHeader = 2 * sizeof(void*);

// Grow and free callbacks over malloc that record every call. The test's
// context pointer is the BlockSource itself.
struct BlockSource {
    struct Block {
        char* begin;
        size_t size;
    };
    // Every size passed to Grow, in call order, including calls that fail.
    std::vector<size_t> asked;
    std::vector<Block> grown;
    std::vector<void*> freed;
    std::vector<void*> contexts;
    bool failing = false;
    size_t extra = 0; // bytes added to every block, reported as actual size
    bool underReport = false; // report 8 bytes less than asked

    // On failure it reports an actual size of 0 and returns null; otherwise it mallocs size +
    // extra bytes and records that block.
    static void* Grow(size_t size, size_t* actualSize, void* context)
    {
        auto* self = static_cast<BlockSource*>(context);
        self->asked.push_back(size);
        self->contexts.push_back(context);
        if (self->failing) {
            *actualSize = 0;
            return nullptr;
        }
        const size_t actual = size + self->extra;
        auto* block = static_cast<char*>(std::malloc(actual));
        self->grown.push_back({block, actual});
        *actualSize = self->underReport ? size - 8 : actual;
        return block;
    }

    static void Free(void* block, void* context)
    {
        auto* self = static_cast<BlockSource*>(context);
        self->freed.push_back(block);
        self->contexts.push_back(context);
        std::free(block);
    }

    // True when the piece starts past some grown block's header and ends inside that block.
    bool InsideGrown(const char* piece, size_t size) const
    {
        return std::any_of(grown.begin(), grown.end(), [&](const Block& b) {
            return piece >= b.begin + kHeader && piece + size <= b.begin + b.size;
        });
    }
};

StackAllocator MakeArena(BlockSource& source, size_t firstBlock)
{
    // A null buffer makes the arena request its first block from the source.
    return StackAllocator(nullptr, firstBlock, BlockSource::Grow, BlockSource::Free, &source);
}

TEST(StackAllocator, FirstBlockSizeFromConstructorOrInit)
{
    struct Case {
        size_t size;
        size_t expectedRequest;
    };
    // A size of 0 selects the default block size, sizes below the minimum are raised to it, and
    // larger sizes are requested as given.
    const Case cases[] = {
        {0, StackAllocator::kDefaultBlockSize},
        {1, StackAllocator::kMinBlockSize},
        {StackAllocator::kMinBlockSize - 1, StackAllocator::kMinBlockSize},
        {StackAllocator::kMinBlockSize, StackAllocator::kMinBlockSize},
        {512, 512},
        {100000, 100000},
    };
    for (const Case& c : cases) {
        BlockSource viaConstructor, viaInit;
        StackAllocator a = MakeArena(viaConstructor, c.size);
        // kSizeDeferInit keeps the constructor from requesting a block, so the following Init
        // makes the single request.
        StackAllocator b(nullptr, StackAllocator::kSizeDeferInit);
        b.Init(nullptr, c.size, BlockSource::Grow, BlockSource::Free, &viaInit);
        for (const BlockSource* s : {&viaConstructor, &viaInit}) {
            ASSERT_EQ(s->asked, std::vector<size_t> {c.expectedRequest}) << c.size;
        }
    }
}

TEST(StackAllocator, DeferredArenaStaysEmptyUntilFirstPiece)
{
    // Both marker values must defer the first block until the first Allocate, which then requests
    // the default size.
    for (size_t marker : {StackAllocator::kSizeDeferInit, size_t {0xFFFFFFFF}}) {
        BlockSource source;
        StackAllocator arena = MakeArena(source, marker);
        EXPECT_TRUE(source.asked.empty());
        char* piece = static_cast<char*>(arena.Allocate(10));
        ASSERT_EQ(source.asked, std::vector<size_t> {StackAllocator::kDefaultBlockSize});
        EXPECT_EQ(piece, source.grown[0].begin + kHeader);
    }
}

TEST(StackAllocator, InitOnArenaWithBlockChangesNothing)
{
    BlockSource first, second;
    StackAllocator arena = MakeArena(first, 512);
    char* p1 = static_cast<char*>(arena.Allocate(8));
    // Init on an arena that already has a block is ignored; the next piece follows p1 and the
    // second source is never called.
    arena.Init(nullptr, 100, BlockSource::Grow, BlockSource::Free, &second);
    EXPECT_EQ(arena.Allocate(8), p1 + 8);
    arena.Shutdown();
    EXPECT_TRUE(second.asked.empty());
    EXPECT_TRUE(second.freed.empty());
    EXPECT_EQ(first.freed.size(), 1u);
}

TEST(StackAllocator, PiecesAreRoundedAndAlignedInCallerBuffer)
{
    alignas(16) char storage[600];
    const size_t sizes[] = {1, 8, 0, 9, 15, 16, 3};
    // Each piece is rounded up to 8 bytes: size 1 takes 8, size 0 takes nothing (so the size-9
    // piece shares offset 16), 9 and 15 take 16, and size 3 ends the run at 64.
    const size_t offsets[] = {0, 8, 16, 16, 32, 48, 64};
    // Shifts misalign the buffer; with shift 3, the start at storage + 19 rounds up to storage +
    // 24, so the first piece is buffer + 21.
    for (size_t shift : {0, 3, 8, 13}) {
        BlockSource source;
        char* buffer = storage + shift;
        StackAllocator arena(buffer, 512, BlockSource::Grow, BlockSource::Free, &source);
        const uintptr_t start = reinterpret_cast<uintptr_t>(buffer) + kHeader;
        char* first
            = buffer + (((start + 7) & ~uintptr_t {7}) - reinterpret_cast<uintptr_t>(buffer));
        for (size_t i = 0; i < std::size(sizes); ++i) {
            char* piece = static_cast<char*>(arena.Allocate(sizes[i]));
            EXPECT_EQ(piece, first + offsets[i]) << "shift " << shift << " piece " << i;
            EXPECT_EQ(reinterpret_cast<uintptr_t>(piece) % 8, 0u);
        }
        arena.Shutdown();
        EXPECT_TRUE(source.asked.empty());
        EXPECT_TRUE(source.freed.empty()) << "the caller's buffer is not freed";
    }
}

TEST(StackAllocator, BlockGrowth)
{
    struct Case {
        const char* name;
        size_t firstBlock;
        std::vector<size_t> pieces;
        std::vector<size_t> expectedRequests; // first block included
    };
    // On a 64-bit build this is 512 - 16 = 496 bytes.
    const size_t room = 512 - kHeader; // free bytes in a 512-byte first block
    const Case cases[] = {
        // A piece must leave 32 bytes free: 456 + 32 = 488 fits, then 8 + 32 = 40
        // fits exactly; the next byte does not.
        {"slack", 512, {room - 40, 8, 1}, {512, 8192}},
        {"small pieces share blocks", 512, {100, 100, 100, 200, 100}, {512, 8192}},
        // Requests are size + 4104, at least 8192.
        {"at default size", 512, {4088}, {512, 8192}},
        {"above default size", 512, {4096}, {512, 8200}},
        {"large piece", 512, {10000}, {512, 14104}},
        {"rounded before sizing", 512, {8193}, {512, 12304}},
        {"new block for each large piece", 512, {10000, 10000, 8}, {512, 14104, 14104}},
        {"tiny first block", 1, {1}, {StackAllocator::kMinBlockSize, 8192}},
    };
    // Sizing examples: 4088 + 4104 = 8192 exactly; 4096 + 4104 = 8200; 8193 rounds to 8200 before
    // adding, giving 12304; and after two 10000-byte pieces the 8-byte piece needs no new request.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BlockSource source;
        {
            StackAllocator arena = MakeArena(source, c.firstBlock);
            std::vector<std::pair<char*, size_t>> pieces;
            for (size_t i = 0; i < c.pieces.size(); ++i) {
                char* piece = static_cast<char*>(arena.Allocate(c.pieces[i]));
                ASSERT_NE(piece, nullptr);
                EXPECT_TRUE(source.InsideGrown(piece, c.pieces[i]));
                // Each piece gets its own fill byte, so any overlap would change another piece's
                // count.
                std::memset(piece, static_cast<int>(i + 1), c.pieces[i]);
                pieces.emplace_back(piece, c.pieces[i]);
            }
            EXPECT_EQ(source.asked, c.expectedRequests);
            for (size_t i = 0; i < pieces.size(); ++i) { // no piece overlaps another
                const auto& [piece, size] = pieces[i];
                EXPECT_EQ(std::count(piece, piece + size, static_cast<char>(i + 1)),
                    static_cast<long>(size))
                    << "piece " << i;
            }
        }
        std::vector<void*> grownNewestFirst;
        for (auto it = source.grown.rbegin(); it != source.grown.rend(); ++it) {
            grownNewestFirst.push_back(it->begin);
        }
        // Walking grown in reverse gives the only free order the test accepts.
        EXPECT_EQ(source.freed, grownNewestFirst) << "destructor frees every block, newest first";
        for (void* context : source.contexts) {
            EXPECT_EQ(context, &source);
        }
    }
}

TEST(StackAllocator, NewBlockStartsAtItsFirstPiece)
{
    BlockSource source;
    StackAllocator arena = MakeArena(source, 512);
    // A 100-byte block request is raised to 8192, and the next piece starts at that block's first
    // byte, not in the old block's leftover room.
    ASSERT_EQ(arena.AllocateNewBlock(100), 1);
    EXPECT_EQ(source.asked, (std::vector<size_t> {512, 8192}));
    EXPECT_EQ(arena.Allocate(8), source.grown[1].begin + kHeader);
}

TEST(StackAllocator, FailedGrowLeavesArenaUnchanged)
{
    BlockSource source;
    StackAllocator arena = MakeArena(source, 512);
    char* p1 = static_cast<char*>(arena.Allocate(8));
    source.failing = true;
    // 600 + 4104 falls below 8192, so both this call and AllocateNewBlock ask for 8192, and both
    // fail.
    EXPECT_EQ(arena.Allocate(600), nullptr);
    EXPECT_EQ(arena.AllocateNewBlock(8), 0);
    EXPECT_EQ(source.asked, (std::vector<size_t> {512, 8192, 8192}));
    source.failing = false;
    // The arena kept its first block, so pieces go on from p1 and only that one block is freed.
    EXPECT_EQ(arena.Allocate(8), p1 + 8) << "pieces go on in the old block";
    arena.Shutdown();
    EXPECT_EQ(source.freed.size(), 1u);
}

TEST(StackAllocator, FailedFirstBlockLeavesArenaEmpty)
{
    BlockSource source;
    source.failing = true;
    StackAllocator arena = MakeArena(source, 512);
    EXPECT_EQ(arena.Allocate(8), nullptr);
    source.failing = false;
    EXPECT_NE(arena.Allocate(8), nullptr);
    // After a failed first block, later requests use the growth size of 8192 rather than the
    // first-block size of 512.
    EXPECT_EQ(source.asked, (std::vector<size_t> {512, 8192, 8192}));
    arena.Shutdown();
    EXPECT_EQ(source.freed.size(), 1u);
}

TEST(StackAllocator, EnlargedBlockIsUsedToItsReportedEnd)
{
    BlockSource source;
    source.extra = 1000;
    StackAllocator arena = MakeArena(source, 512);
    // With extra = 1000 the reported block is 1512 bytes; this piece leaves exactly the 32 free
    // bytes required, so it fits without a second request.
    char* piece = static_cast<char*>(arena.Allocate(1512 - kHeader - 32));
    EXPECT_EQ(piece, source.grown[0].begin + kHeader);
    EXPECT_EQ(source.asked.size(), 1u);
    arena.Allocate(1);
    EXPECT_EQ(source.asked.size(), 2u);
}

TEST(StackAllocator, BlockReportedSmallerThanAskedIsGivenBack)
{
    BlockSource source;
    source.underReport = true;
    StackAllocator arena = MakeArena(source, 512);
    // Each short block is freed right away and the piece fails; one block comes from construction
    // and one from this call.
    EXPECT_EQ(arena.Allocate(8), nullptr);
    ASSERT_EQ(source.grown.size(), 2u);
    EXPECT_EQ(source.freed, (std::vector<void*> {source.grown[0].begin, source.grown[1].begin}));
}

TEST(StackAllocator, HugeRequestsFailWithoutAskingForMemory)
{
    BlockSource source;
    StackAllocator arena = MakeArena(source, 512);
    // Rounding these sizes up or adding the growth overhead would exceed SIZE_MAX, so they must
    // fail before any grow call.
    for (size_t size : {SIZE_MAX, SIZE_MAX - 3, SIZE_MAX - 40, SIZE_MAX / 2}) {
        EXPECT_EQ(arena.Allocate(size), nullptr) << size;
        EXPECT_EQ(arena.AllocateNewBlock(size), 0) << size;
    }
    EXPECT_EQ(source.asked.size(), 1u);
}

TEST(StackAllocator, ShutdownReturnsGrownBlocksAndArenaCanStartAgain)
{
    alignas(8) char buffer[64];
    BlockSource source;
    // The 64-byte buffer holds the 16-byte piece; the 100- and 9000-byte pieces each need a grown
    // block.
    StackAllocator arena(buffer, sizeof buffer, BlockSource::Grow, BlockSource::Free, &source);
    arena.Allocate(16);
    arena.Allocate(100);
    arena.Allocate(9000);
    ASSERT_EQ(source.grown.size(), 2u);
    arena.Shutdown();
    // Shutdown frees only grown blocks, newest first; the caller's buffer is left alone.
    EXPECT_EQ(source.freed, (std::vector<void*> {source.grown[1].begin, source.grown[0].begin}));
    arena.Shutdown(); // nothing left to free
    EXPECT_EQ(source.freed.size(), 2u);

    // After Shutdown the arena keeps its callbacks and grows a fresh block on demand.
    char* piece = static_cast<char*>(arena.Allocate(8));
    EXPECT_EQ(piece, source.grown[2].begin + kHeader) << "grows again from empty";
    arena.Shutdown();
    // Null callbacks here do not matter, because the buffer serves the one 8-byte piece.
    arena.Init(buffer, sizeof buffer, nullptr, nullptr, &source);
    EXPECT_EQ(arena.Allocate(8), buffer + kHeader) << "Init works after Shutdown";
    EXPECT_EQ(source.freed.size(), 3u);
}

TEST(StackAllocator, CallerBufferTooSmallForHeaderIsNotWritten)
{
    // One byte short of the minimum, so the arena must ignore the buffer and grow a minimum-size
    // block instead.
    char buffer[StackAllocator::kMinBlockSize - 1];
    std::memset(buffer, 0x5A, sizeof buffer);
    BlockSource source;
    StackAllocator arena(buffer, sizeof buffer, BlockSource::Grow, BlockSource::Free, &source);
    EXPECT_EQ(source.asked, std::vector<size_t> {StackAllocator::kMinBlockSize});
    EXPECT_TRUE(source.InsideGrown(static_cast<char*>(arena.Allocate(8)), 8));
    // Every byte still holds the fill value, so the header was never written.
    EXPECT_EQ(std::count(buffer, buffer + sizeof buffer, 0x5A), static_cast<long>(sizeof buffer));
}

TEST(StackAllocator, DefaultCallbacksUseTheDefaultAllocator)
{
    StackAllocator arena(nullptr, 0);
    for (size_t size : {100, 9000, 20000}) {
        auto* piece = static_cast<char*>(arena.Allocate(size));
        ASSERT_NE(piece, nullptr);
        // Writing each whole piece shows the memory is usable at every size.
        std::memset(piece, 0xA5, size);
    }
}

// A grow function given without a free function still gets its context.
void* GrowFromDefaultAllocator(size_t size, size_t*, void* context)
{
    // Counts calls through the context, then allocates from the default allocator.
    ++*static_cast<int*>(context);
    return Qorv::Allocator::ICoreAllocator::GetDefaultAllocator()->Alloc(size, "test", 0);
}

TEST(StackAllocator, GrowFunctionAloneReceivesTheContext)
{
    int calls = 0;
    StackAllocator arena(nullptr, 512, GrowFromDefaultAllocator, nullptr, &calls);
    arena.Allocate(9000);
    // One call for the 512-byte first block and one for the 9000-byte piece.
    EXPECT_EQ(calls, 2);
}

} // namespace
