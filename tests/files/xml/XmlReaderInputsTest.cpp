// The input stack and the positions of nodes.
#include "files/xml/XmlTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using Qorv::XML::XmlReader;

TEST(XmlReaderInputs, StackedInputsReadTopFirstAndKeepTheCharacterBelow)
{
    XmlTest::CheckingAllocator allocator;
    XmlTest::ByteStream outer("<a>1</a>"), inner("<b/>");
    {
        XmlReader reader(&allocator);
        reader.PushInputStream(&outer, XmlReader::kEncodingDetect, "outer");
        // The inner stream, pushed last, is read first. Pushing it takes one reference.
        reader.PushInputStream(&inner, XmlReader::kEncodingDetect);
        EXPECT_EQ(inner.mnRefs, 1);
        // The '<' already read from the outer input is not lost.
        EXPECT_EQ(XmlTest::ReadAllNodes(reader), "<b/> <a> '1' </a>");
        // The reference is released as soon as the inner input runs out, not when the reader goes
        // away.
        EXPECT_EQ(inner.mnRefs, 0); // released once used up
    }
    EXPECT_EQ(outer.mnRefs, 0);
    EXPECT_EQ(allocator.Live(), 0u);
}

// A value ends only at the quote from the input where it began.
TEST(XmlReaderInputs, QuotesMatchWithinTheirInput)
{
    XmlTest::CheckingAllocator allocator;
    XmlTest::ByteStream tail("'/>"), head("<a v='x");
    XmlReader reader(&allocator);
    reader.PushInputStream(&tail, XmlReader::kEncodingUTF8);
    reader.PushInputStream(&head, XmlReader::kEncodingUTF8);
    // The quote opened in head is not closed before head runs out, and the quote in tail does not
    // close it, so reading ends with an error code.
    EXPECT_EQ(XmlTest::ReadAllNodes(reader), "=> 0x2a7c000a");
}

TEST(XmlReaderInputs, SeventeenthInputIsRefused)
{
    XmlTest::CheckingAllocator allocator;
    std::vector<std::unique_ptr<XmlTest::ByteStream>> streams;
    XmlReader reader(&allocator);
    // kMaxInputs pushes are accepted without setting a result.
    for (int i = 0; i < XmlReader::kMaxInputs; ++i) {
        streams.push_back(std::make_unique<XmlTest::ByteStream>("<i/>"));
        reader.PushInputStream(streams.back().get(), XmlReader::kEncodingUTF8);
    }
    EXPECT_EQ(reader.GetResult(), 0u);
    XmlTest::ByteStream extra("<x/>");
    reader.PushInputStream(&extra, XmlReader::kEncodingUTF8);
    // The refused push sets the result and keeps no reference to the extra stream.
    EXPECT_EQ(reader.GetResult(), XmlReader::kResultTooManyInputs);
    EXPECT_EQ(extra.mnRefs, 0);
    // Reset releases every stacked input.
    reader.Reset();
    for (auto& stream : streams)
        EXPECT_EQ(stream->mnRefs, 0);
}

TEST(XmlReaderInputs, NoMemoryForAnInput)
{
    for (int failAt = 0; failAt < 3; ++failAt) {
        XmlTest::CheckingAllocator allocator;
        XmlTest::ByteStream stream("<a/>");
        {
            XmlReader reader(&allocator);
            // Counting from the current allocation total makes failAt 0, 1 and 2 fail each of the
            // push's three allocations in turn.
            allocator.mnFailAt = allocator.mnCount + failAt; // input, buffer, name copy
            reader.PushInputStream(&stream, XmlReader::kEncodingDetect, "named");
            EXPECT_EQ(reader.GetResult(), XmlReader::kResultNoMemory) << failAt;
            // After a failed push, Read gives nothing.
            EXPECT_EQ(reader.Read(), 0);
        }
        EXPECT_EQ(stream.mnRefs, 0) << failAt;
        EXPECT_EQ(allocator.Live(), 0u) << failAt;
    }
}

TEST(XmlReaderInputs, PositionsOfNodes)
{
    XmlTest::CheckingAllocator allocator;
    XmlTest::ByteStream stream("<a>\r\n  <b x='1'/>\r\n\xC3\xA9&amp;<!--c--></a>");
    XmlReader reader(&allocator);
    reader.SetOptions(XmlReader::kOptionComments);
    reader.PushInputStream(&stream, XmlReader::kEncodingDetect);
    std::string positions;
    while (reader.Read()) {
        positions += XmlTest::Describe(reader) + "@" + std::to_string(reader.GetLine()) + ":"
            + std::to_string(reader.GetColumn()) + "+" + std::to_string(reader.GetByteOffset())
            + " ";
    }
    // Lines start at 1 and columns at 0. Columns count characters, while byte offsets count raw
    // bytes. The CR LF pairs come out as "\n" in text, but they count two bytes each: <b starts at
    // byte 7 after "<a>", CR LF and two spaces. The comment is at column 6 (é counts 1, "&amp;"
    // counts 5) but at byte 26.
    EXPECT_EQ(positions,
        "<a>@1:0+0 '\n  '@1:3+3 <b x=1/>@2:2+7 '\n\xC3\xA9&'@2:12+17 !--c@3:6+26 "
        "</a>@3:14+34 ");
}

} // namespace
