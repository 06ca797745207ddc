// Encodings: detection, byte-order marks, decoding errors and short reads.
#include "files/xml/XmlTestSupport.h"

#include <gtest/gtest.h>

namespace {

using Qorv::XML::XmlReader;
using XmlTest::ReadAll;
using XmlTest::ToUtf16;

// The attribute holds a two-byte character and the text a four-byte one, so every decoder must
// handle multi-byte input. With no options the declaration is not reported, so kDocNodes starts at
// the element.
const std::string kDoc = "<?xml version=\"1.0\"?><a k=\"\xC3\xA9\">x\xF0\x9F\x8E\xB2y</a>";
const std::string kDocNodes = "<a k=\xC3\xA9> 'x\xF0\x9F\x8E\xB2y' </a>";

TEST(XmlReaderEncoding, DetectedAndGivenEncodingsReadTheSameDocument)
{
    struct Case {
        const char* label;
        std::string bytes;
        XmlReader::ReadEncoding encoding;
    };
    // The second argument picks little-endian when true, as the case labels show.
    const std::string le = ToUtf16(kDoc, true), be = ToUtf16(kDoc, false);
    // Each of the three encodings is read detected without a mark, detected with a mark, and given
    // explicitly. All nine must give the same nodes.
    const Case cases[] = {
        {"utf-8 detected from <?xm", kDoc, XmlReader::kEncodingDetect},
        {"utf-8 with mark", "\xEF\xBB\xBF" + kDoc, XmlReader::kEncodingDetect},
        {"utf-8 given", kDoc, XmlReader::kEncodingUTF8},
        {"utf-16le detected", le, XmlReader::kEncodingDetect},
        {"utf-16le with mark", "\xFF\xFE" + le, XmlReader::kEncodingDetect},
        {"utf-16le given", le, XmlReader::kEncodingUTF16LE},
        {"utf-16be detected", be, XmlReader::kEncodingDetect},
        {"utf-16be with mark", "\xFE\xFF" + be, XmlReader::kEncodingDetect},
        {"utf-16be given", be, XmlReader::kEncodingUTF16BE},
    };
    for (const Case& c : cases) {
        // The options are the reader options and the encoding; the four-field form adds read sizes
        // of 1.
        EXPECT_EQ(ReadAll(c.bytes, {0, c.encoding}), kDocNodes) << c.label;
        // One-byte reads split every multi-byte character across refills.
        EXPECT_EQ(ReadAll(c.bytes, {0, c.encoding, 1, 1}), kDocNodes) << c.label << ", bytewise";
    }
}

TEST(XmlReaderEncoding, DetectionWithoutDeclaration)
{
    struct Case {
        std::string bytes;
        std::string nodes;
    };
    // Input that starts with a non-ASCII UTF-8 character, or with FF FF, fails with the same code
    // before any node. Two NULs and then '<' are read as UTF-8: the NULs become text, and the lone
    // '<' then hits the end of the input.
    const Case cases[] = {
        {"<a/>", "<a/>"}, {ToUtf16("<a/>", true), "<a/>"}, {ToUtf16("<a/>", false), "<a/>"},
        {"ab", "'ab'"}, // shorter than the three bytes looked at
        {"", ""}, {"\xC3\xA9<a/>", "=> 0x2a7c0004"}, {"\xFF\xFF<a/>", "=> 0x2a7c0004"},
        {std::string(2, '\0') + "<",
            "'" + std::string(2, '\0') + "' => 0x2a7c000a"}, // ASCII: UTF-8
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadAll(c.bytes), c.nodes) << c.bytes;
}

// A mark is skipped only while detecting; given UTF-8 it is a character.
TEST(XmlReaderEncoding, ByteOrderMarkWithGivenEncoding)
{
    // With UTF-8 given, the mark is not skipped and comes out as a text node.
    EXPECT_EQ(ReadAll("\xEF\xBB\xBF<a/>", {0, XmlReader::kEncodingUTF8}), "'\xEF\xBB\xBF' <a/>");
    EXPECT_EQ(ReadAll("\xEF\xBB\xBF<a/>", {0, XmlReader::kEncodingDetect}), "<a/>");
    // The UTF-16LE mark decodes to the same three UTF-8 bytes, which shows that the reader hands
    // out text as UTF-8 whatever the input encoding.
    EXPECT_EQ(ReadAll("\xFF\xFE" + ToUtf16("<a/>", true), {0, XmlReader::kEncodingUTF16LE}),
        "'\xEF\xBB\xBF' <a/>");
}

TEST(XmlReaderEncoding, InvalidAndTruncatedSequences)
{
    struct Case {
        const char* label;
        std::string bytes;
        XmlReader::ReadEncoding encoding;
        const char* nodes;
    };
    // Every bad sequence comes after <a>, so the start tag is reported before the failure.
    // Malformed sequences end with one code, and input that stops inside a sequence ends with
    // another.
    const Case cases[] = {
        {"bad lead byte", "<a>\x80</a>", XmlReader::kEncodingUTF8, "<a> => 0x2a7c0005"},
        {"C0 lead", "<a>\xC0\xAF</a>", XmlReader::kEncodingUTF8, "<a> => 0x2a7c0005"},
        {"F5 lead", "<a>\xF5\x80\x80\x80</a>", XmlReader::kEncodingUTF8, "<a> => 0x2a7c0005"},
        {"bad continuation", "<a>\xC3\x28</a>", XmlReader::kEncodingUTF8, "<a> => 0x2a7c0005"},
        {"overlong 3 bytes", "<a>\xE0\x80\xAF</a>", XmlReader::kEncodingUTF8, "<a> => 0x2a7c0005"},
        {"overlong 4 bytes", "<a>\xF0\x8F\xBF\xBF</a>", XmlReader::kEncodingUTF8,
            "<a> => 0x2a7c0005"},
        {"above U+10FFFF", "<a>\xF4\x90\x80\x80</a>", XmlReader::kEncodingUTF8,
            "<a> => 0x2a7c0005"},
        {"ends in a sequence", "<a>\xE2\x82", XmlReader::kEncodingUTF8, "<a> => 0x2a7c0006"},
        {"stray low surrogate", ToUtf16("<a>", true) + std::string("\x00\xDC", 2),
            XmlReader::kEncodingUTF16LE, "<a> => 0x2a7c0005"},
        {"unpaired high surrogate", ToUtf16("<a>", false) + std::string("\xD8\x00\x00\x41", 4),
            XmlReader::kEncodingUTF16BE, "<a> => 0x2a7c0005"},
        {"ends after high surrogate", ToUtf16("<a>", false) + std::string("\xD8\x00", 2),
            XmlReader::kEncodingUTF16BE, "<a> => 0x2a7c0006"},
        {"odd byte count", ToUtf16("<a>x", true) + "y", XmlReader::kEncodingUTF16LE,
            "<a> => 0x2a7c0006"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReadAll(c.bytes, {0, c.encoding}), c.nodes) << c.label;
        // The same code must come out when each sequence is split across one-byte refills.
        EXPECT_EQ(ReadAll(c.bytes, {0, c.encoding, 1, 1}), c.nodes) << c.label << ", bytewise";
    }
}

TEST(XmlReaderEncoding, StreamFailures)
{
    struct Case {
        const char* label;
        int failAtRead;
        bool overReport;
        XmlReader::ReadEncoding encoding;
        const char* nodes;
    };
    // failAtRead picks which read of the stream fails, where 0 means none. overReport makes the
    // stream claim more bytes than were asked for, which ends with the same code as a failed read.
    const Case cases[] = {
        {"first read fails", 1, false, XmlReader::kEncodingDetect, "=> 0x2a7c0002"},
        {"first read fails, given encoding", 1, false, XmlReader::kEncodingUTF8, "=> 0x2a7c0002"},
        {"later read fails", 3, false, XmlReader::kEncodingUTF8, "=> 0x2a7c0002"},
        {"stream claims more than asked", 0, true, XmlReader::kEncodingUTF8, "=> 0x2a7c0002"},
    };
    for (const Case& c : cases) {
        XmlTest::CheckingAllocator allocator;
        XmlTest::ByteStream stream("<a>text</a>", 2);
        stream.mnFailAtRead = c.failAtRead;
        stream.mbOverReport = c.overReport;
        {
            XmlReader reader(&allocator);
            reader.PushInputStream(&stream, c.encoding, nullptr, 4);
            const std::string nodes = XmlTest::ReadAllNodes(reader);
            // Only the part from "=>" is compared, so nodes reported before the failure do not
            // matter.
            EXPECT_EQ(nodes.substr(nodes.find("=>")), c.nodes) << c.label;
        }
        // Once the reader is destroyed, the stream is released and all memory is freed.
        EXPECT_EQ(stream.mnRefs, 0) << c.label;
        EXPECT_EQ(allocator.Live(), 0u) << c.label;
    }
}

TEST(XmlReaderEncoding, UnsupportedEncodingValue)
{
    XmlTest::CheckingAllocator allocator;
    XmlTest::ByteStream stream("<a/>");
    XmlReader reader(&allocator);
    // 7 is not one of the named encodings. The first Read fails, and the stream's reference is
    // already dropped while the reader still exists.
    reader.PushInputStream(&stream, static_cast<XmlReader::ReadEncoding>(7));
    EXPECT_EQ(reader.Read(), 0);
    EXPECT_EQ(reader.GetResult(), XmlReader::kResultUnknownEncoding);
    EXPECT_EQ(stream.mnRefs, 0);
}

} // namespace
