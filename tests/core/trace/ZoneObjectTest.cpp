/*
 * Checks the allocation layout shared by the Tracer, TraceHelperTable and LogFormatterSimple
 * objects. Each is created through a given allocator, which stores a header ahead of the object.
 * The object then frees itself through that allocator when its last reference goes. Creators
 * lists, for each type, the debug name and object size it should allocate with, and a factory.
 * Each test runs every creator over a fresh RecordingAllocator.
 */
#include "core/trace/TraceTestSupport.h"

#include "core/trace/ITraceHelperTable.h"
#include "core/trace/LogFormatterSimple.h"
#include "core/trace/TraceHelperTable.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

namespace {

using namespace Qorv::Trace;
using TraceTest::RecordingAllocator;

struct Creator {
    const char* mpName; // the debug name the object is allocated with
    size_t mSize;
    std::function<IRefCounted*(Qorv::Allocator::ICoreAllocator*)> mCreate;
};

std::vector<Creator> Creators()
{
    return {
        {"QorvTrace/Tracer", sizeof(Tracer),
            [](Qorv::Allocator::ICoreAllocator* a) -> IRefCounted* {
                return CreateDefaultTracer(a);
            }},
        {"QorvTrace/TraceHelperTable", sizeof(TraceHelperTable),
            [](Qorv::Allocator::ICoreAllocator* a) -> IRefCounted* {
                return CreateDefaultTraceHelperTable(a);
            }},
        {"QorvTrace/LogFormatterSimple", sizeof(LogFormatterSimple),
            [](Qorv::Allocator::ICoreAllocator* a) -> IRefCounted* {
                // The formatter on the stack makes no allocation, so the clone's block is the only
                // allocation recorded.
                LogFormatterSimple original("Name", a);
                return original.Clone();
            }},
    };
}

TEST(ZoneObject, HeaderHoldsTheAllocatorAndReleaseFreesThroughIt)
{
    for (const Creator& creator : Creators()) {
        SCOPED_TRACE(creator.mpName);
        RecordingAllocator allocator;
        IRefCounted* object = creator.mCreate(&allocator);
        ASSERT_NE(object, nullptr);
        ASSERT_EQ(allocator.mAllocs.size(), 1u);
        const RecordingAllocator::Call& call = allocator.mAllocs[0];
        // One allocation covers the header and the object together, with the object placed
        // kHeaderSize bytes into the block.
        EXPECT_EQ(call.mSize, creator.mSize + ZoneObject::kHeaderSize);
        EXPECT_EQ(call.mName, creator.mpName);
        EXPECT_EQ(call.mOffset, ZoneObject::kHeaderSize);
        auto* block = static_cast<char*>(call.mpBlock);
        // The first bytes of the block hold the allocator that the object later frees through.
        EXPECT_EQ(*reinterpret_cast<Qorv::Allocator::ICoreAllocator**>(block), &allocator);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block + ZoneObject::kHeaderSize) % 16, 0u);

        // Objects start with no references, so the first AddRef returns 1.
        EXPECT_EQ(object->AddRef(), 1);
        EXPECT_EQ(object->AddRef(), 2);
        EXPECT_EQ(object->Release(), 1);
        EXPECT_EQ(allocator.mnLive, 1) << "alive while referenced";
        EXPECT_EQ(object->Release(), 0);
        EXPECT_EQ(allocator.mnLive, 0);
        ASSERT_FALSE(allocator.mFrees.empty());
        // Frees the start of the allocation, which lies kHeaderSize bytes before the object.
        EXPECT_EQ(allocator.mFrees.back().mpBlock, block) << "the block, not the object";
    }
}

TEST(ZoneObject, FailedAllocationGivesNullWithoutConstructing)
{
    for (const Creator& creator : Creators()) {
        SCOPED_TRACE(creator.mpName);
        RecordingAllocator allocator;
        allocator.mbRefuse = true;
        // A refused allocation yields null and leaves no block live.
        EXPECT_EQ(creator.mCreate(&allocator), nullptr);
        EXPECT_EQ(allocator.mnLive, 0);
    }
}

TEST(ZoneObject, ObjectsAnswerTheirInterfaceIdsOnly)
{
    RecordingAllocator allocator;
    Tracer* tracer = CreateDefaultTracer(&allocator);
    TraceHelperTable* table = CreateDefaultTraceHelperTable(&allocator);
    auto* formatter = new (&allocator, "Test") LogFormatterSimple("F", &allocator);
    ASSERT_TRUE(tracer && table && formatter);
    struct Case {
        IRefCounted* mpObject;
        InterfaceId mId;
        bool mbAnswered;
    };
    // Each object answers only the ids marked true here and returns null for the others, including
    // the server id on the tracer.
    const Case cases[] = {
        {tracer, 0xee3f516e, true},
        {tracer, 0x6c7ca8e4, true},
        {tracer, kServerInterfaceId, false},
        {tracer, 0x6e8d0051, false},
        {table, 0xee3f516e, true},
        {table, 0x6e8d0051, true},
        {table, 0x6c7ca8e4, false},
        {formatter, 0xee3f516e, true},
        {formatter, 0x6e9f4237, true},
        {formatter, 0x0e9f1ff0, true},
        {formatter, 0x2e9e25fe, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.mId);
        void* answer = c.mpObject->AsInterface(c.mId);
        EXPECT_EQ(answer != nullptr, c.mbAnswered);
    }
    // For its own interface id, the tracer answers a pointer converted to ITracer.
    EXPECT_EQ(tracer->AsInterface(ITracer::kInterfaceId), static_cast<ITracer*>(tracer));
    // Each object still has no references, so AddRef then Release frees it; the zero live count
    // below confirms that all three were freed.
    tracer->AddRef();
    tracer->Release();
    table->AddRef();
    table->Release();
    formatter->AddRef();
    formatter->Release();
    EXPECT_EQ(allocator.mnLive, 0);
}

} // namespace
