/*
 * Checks the text and format kind that Utils::moneyNumberText gives for a table of amounts and
 * styles, and checks that FormatText fills formats only from its own argument list and stops at
 * the buffer's end.
 */
#include "flow/Utils.h"
#include "flow/TextFormat.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Narrows each UTF-16 unit to one char up to the terminating zero, which is enough for the ASCII
// texts compared here.
std::string Ascii(const char16_t* text)
{
    std::string out;
    for (; *text != 0; ++text)
        out += char(*text);
    return out;
}

} // namespace

TEST(Utils, MoneyNumberTextInBothStyles)
{
    struct Case {
        int amount;
        bool thousands;
        const char* text;
        uint32_t format;
    };
    // Each case gives an amount, the thousands flag, the expected text and the format kind
    // returned; 10150 without the flag gives "10.1" as kMoneyThousands.
    const Case cases[] = {
        {9999, false, "9999", Utils::kMoneyPlain},
        {10050, false, "10", Utils::kMoneyThousands},
        {10150, false, "10.1", Utils::kMoneyThousands},
        {-12345, false, "-12.3", Utils::kMoneyThousands},
        {250, true, "0", Utils::kMoneyPlain},
        {1500, true, "1500", Utils::kMoneyGrouped},
        {250000, true, "250", Utils::kMoneyThousands},
        {1250000, true, "1.25", Utils::kMoneyMillions},
        {1005000, true, "1", Utils::kMoneyMillions},
        {-1500, true, "-1500", Utils::kMoneyGrouped},
    };
    for (const Case& c : cases) {
        char text[32];
        EXPECT_EQ(Utils::moneyNumberText(c.amount, c.thousands, true, text), c.format) << c.amount;
        EXPECT_STREQ(text, c.text) << c.amount;
    }
    char text[32];
    // With the third argument false, a small amount reports kMoneyPlainBare, and its text is left
    // unchecked.
    EXPECT_EQ(Utils::moneyNumberText(5, false, false, text), Utils::kMoneyPlainBare);
}

TEST(TextFormat, FormatsFromDataNeverReachPrintf)
{
    char16_t out[64];
    FormatText(out, 64, u"%s builds %d houses on %s.", {u"Gull", 3, u"Quay"});
    EXPECT_EQ(Ascii(out), "Gull builds 3 houses on Quay.");
    // Conversions beyond the arguments print nothing; unknown ones stay text.
    FormatText(out, 64, u"%s %s %n %x %% %ls", {u"a"});
    EXPECT_EQ(Ascii(out), "a  %n %x % ");
    // A text of a number and a number as text.
    FormatText(out, 64, u"%d/%s", {u"x", 5});
    EXPECT_EQ(Ascii(out), "x/5");
    // The buffer's end is kept.
    FormatText(out, 4, u"%s", {u"abcdef"});
    EXPECT_EQ(Ascii(out), "abc");
}
