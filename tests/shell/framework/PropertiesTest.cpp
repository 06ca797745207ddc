/*
 * Checks that Properties treats keys case-insensitively and stores them in lower case. Values are
 * text, and typed getters read that text as an int, a bool or a pointer. The integer and pointer
 * setters write text that reads back to the same value.
 */
#include "shell/framework/main/Properties.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

using Qorv::Brisel::Properties;

TEST(Properties, KeysAreCaseInsensitiveAndStoredLowerCased)
{
    Properties set;
    set.AddProperty("Sys.Language", "fr");
    EXPECT_STREQ(set.GetProperty("SYS.LANGUAGE"), "fr");
    EXPECT_TRUE(set.HasProperty("sys.language"));
    ASSERT_EQ(set.GetPropertyMap().size(), 1u);
    EXPECT_EQ(std::string(set.GetPropertyMap().begin()->first.c_str()), "sys.language");
    // Removal ignores case too. An absent key gives null from GetProperty but an empty string from
    // GetPropertyAsString.
    set.RemoveProperty("SYS.language");
    EXPECT_FALSE(set.HasProperty("sys.language"));
    EXPECT_EQ(set.GetProperty("sys.language"), nullptr);
    EXPECT_STREQ(set.GetPropertyAsString("sys.language"), "");
}

TEST(Properties, AddPropertyReplacesAndAddPropertiesOnlyFillsGaps)
{
    Properties set;
    set.AddProperty("a", "1");
    // "A" replaces the value stored under "a". AddProperties only adds keys that are missing, so
    // "a" keeps "2".
    set.AddProperty("A", "2");
    EXPECT_STREQ(set.GetProperty("a"), "2");

    Properties other;
    other.AddProperty("a", "other");
    other.AddProperty("b", "new");
    set.AddProperties(other);
    EXPECT_STREQ(set.GetProperty("a"), "2");
    EXPECT_STREQ(set.GetProperty("b"), "new");
}

TEST(Properties, TypedReadsFollowTheirEncodings)
{
    struct Case {
        const char* text; // null: the key is absent
        int asInt;
        bool asBool;
    };
    // The int read takes leading digits and a sign ("12abc" gives 12) and gives 0 for anything
    // else. The bool read trims white space and accepts yes, on and true in any case, or any
    // nonzero number. "0", "no", "abc12", empty text and an absent key all read as false.
    const Case cases[] = {
        {" Yes\t", 0, true},
        {"ON", 0, true},
        {"true", 0, true},
        {"1", 1, true},
        {"-2", -2, true},
        {"12abc", 12, true},
        {"no", 0, false},
        {"0", 0, false},
        {"abc12", 0, false},
        {"", 0, false},
        {nullptr, 0, false},
    };
    for (const Case& c : cases) {
        Properties set;
        if (c.text)
            set.AddProperty("key", c.text);
        const std::string label = c.text ? c.text : "(absent)";
        EXPECT_EQ(set.GetPropertyAsInt("key"), c.asInt) << label;
        EXPECT_EQ(set.GetPropertyAsBool("key"), c.asBool) << label;
    }
}

TEST(Properties, IntegersAndPointersRoundTripThroughText)
{
    Properties set;
    // Written as -2147483647 - 1 because the literal 2147483648 does not fit in an int.
    set.AddProperty("count", -2147483647 - 1);
    EXPECT_STREQ(set.GetProperty("count"), "-2147483648");
    EXPECT_EQ(set.GetPropertyAsInt("count"), -2147483647 - 1);

    // An address above 4 GiB keeps its high bits.
    void* high = reinterpret_cast<void*>(uintptr_t(0x7FFE12345678ull));
    set.AddProperty("pointer", high);
    EXPECT_EQ(set.GetPropertyAsPointer("pointer"), high);
    int local = 0;
    // Storing again under the same key replaces the old pointer.
    set.AddProperty("pointer", static_cast<void*>(&local));
    EXPECT_EQ(set.GetPropertyAsPointer("pointer"), &local);
    set.AddProperty("text", "not a number");
    // Text that is not a number, or a missing key, reads as a null pointer.
    EXPECT_EQ(set.GetPropertyAsPointer("text"), nullptr);
    EXPECT_EQ(set.GetPropertyAsPointer("absent"), nullptr);
}

} // namespace
