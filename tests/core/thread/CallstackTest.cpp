#include "core/thread/Callstack.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using namespace Qorv::Thread;

struct Capture {
    void* frames[16] = {};
    size_t count = 0;
    size_t max = 16;
    void* ip = nullptr;
};

__attribute__((noinline)) void Leaf(Capture& c)
{
    GetInstructionPointer(c.ip);
    c.count = GetCallstack(c.frames, c.max);
    asm volatile("" ::: "memory"); // keep the calls out of tail position
}

__attribute__((noinline)) void Nest(Capture& c, int depth)
{
    if (depth == 0)
        Leaf(c);
    else
        Nest(c, depth - 1);
    asm volatile("" ::: "memory");
}

TEST(Callstack, WalksTheFramePointerChain)
{
    Capture c;
    Nest(c, 4);
    // Leaf, five Nest frames and this test at least.
    ASSERT_GE(c.count, 7u);
    for (size_t i = 0; i < c.count; ++i)
        EXPECT_NE(c.frames[i], nullptr);
    // The first entry returns into Leaf, close to where Leaf read its own address.
    auto distance = reinterpret_cast<intptr_t>(c.frames[0]) - reinterpret_cast<intptr_t>(c.ip);
    EXPECT_LT(distance < 0 ? -distance : distance, 256);
    // The recursive frames return to the same place in Nest.
    EXPECT_EQ(c.frames[2], c.frames[3]);
    EXPECT_EQ(c.frames[3], c.frames[4]);
}

TEST(Callstack, StopsAtTheLimit)
{
    for (size_t max : {size_t(0), size_t(1), size_t(3)}) {
        Capture c;
        c.max = max;
        Nest(c, 6);
        EXPECT_EQ(c.count, max);
    }
    EXPECT_EQ(GetCallstack(nullptr, 4), 0u);
}

TEST(Callstack, ContextStartsTheWalk)
{
    void* frames[8] = {};
    int marker = 0;
    CallstackContext context {__builtin_frame_address(0), &marker};
    size_t count = GetCallstack(frames, 8, &context);
    ASSERT_GE(count, 1u);
    EXPECT_EQ(frames[0], &marker);
    CallstackContext broken {reinterpret_cast<void*>(uintptr_t(0x1001)), &marker}; // odd frame
    EXPECT_EQ(GetCallstack(frames, 8, &broken), 1u);
}

} // namespace
