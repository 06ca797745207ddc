#include "core/random/UniformDraw.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

namespace {

using Qorv::StdC::UniformDraw;

// Yields scripted raw values and counts how many were taken.
struct ScriptedRaw {
    std::vector<uint32_t> values;
    size_t taken = 0;
    uint32_t operator()() { return values.at(taken++); }
};

struct DrawCase {
    uint32_t bound;
    std::vector<uint32_t> raw;
    uint32_t expected;
    size_t drawsTaken;
};

TEST(UniformDraw, RedrawsOnlyInTheIncompleteTopRun)
{
    // 2^32 mod 6 = 4: raw values 4294967292..4294967295 would favour 0..3.
    const DrawCase cases[] = {
        {6, {4294967295u, 4294967292u, 4294967291u}, 4294967291u % 6, 3},
        {6, {4294967292u, 12u}, 0, 2},
        {6, {4294967291u}, 5, 1},
        {6, {0u}, 0, 1},
        // 2^32 mod 7 = 4 as well: the last complete run ends at 4294967291.
        {7, {4294967292u, 4294967291u}, 4294967291u % 7, 2},
        // 2^32 - 1 leaves exactly one value, the top one, outside a full run.
        {0xFFFFFFFF, {0xFFFFFFFF, 0xFFFFFFFE}, 0xFFFFFFFE, 2},
        // 0x80000001 fits once (0..0x80000000); everything above is redrawn.
        {0x80000001, {0xFFFFFFFF, 0x80000001, 0x80000000}, 0x80000000, 3},
    };
    for (const DrawCase& c : cases) {
        ScriptedRaw raw {c.raw};
        EXPECT_EQ(UniformDraw(c.bound, raw), c.expected) << c.bound;
        EXPECT_EQ(raw.taken, c.drawsTaken) << c.bound;
    }
}

TEST(UniformDraw, PowersOfTwoNeverRedrawAndKeepTheTopBits)
{
    const DrawCase cases[] = {
        {0, {0xFFFFFFFF}, 0, 1},
        {1, {0xFFFFFFFF}, 0, 1},
        {2, {0xFFFFFFFF}, 1, 1},
        {2, {0x7FFFFFFF}, 0, 1},
        {8, {0xFFFFFFFF}, 7, 1},
        {8, {0xE0000000}, 7, 1},
        {8, {0xDFFFFFFF}, 6, 1},
        {0x80000000, {0xFFFFFFFF}, 0x7FFFFFFF, 1},
    };
    for (const DrawCase& c : cases) {
        ScriptedRaw raw {c.raw};
        EXPECT_EQ(UniformDraw(c.bound, raw), c.expected) << c.bound;
        EXPECT_EQ(raw.taken, c.drawsTaken) << c.bound;
    }
}

} // namespace
