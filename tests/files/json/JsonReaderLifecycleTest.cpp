// Input ownership, reset, final errors, truncated input, deep nesting, long
// tokens over small blocks, and allocation failures.

#include "files/json/JsonTrace.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using JsonTest::TestAllocator;
using JsonTest::Trace;
using Qorv::Json::JsonReader;

TEST(JsonReaderLifecycle, NoInputIsAnErrorWithoutCause)
{
    // Each test builds its own counting allocator, so blocks it hands out are tracked per case.
    TestAllocator allocator;
    JsonReader reader(&allocator);
    // With no input set, Read reports an error event, yet the result code stays 0: the error has
    // no cause.
    EXPECT_EQ(reader.Read(), JsonReader::kEventError);
    EXPECT_EQ(reader.GetResultCode(), 0);
    // A null text is refused even with a nonzero length, and the reader stays without input, so
    // the next Read errors as before.
    EXPECT_FALSE(reader.SetString(nullptr, 4, false));
    EXPECT_EQ(reader.Read(), JsonReader::kEventError);
}

TEST(JsonReaderLifecycle, CopiedInputOutlivesTheCallersText)
{
    TestAllocator allocator;
    {
        JsonReader reader(&allocator);
        // The final argument true asks the reader to copy the text, so the local array may change
        // afterwards.
        char text[] = "{\"k\":[true]}";
        ASSERT_TRUE(reader.SetString(text, uint32_t(std::strlen(text)), true));
        // Overwrites every character but the terminating NUL, so any read from the caller's buffer
        // would show 'x' bytes in the trace.
        std::memset(text, 'x', sizeof text - 1);
        EXPECT_EQ(Trace(reader), "7 9 11[k] 12 4[true] 13 10 8");
        // A second SetString frees the first copy.
        ASSERT_TRUE(reader.SetString("[]", 2, true));
    }
    // Zero live blocks after the reader goes out of scope shows that the second copy is freed as
    // well, with the destructor releasing the last one.
    EXPECT_EQ(allocator.Live(), 0);
}

TEST(JsonReaderLifecycle, ResetStartsTheNextDocument)
{
    TestAllocator allocator;
    JsonReader reader(&allocator);
    // The final argument false lends the literal to the reader without a copy; the return value is
    // not checked here.
    reader.SetString("[1]", 3, false);
    EXPECT_EQ(Trace(reader), "7 12 2[1] 13 8");
    // Once the document has ended, further reads keep returning the end-document event.
    EXPECT_EQ(reader.Read(), JsonReader::kEventEndDocument);
    // Without a reset the parse goes on from where it stood.
    reader.SetString("[2]", 3, false);
    // The state after a closed top-level array refuses a second one, just as "[][]" is rejected,
    // so the new input fails on its first byte.
    EXPECT_EQ(Trace(reader), "1:char");
    // Reset succeeds here and clears both the result code and the input, which the next two checks
    // confirm.
    ASSERT_TRUE(reader.Reset());
    EXPECT_EQ(reader.GetResultCode(), 0);
    EXPECT_EQ(reader.Read(), JsonReader::kEventError); // input dropped
    reader.SetString("{\"b\":2}", 7, false);
    EXPECT_EQ(Trace(reader), "7 9 11[b] 2[2] 10 8");
}

TEST(JsonReaderLifecycle, ErrorIsFinalAndKeepsItsFirstCause)
{
    // Three different first causes: a letter inside a number, a four-byte UTF-8 lead byte in a
    // string, and input ending inside an array.
    struct Case {
        const char* input;
        const char* cause;
    };
    // Reading on after the failure would otherwise reach the end of a
    // balanced document and report success.
    const Case cases[] = {{"[1x,2]", "char"}, {"{\"a\":\"\xf0\"}", "utf8"}, {"[1", "end"}};
    for (const Case& c : cases) {
        TestAllocator allocator;
        JsonReader reader(&allocator);
        reader.SetString(c.input, uint32_t(std::strlen(c.input)), false);
        // Trace stops at the first error, so the cause it ends with is the first one reported.
        EXPECT_TRUE(Trace(reader).ends_with(std::string("1:") + c.cause)) << c.input;
        // Eight more reads must each stay an error with the same cause, never moving on to a later
        // event or a later cause.
        for (int i = 0; i < 8; ++i) {
            EXPECT_EQ(reader.Read(), JsonReader::kEventError) << c.input;
            EXPECT_EQ(JsonTest::ErrorName(reader.GetResultCode()), c.cause) << c.input;
        }
    }
}

TEST(JsonReaderLifecycle, EveryTruncationEndsInsideAContainer)
{
    const std::string document = "{\"a\":[1,-2.5e3,true,false,null,\"x\\u00e9\\n\"],"
                                 "\"b\":{\"c\":{}},\"d\":[[]],\"e\":0.}";
    ASSERT_TRUE(Trace(document).ends_with(" 10 8"));
    // Every proper prefix, from 1 byte up to the whole document minus its final '}', leaves at
    // least one container open.
    for (size_t length = 1; length < document.size(); ++length) {
        const std::string trace = Trace(document.substr(0, length));
        EXPECT_TRUE(trace.ends_with("1:end")) << length << ": " << trace;
        // "1:end" is five characters and no value text here contains "1:", so the first "1:" must
        // begin the final error.
        EXPECT_EQ(trace.find("1:", 0), trace.size() - 5) << trace; // no earlier error
    }
}

TEST(JsonReaderLifecycle, DeepNesting)
{
    // 100000 levels of each kind; every level must be accepted, with no depth limit reached.
    constexpr int kDepth = 100000;
    std::string arrays = std::string(kDepth, '[') + std::string(kDepth, ']');
    std::string objects;
    for (int i = 0; i < kDepth; ++i)
        objects += "{\"k\":";
    objects += "7" + std::string(kDepth, '}');

    TestAllocator allocator;
    JsonReader reader(&allocator);
    reader.SetString(arrays.data(), uint32_t(arrays.size()), false);
    // The first event is 7; each '[' then gives 12, each ']' gives 13, and 8 ends the document.
    ASSERT_EQ(reader.Read(), 7);
    for (int i = 0; i < kDepth; ++i)
        ASSERT_EQ(reader.Read(), 12);
    for (int i = 0; i < kDepth; ++i)
        ASSERT_EQ(reader.Read(), 13);
    ASSERT_EQ(reader.Read(), 8);

    // The same reader is reused after Reset for a second deep document.
    ASSERT_TRUE(reader.Reset());
    reader.SetString(objects.data(), uint32_t(objects.size()), false);
    ASSERT_EQ(reader.Read(), 7);
    for (int i = 0; i < kDepth; ++i) {
        // Each "{\"k\":" opens an object (9) and gives its name (11).
        ASSERT_EQ(reader.Read(), 9);
        ASSERT_EQ(reader.Read(), 11);
    }
    // The innermost 7 comes as an integer event, and the object ends follow only after it.
    ASSERT_EQ(reader.Read(), 2);
    EXPECT_EQ(reader.GetInteger(), 7);
    for (int i = 0; i < kDepth; ++i)
        ASSERT_EQ(reader.Read(), 10);
    ASSERT_EQ(reader.Read(), 8);
}

// Tokens of growing and shrinking length over the smallest blocks: each is
// whole and contiguous, escapes across block edges included.
TEST(JsonReaderLifecycle, LongTokensOverSmallBlocks)
{
    // Lengths sit around the block sizes below (7, 8, 9, 16, 17) and jump between long and short,
    // including 0, so shorter tokens follow longer ones.
    const int lengths[] = {1, 7, 8, 9, 40, 3, 300, 2, 1000, 17, 5000, 0, 64};
    std::string document = "{";
    std::string expected = "7 9";
    for (int length : lengths) {
        std::string name(size_t(length), 'n');
        std::string source, bytes;
        for (int i = 0; i < length; ++i) {
            source += (i % 5 == 4) ? "\\u00e9" : std::string(1, char('a' + i % 26));
            bytes += (i % 5 == 4) ? "\xc3\xa9" : std::string(1, char('a' + i % 26));
        }
        // A minus and length + 1 nines, e.g. "-9999" for length 3, so even length 0 gives a
        // two-character number; only its text is compared.
        const std::string digits = "-" + std::string(size_t(length) + 1, '9');
        document += "\"" + name + "\":[\"" + source + "\"," + digits + "],";
        expected += " 11[" + name + "] 12 5[" + bytes + "] 2[" + digits + "] 13";
    }
    // Turns the trailing comma after the last entry into the object's closing brace.
    document.back() = '}';
    expected += " 10 8";
    // Block size 0 uses the reader's default; every block size must give the same trace.
    for (uint32_t blockSize : {1u, 8u, 16u, 0u})
        EXPECT_EQ(Trace(document, blockSize), expected) << blockSize;
}

TEST(JsonReaderLifecycle, AllocationFailures)
{
    {
        // The input copy.
        TestAllocator allocator;
        JsonReader reader(&allocator);
        // Refusing every allocation makes the input copy fail, so SetString returns false and the
        // reader has no input.
        allocator.Allow(0);
        EXPECT_FALSE(reader.SetString("[]", 2, true));
        EXPECT_EQ(reader.Read(), JsonReader::kEventError);
    }
    {
        // A token that cannot grow loses its newest characters.
        TestAllocator allocator(2); // the first stack and token blocks
        JsonReader reader(&allocator, 16);
        const std::string text(100, 'a');
        // 100 characters do not fit a 16-byte block, so the token must grow, and that growth is
        // refused.
        const std::string document = "[\"" + text + "\",1]";
        reader.SetString(document.data(), uint32_t(document.size()), false);
        ASSERT_EQ(reader.Read(), 7);
        ASSERT_EQ(reader.Read(), 12);
        // The string event still arrives, holding a non-empty leading part of the 100 characters.
        ASSERT_EQ(reader.Read(), 5);
        const std::string kept = reader.GetString();
        EXPECT_FALSE(kept.empty());
        EXPECT_TRUE(text.starts_with(kept));
        // After the shortened token, the rest of the document parses normally.
        EXPECT_EQ(Trace(reader), "2[1] 13 8");
    }
    {
        // A nesting stack that cannot grow stops the parse.
        TestAllocator allocator(2);
        JsonReader reader(&allocator);
        // Forty levels need more nesting stack than the first block, and the third allocation is
        // refused.
        const std::string document = std::string(40, '[') + std::string(40, ']');
        reader.SetString(document.data(), uint32_t(document.size()), false);
        EXPECT_TRUE(Trace(reader).ends_with("1:internal"));
    }
    {
        // No memory at all: nothing to read, no crash.
        TestAllocator allocator(0);
        JsonReader reader(&allocator);
        // With no memory at all, Reset reports failure.
        EXPECT_FALSE(reader.Reset());
        reader.SetString("[1]", 3, false);
        // The input is borrowed, so no copy is needed; the start event arrives, then an error of
        // whatever cause.
        EXPECT_TRUE(Trace(reader).starts_with("7 1:"));
    }
}

} // namespace
