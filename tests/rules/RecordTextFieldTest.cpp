#include "rules/RecordReader.h"
#include "rules/RecordWriter.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The two fixed text forms differ only when the text fills the field: a
// terminated field keeps its last byte for the zero, a padded one does not.
struct TextFieldCase {
    const char* text;
    bool terminated;
    std::string bytes; // the 4-byte field as written
    const char* readBack;
};

TEST(RecordTextFieldTest, WritesAndReadsBothForms)
{
    const TextFieldCase cases[] = {
        {"ab", true, std::string("ab\0\0", 4), "ab"},
        {"ab", false, std::string("ab\0\0", 4), "ab"},
        {"abcdef", true, std::string("abc\0", 4), "abc"},
        {"abcdef", false, "abcd", "abcd"},
        {"", true, std::string(4, '\0'), ""},
    };
    for (const TextFieldCase& c : cases) {
        unsigned char buf[4] = {0xEE, 0xEE, 0xEE, 0xEE};
        RecordWriter w(buf, sizeof(buf));
        c.terminated ? w.terminatedText(c.text, 4) : w.paddedText(c.text, 4);
        ASSERT_TRUE(w.ok()) << c.text;
        EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), 4), c.bytes) << c.text;
        RecordReader r(buf, sizeof(buf));
        EXPECT_EQ(c.terminated ? r.terminatedText(4) : r.paddedText(4), c.readBack) << c.text;
        EXPECT_EQ(r.remaining(), 0u);
    }
}

TEST(RecordTextFieldTest, TerminatedReadCutsAFieldWithoutZero)
{
    const char bytes[] = {'w', 'x', 'y', 'z'};
    RecordReader r(bytes, sizeof(bytes));
    EXPECT_EQ(r.terminatedText(4), "wxy");
    EXPECT_EQ(r.pos(), 4u);
}

TEST(RecordTextFieldTest, FieldThatDoesNotFitFailsWithoutWriting)
{
    unsigned char buf[3] = {7, 7, 7};
    RecordWriter w(buf, sizeof(buf));
    w.terminatedText("a", 4);
    EXPECT_TRUE(w.failed());
    EXPECT_EQ(w.pos(), 0u);
    EXPECT_EQ(buf[0], 7);
    RecordReader r(buf, sizeof(buf));
    EXPECT_EQ(r.paddedText(4), "");
    EXPECT_FALSE(r.ok());
}

} // namespace
