/*
 * Checks that ICoreAllocator's AllocDebug forms pass the name, the flags and, in the longer form,
 * the alignment and offset on to the matching virtual Alloc overload. A recording subclass stores
 * each argument it receives and backs every block with malloc. Each case gets a fresh instance, so
 * nothing recorded by an earlier case can satisfy a later check.
 */
#include "core/allocator/ICoreAllocator.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

using Qorv::Allocator::ICoreAllocator;

// Records the last call so the debug forms can be checked against it.
class RecordingAllocator : public ICoreAllocator {
public:
    const char* lastName = "unset";
    // Flags start at 99 so that a forwarded 0 can be told apart from no call at all. Alignment and
    // offset start at 0, which the unaligned cases expect to find untouched.
    unsigned lastAlignment = 0, lastOffset = 0, lastFlags = 99;

    void* Alloc(size_t size, const char* name, unsigned flags) override
    {
        lastName = name;
        lastFlags = flags;
        return std::malloc(size);
    }
    void* Alloc(size_t size, const char* name, unsigned flags, unsigned alignment,
                unsigned offset) override
    {
        lastAlignment = alignment;
        lastOffset = offset;
        // Forwarding to the three-argument overload records the name and flags on the aligned path
        // as well.
        return Alloc(size, name, flags);
    }
    void Free(void* block, size_t) override { std::free(block); }
};

TEST(ICoreAllocator, DebugFormsForwardNameFlagsAndAlignment)
{
    struct Case {
        const char* name;
        unsigned flags;
        bool aligned;
    };
    const Case cases[] = {{"QorvTrace/Tracer", 0, false}, {nullptr, 1, false}, {"x", 1, true}};
    for (const Case& c : cases) {
        RecordingAllocator a;
        void* p = c.aligned ? a.AllocDebug(32, {c.name}, c.flags, 64, 16)
                            : a.AllocDebug(32, {c.name}, c.flags);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(a.lastName, c.name);
        EXPECT_EQ(a.lastFlags, c.flags);
        EXPECT_EQ(a.lastAlignment, c.aligned ? 64u : 0u);
        EXPECT_EQ(a.lastOffset, c.aligned ? 16u : 0u);
        a.Free(p, 32);
    }
}

} // namespace
