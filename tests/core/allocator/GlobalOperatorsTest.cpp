/*
 * Checks that the global operator new and delete forms send each block back to the heap it came
 * from. Named and aligned named forms allocate from the shared general heap. Plain, nothrow and
 * over-aligned new, and std::malloc, do not. Ownership is tested with the shared heap's
 * ValidateAddress, and each free the shared heap handles shows up as a rise of one in the
 * inspector's operation count. An object initialized at priority 300 makes a named allocation
 * before ordinary static initializers run. Further tests cover null deletes, failed allocations,
 * the aligned address rule, the default ICoreAllocator, the owning CoreAllocatorGeneral adapter
 * and, under AddressSanitizer, the leak check.
 */
#include "core/allocator/GlobalOperators.h"

#include "core/allocator/CoreAllocatorGeneral.h"
#include "core/allocator/GeneralAllocator.h"
#include "core/allocator/GeneralAllocatorInspector.h"
#include "core/allocator/SharedAllocator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <new>
#include <thread>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

// Not declared by <new> where the compiler leaves sized deallocation off.
void operator delete(void* p, size_t size) noexcept;

namespace {

using Qorv::Allocator::CoreAllocatorGeneral;
using Qorv::Allocator::GeneralAllocator;
using Qorv::Allocator::GeneralAllocatorInspector;
using Qorv::Allocator::gpQorvGeneralAllocator;
using Qorv::Allocator::ICoreAllocator;

// A named new that runs before the shared heap's own initializer (priority
// 500) must set the heap up itself.
void* gEarlyBlock = nullptr;
struct EarlyUser {
    // Runs during static initialization, before the shared heap's own initializer; the block stays
    // in gEarlyBlock until the first test frees it.
    EarlyUser() { gEarlyBlock = new ("early", 0, 0, __FILE__, __LINE__) char[64]; }
};
// The low priority number orders this object ahead of both the priority-500 heap initializer and
// every default-priority initializer.
__attribute__((init_priority(300))) EarlyUser gEarlyUser;

// Recorded by an initializer of default priority, before main.
const bool kHeapLiveBeforeOrdinaryInitializers = gpQorvGeneralAllocator != nullptr;

// A non-null result from ValidateAddress is taken to mean the address is a block of the shared
// heap.
bool OwnedBySharedHeap(const void* p)
{
    return gpQorvGeneralAllocator->ValidateAddress(p, -1) != nullptr;
}

// Tests compare two readings of this count and never its absolute value, so allocations made
// before the test do not matter.
uint64_t SharedHeapOperations()
{
    return GeneralAllocatorInspector(*gpQorvGeneralAllocator).OperationCount();
}

TEST(SharedAllocator, ExistsBeforeOrdinaryStaticInitializers)
{
    EXPECT_TRUE(kHeapLiveBeforeOrdinaryInitializers);
    ASSERT_NE(gEarlyBlock, nullptr);
    EXPECT_TRUE(OwnedBySharedHeap(gEarlyBlock));
    GeneralAllocatorInspector inspect(*gpQorvGeneralAllocator);
    // The early allocation must already have created at least one core; each core grows by 16 *
    // 1024 * 1024 = 16777216 bytes.
    EXPECT_GE(inspect.CoreCount(), 1u);
    EXPECT_EQ(inspect.CoreIncrement(), 16u * 1024 * 1024);
    GeneralAllocator* before = gpQorvGeneralAllocator;
    // Calling the initializer again once the heap exists returns 1 and must leave the global
    // pointer unchanged.
    EXPECT_EQ(Qorv::Allocator::InitSharedAllocator(), 1);
    EXPECT_EQ(gpQorvGeneralAllocator, before);
    // A block from the named new[] is released through the ordinary delete[].
    delete[] static_cast<char*>(gEarlyBlock);
}

// Counts live instances so the test can confirm that new[] and delete[] ran every constructor and
// destructor.
struct Tracked {
    static int sLive;
    int value = 7;
    Tracked() { ++sLive; }
    ~Tracked() { --sLive; }
};
int Tracked::sLive = 0;

// The 64-byte alignment exceeds what plain new guarantees, so new here selects the aligned
// operator new.
struct alignas(64) OverAligned {
    char bytes[64];
};

// Each case allocates one way, checks which heap owns the block, and frees it
// the usual way; the shared heap counts one operation for each of its frees.
TEST(GlobalOperators, DeleteReturnsEachBlockToItsHeap)
{
    // Captureless lambdas convert to these function pointers; shared states both the expected
    // owner and whether the release should cost the shared heap one operation.
    struct Case {
        const char* name;
        void* (*allocate)();
        void (*release)(void*);
        bool shared;
    };
    const Case cases[] = {
        {"plain new", [] { return static_cast<void*>(new int(1)); },
            [](void* p) { delete static_cast<int*>(p); }, false},
        {"plain new[]", [] { return static_cast<void*>(new Tracked[3]); },
            [](void* p) { delete[] static_cast<Tracked*>(p); }, false},
        {"nothrow new", [] { return static_cast<void*>(new (std::nothrow) int(2)); },
            [](void* p) { delete static_cast<int*>(p); }, false},
        {"over-aligned new", [] { return static_cast<void*>(new OverAligned); },
            [](void* p) { delete static_cast<OverAligned*>(p); }, false},
        {"named new", [] { return static_cast<void*>(new ("n", 0, 0, __FILE__, __LINE__) int(3)); },
            [](void* p) { delete static_cast<int*>(p); }, true},
        {"named new, high",
            [] { return static_cast<void*>(new ("n", 1, 0, __FILE__, __LINE__) int); },
            [](void* p) { delete static_cast<int*>(p); }, true},
        {"named new[] with destructors",
            [] { return static_cast<void*>(new ("n", 0, 0, __FILE__, __LINE__) Tracked[5]); },
            [](void* p) { delete[] static_cast<Tracked*>(p); }, true},
        {"aligned named new[]",
            [] {
                // Alignment 128 with offset 0, ahead of the usual name, flags, file and line
                // arguments.
                return static_cast<void*>(new (128, 0, "a", 0, 0, __FILE__, __LINE__) char[100]);
            },
            [](void* p) { delete[] static_cast<char*>(p); }, true},
        {"sized delete", [] { return static_cast<void*>(new ("n", 0, 0, __FILE__, __LINE__) int); },
            [](void* p) { ::operator delete(p, sizeof(int)); }, true},
        {"named delete", [] { return static_cast<void*>(new ("n", 0, 0, __FILE__, __LINE__) int); },
            [](void* p) { ::operator delete(p, "n", 0, 0, __FILE__, __LINE__); }, true},
        {"std::malloc", [] { return std::malloc(24); }, [](void* p) { ::operator delete(p); },
            false},
    };
    for (const Case& c : cases) {
        void* p = c.allocate();
        ASSERT_NE(p, nullptr) << c.name;
        EXPECT_EQ(OwnedBySharedHeap(p), c.shared) << c.name;
        // Read after the ownership check, so only the release itself is counted.
        uint64_t before = SharedHeapOperations();
        c.release(p);
        // Non-shared blocks must leave the count unchanged; for instance the std::malloc block
        // goes through ::operator delete and must still cost the shared heap nothing.
        EXPECT_EQ(SharedHeapOperations() - before, c.shared ? 1u : 0u) << c.name;
    }
    EXPECT_EQ(Tracked::sLive, 0);
    // An empty string from Check means the heap found nothing wrong after all the cases.
    EXPECT_EQ(GeneralAllocatorInspector(*gpQorvGeneralAllocator).Check(), "");
}

TEST(GlobalOperators, NullDeletesDoNothing)
{
    uint64_t before = SharedHeapOperations();
    delete static_cast<int*>(nullptr);
    delete[] static_cast<int*>(nullptr);
    ::operator delete(nullptr, sizeof(int));
    ::operator delete(nullptr, "n", 0, 0, __FILE__, __LINE__);
    // None of the four null deletes may reach the shared heap.
    EXPECT_EQ(SharedHeapOperations(), before);
}

TEST(GlobalOperators, FailedAllocationsReturnNull)
{
    // Sizes beyond the shared heap; the named forms are noexcept, so the
    // compiler tests their result instead of constructing into null.
    size_t huge = SIZE_MAX / 2;
    // One byte more than the largest request the general heap accepts.
    EXPECT_EQ(new ("n", 0, 0, __FILE__, __LINE__) char[GeneralAllocator::kMaxRequest + 1], nullptr);
    // Alignment 64 with a size no heap can satisfy.
    EXPECT_EQ((new (64, 0, "n", 0, 0, __FILE__, __LINE__) char[huge]), nullptr);
}

TEST(GlobalOperators, AlignedNamedNewMeetsTheAddressRule)
{
    struct Case {
        // The test checks that p + d is a multiple of a; these can differ from the requested
        // values, e.g. alignment 4 with offset 16 expects p + 16 to be a multiple of 16.
        size_t alignment, offset, a, d;
    };
    const Case cases[] = {{64, 0, 64, 0}, {4, 16, 16, 16}, {256, 8, 256, 16}, {4096, 32, 4096, 32}};
    for (const Case& c : cases) {
        char* p = new (c.alignment, c.offset, "a", 0, 0, __FILE__, __LINE__) char[300];
        ASSERT_NE(p, nullptr);
        EXPECT_EQ((reinterpret_cast<uintptr_t>(p) + c.d) % c.a, 0u) << c.alignment;
        delete[] p;
    }
}

TEST(DefaultAllocator, OneInstanceOverTheSharedHeap)
{
    ICoreAllocator* a = ICoreAllocator::GetDefaultAllocator();
    // Repeated calls return the same instance.
    EXPECT_EQ(ICoreAllocator::GetDefaultAllocator(), a);
    // Concurrent first calls (already built here) see the same instance.
    std::vector<ICoreAllocator*> seen(4);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i] { seen[i] = ICoreAllocator::GetDefaultAllocator(); });
    for (std::thread& t : threads)
        t.join();
    for (ICoreAllocator* s : seen)
        EXPECT_EQ(s, a);

    void* p = a->Alloc(100, "QorvTest/Block", 0);
    void* q = a->Alloc(100, nullptr, 1, 64, 16);
    void* r = a->AllocDebug(40, {nullptr}, 0);
    ASSERT_TRUE(p && q && r);
    EXPECT_TRUE(OwnedBySharedHeap(p) && OwnedBySharedHeap(q) && OwnedBySharedHeap(r));
    // Alignment 64 with offset 16 requires q + 16 to be a multiple of 64.
    EXPECT_EQ((reinterpret_cast<uintptr_t>(q) + 16) % 64, 0u);
    // The size given to Free does not matter.
    uint64_t before = SharedHeapOperations();
    a->Free(p, 1);
    // Each of the three frees costs exactly one operation, whatever size is passed.
    a->Free(q, 123456);
    a->Free(r);
    EXPECT_EQ(SharedHeapOperations() - before, 3u);
    EXPECT_EQ(GeneralAllocatorInspector(*gpQorvGeneralAllocator).Check(), "");
}

TEST(CoreAllocatorGeneral, OwningAdapterDestroysItsHeap)
{
    struct Destroyed {
        CoreAllocatorGeneral* adapter = nullptr;
        GeneralAllocator* heap = nullptr;
    } destroyed;
    // Stores the adapter and heap into the context, then deletes the heap in place of the adapter.
    auto record = [](CoreAllocatorGeneral* adapter, GeneralAllocator* heap, void* context) {
        *static_cast<Destroyed*>(context) = {adapter, heap};
        delete heap;
    };
    auto* heap = new GeneralAllocator;
    auto* adapter = new CoreAllocatorGeneral(heap, true, record, &destroyed);
    void* p = adapter->Alloc(64, "x", 0);
    EXPECT_EQ(heap->ValidateAddress(p), p);
    adapter->Free(p, 0);
    // Deleting an owning adapter must call the destroy function with itself and its heap.
    delete adapter;
    EXPECT_EQ(destroyed.adapter, adapter);
    EXPECT_EQ(destroyed.heap, heap);

    // Without a destroy function the heap goes back through the global delete
    // (AddressSanitizer reports a leak otherwise).
    CoreAllocatorGeneral owner(new GeneralAllocator, true);
    // The block is not freed one by one; it goes away with the heap the adapter deletes at the end
    // of the test.
    EXPECT_NE(owner.Alloc(32, "y", 0), nullptr);

    // A null heap means the shared heap, never owned.
    CoreAllocatorGeneral shared(nullptr, true);
    // The block must land in the shared heap, and the adapter must not delete that heap when it is
    // destroyed.
    void* s = shared.Alloc(32, "z", 0);
    EXPECT_TRUE(OwnedBySharedHeap(s));
    shared.Free(s);
}

#if defined(__SANITIZE_ADDRESS__)
// The leak check must search the shared heap's memory: a C-heap block that is
// referenced only from a general-heap block is not a leak.
struct Holder {
    void* blocks[16];
};
Holder* gHolder = nullptr;

// Kept out of line so the malloc pointers are less likely to linger in the test's own frame, where
// the leak check would find them anyway.
__attribute__((noinline)) void FillHolder()
{
    gHolder = new ("holder", 0, 0, __FILE__, __LINE__) Holder;
    for (void*& block : gHolder->blocks)
        block = std::malloc(1000);
}

TEST(GlobalOperators, CHeapBlocksHeldByTheSharedHeapAreNoLeaks)
{
    FillHolder();
    // A zero result means the check found no leaked blocks.
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0);
    for (void* block : gHolder->blocks)
        std::free(block);
    // The holder goes back through the ordinary delete, like the other named blocks.
    delete gHolder;
}
#endif

} // namespace
