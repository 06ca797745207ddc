/*
 * Tests LogFilterGroupLevels, which maps group names to log levels. Names match without regard to
 * case and keep the spelling they were first added with. A null or empty name sets the default
 * level instead of adding a group. Names are copied into allocator blocks that hold a 4-byte count
 * followed by the characters. A failed allocation leaves the filter unchanged.
 */
#include "core/trace/TraceTestSupport.h"

#include "core/trace/LogFilterGroupLevels.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace {

using namespace Qorv::Trace;
using TraceTest::RecordingAllocator;

TEST(LogFilterGroupLevels, NamesMatchWithoutCaseAndKeepTheirFirstSpelling)
{
    struct Step {
        const char* mpGroup;
        int mLevel;
        size_t mExpectedCount;
        int mExpectedDefault;
    };
    // Adding a name again in another case updates its level but not the count, so gameapplication
    // sets level 3 and the count stays 1; the empty and null names only change the default, to 7
    // and then 8.
    const Step steps[] = {
        {"GameApplication", 1, 1, 0},
        {"gameapplication", 3, 1, 0},
        {"", 7, 1, 7},
        {nullptr, 8, 1, 8},
        {"Audio", 2, 2, 8},
        {"ZZ", 4, 3, 8},
        {"board", 5, 4, 8},
        {"BOARD", 6, 4, 8},
    };
    LogFilterGroupLevels filter;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.mpGroup ? step.mpGroup : "(null)");
        EXPECT_TRUE(filter.AddGroupLevel(step.mpGroup, step.mLevel));
        EXPECT_EQ(filter.GetGroupCount(), step.mExpectedCount);
        EXPECT_EQ(filter.GetDefaultLevel(), step.mExpectedDefault);
    }
    struct Lookup {
        const char* mpGroup;
        const char* mpStored; // null: not there
        int mLevel;
    };
    // Lookups return the stored spelling, so Board finds board with the level 6 set through BOARD;
    // a prefix such as Game does not match.
    const Lookup lookups[] = {
        {"GAMEAPPLICATION", "GameApplication", 3},
        {"audio", "Audio", 2},
        {"zz", "ZZ", 4},
        {"Board", "board", 6},
        {"Game", nullptr, 0},
        {"", nullptr, 0},
    };
    for (const Lookup& lookup : lookups) {
        SCOPED_TRACE(lookup.mpGroup);
        int level = -1;
        const char* stored = filter.FindGroup(lookup.mpGroup, &level);
        if (!lookup.mpStored) {
            EXPECT_EQ(stored, nullptr);
            continue;
        }
        ASSERT_NE(stored, nullptr);
        EXPECT_STREQ(stored, lookup.mpStored);
        EXPECT_EQ(level, lookup.mLevel);
    }
}

TEST(LogFilterGroupLevels, CopiesNamesIntoCountedBlocksAndFreesThem)
{
    RecordingAllocator allocator;
    {
        LogFilterGroupLevels filter(&allocator);
        const char name[] = "Network";
        ASSERT_TRUE(filter.AddGroupLevel(name, 9));
        const RecordingAllocator::Call& block = allocator.mAllocs.back();
        // Network has 7 characters, so the block is 7 + 5 = 12 bytes, and the count stored in
        // front is 8, which includes the terminator.
        EXPECT_EQ(block.mSize, std::strlen(name) + 5);
        EXPECT_EQ(block.mName, "(none)");
        uint32_t count = 0;
        std::memcpy(&count, block.mpBlock, 4);
        EXPECT_EQ(count, std::strlen(name) + 1);
        const char* stored = filter.FindGroup("network", nullptr);
        EXPECT_EQ(stored, static_cast<const char*>(block.mpBlock) + 4);
        EXPECT_NE(stored, name) << "a copy";
        for (int i = 0; i < 40; ++i) // past the first array's capacity
            ASSERT_TRUE(filter.AddGroupLevel(("g" + std::to_string(i)).c_str(), i));
        int level = -1;
        EXPECT_STREQ(filter.FindGroup("G17", &level), "g17");
        EXPECT_EQ(level, 17);
    }
    // Leaving the scope must free every name block and the grown arrays, so no allocation is left
    // live.
    EXPECT_EQ(allocator.mnLive, 0);
}

TEST(LogFilterGroupLevels, NoMemoryChangesNothing)
{
    RecordingAllocator allocator;
    LogFilterGroupLevels filter(&allocator);
    ASSERT_TRUE(filter.AddGroupLevel("Kept", 1));
    allocator.mbRefuse = true;
    // While the allocator refuses, adding a new name fails, and neither the count nor any lookup
    // changes.
    EXPECT_FALSE(filter.AddGroupLevel("Refused", 2));
    EXPECT_EQ(filter.GetGroupCount(), 1u);
    EXPECT_EQ(filter.FindGroup("Refused", nullptr), nullptr);
    EXPECT_TRUE(filter.AddGroupLevel("KEPT", 4)) << "changing a level needs no memory";
    int level = 0;
    filter.FindGroup("kept", &level);
    EXPECT_EQ(level, 4);
    allocator.mbRefuse = false;
}

} // namespace
