// Markup: tags, comments, CDATA, processing instructions, declarations, the
// options that report them, and the result codes of malformed markup.
#include "files/xml/XmlTestSupport.h"

#include <gtest/gtest.h>

namespace {

using Qorv::XML::XmlReader;
using XmlTest::ExpectReads;
using XmlTest::ReadCase;

TEST(XmlReaderMarkup, Tags)
{
    // Each case gives the input, the reader options and the expected node description.
    const ReadCase cases[] = {
        {"<a/>", 0, "<a/>"},
        {"<a x='1' y = \"2\" ></a >", 0, "<a x=1 y=2> </a>"},
        {"<a x='say \"hi\"' y=\"it's\"/>", 0, "<a x=say \"hi\" y=it's/>"},
        {"<a><b/><c>t</c></a>", 0, "<a> <b/> <c> 't' </c> </a>"},
        // End-tag names are not compared with start-tag names.
        {"<a></b>", 0, "<a> </b>"},
        {"<?xml version='1.0'?><\xC3\xA9l\xC3\xA8ve _x.y-z='v'/>", 0,
            "<\xC3\xA9l\xC3\xA8ve _x.y-z=v/>"},
        {"<a:b c:d='1'/>", 0, "<a:b c:d=1/>"},
        // Unclosed elements at the end of the input are no error.
        {"<a><b>", 0, "<a> <b>"},
    };
    ExpectReads(cases);
}

TEST(XmlReaderMarkup, KindsAndTheirOptions)
{
    const char* doc = "<?xml version='1.0'?><!DOCTYPE r SYSTEM 'r.dtd'><!--c--><?pi data?>"
                      "<r><![CDATA[<x>]]><![CDATA[]]></r>";
    // Each single-bit option adds one kind of node, and 0xff reports them all in document order.
    // The CDATA nodes are reported whatever the options, and the empty CDATA section produces no
    // node.
    const ReadCase cases[] = {
        {doc, 0, "<r> [<x>] </r>"},
        {doc, 0x01, "!--c <r> [<x>] </r>"},
        {doc, 0x02, "?pi data <r> [<x>] </r>"},
        {doc, 0x04, "!DOCTYPE r SYSTEM r.dtd <r> [<x>] </r>"},
        {doc, 0x08, "{doc <r> [<x>] </r> doc}"},
        {doc, 0x10, "?xml <r> [<x>] </r>"},
        {doc, 0xff, "{doc ?xml !DOCTYPE r SYSTEM r.dtd !--c ?pi data <r> [<x>] </r> doc}"},
        // With no options a comment before an empty element leaves only the element.
        {"<!-- note --><a/>", 0, "<a/>"},
        {"<!ELEMENT a (#PCDATA)><!ATTLIST a b CDATA #IMPLIED><!ENTITY e 'v'>"
         "<!NOTATION n SYSTEM 'x'>",
            0x20,
            "!ELEMENT a (#PCDATA) !ATTLIST a b CDATA #IMPLIED !ENTITY e v !NOTATION n SYSTEM x"},
        {"<!---->", 0x01, "!--"},
        {"<!-- a-b -->", 0x01, "!-- a-b "},
        {"<?pi?><?pi   x ? y?>", 0x02, "?pi ?pi x ? y"},
        {"<a/><?xml version='1.0'?>", 0x12, "<a/> ?xml version='1.0'"},
        {"<t><![CDATA[a]]]]><![CDATA[>]]]></t>", 0, "<t> [a]]] [>]] </t>"},
    };
    ExpectReads(cases);
}

TEST(XmlReaderMarkup, DocumentFacts)
{
    XmlTest::CheckingAllocator allocator;
    // Spaces around '=', mixed quotes, and an internal subset holding an entity, a comment, a
    // processing instruction, a parameter reference and brackets. All of these are skipped while
    // the doctype is read.
    XmlTest::ByteStream stream(
        "<?xml version = '1.1' encoding=\"ISO-8859-1-and-rather-long\" standalone='no' ?>"
        "<!DOCTYPE board PUBLIC \"-//Davivov//Board\" 'board.dtd' [\n"
        "  <!ENTITY tile 'x'> <!-- inside --> <?skip me?> %params; <!ELEMENT b [x]>\n"
        "]><board/>");
    XmlReader reader(&allocator);
    reader.SetOptions(XmlReader::kOptionDocType);
    reader.PushInputStream(&stream, XmlReader::kEncodingDetect);
    ASSERT_EQ(reader.Read(), 1);
    EXPECT_EQ(XmlTest::Describe(reader), "!DOCTYPE board PUBLIC -//Davivov//Board board.dtd");
    EXPECT_STREQ(reader.GetVersion(), "1.1");
    EXPECT_STREQ(reader.GetEncoding(), "ISO-8859-1-and-"); // kept to 15 characters
    EXPECT_FALSE(reader.IsStandalone());
    EXPECT_STREQ(reader.GetDocTypeName(), "board");
    EXPECT_STREQ(reader.GetPublicId(), "-//Davivov//Board");
    EXPECT_STREQ(reader.GetSystemId(), "board.dtd");
    ASSERT_EQ(reader.Read(), 1);
    EXPECT_EQ(XmlTest::Describe(reader), "<board/>");
    EXPECT_EQ(reader.Read(), 0);
    EXPECT_EQ(reader.GetResult(), 0u);

    // Reset clears the document facts and sets standalone back to true, but keeps the options.
    reader.Reset();
    EXPECT_STREQ(reader.GetVersion(), "");
    EXPECT_EQ(reader.GetDocTypeName(), nullptr);
    EXPECT_TRUE(reader.IsStandalone());
    EXPECT_EQ(reader.GetOptions(), XmlReader::kOptionDocType);
}

TEST(XmlReaderMarkup, ErrorCodes)
{
    // The cases are grouped by the code they end with. A start tag reported before the failure
    // stays in the output. An unfinished processing instruction or declaration ends with a
    // different code from other unfinished markup.
    const ReadCase cases[] = {
        {"<a x='1'y='2'/>", 0, "=> 0x2a7c0008"},
        {"<a x/>", 0, "=> 0x2a7c0008"},
        {"<a x=1/>", 0, "=> 0x2a7c0008"},
        {"<a / >", 0, "=> 0x2a7c0008"},
        {"<a></a x>", 0, "<a> => 0x2a7c0008"},
        {"<!-- a -- b -->", 0, "=> 0x2a7c0008"},
        {"<!-x>", 0, "=> 0x2a7c0008"},
        {"<!FOO bar>", 0, "=> 0x2a7c0008"},
        {"<! DOCTYPE a>", 0, "=> 0x2a7c0008"},
        {"<?pi!?>", 0, "=> 0x2a7c0008"},
        {"<?\?>", 0, "=> 0x2a7c0008"},
        {"<?xml version='1.0'?!>", 0, "=> 0x2a7c0008"},
        {"<!DOCTYPE a [ <x> ]>", 0, "=> 0x2a7c0008"},
        {"</a>", 0, "=> 0x2a7c0009"},
        {"<a/></a>", 0, "<a/> => 0x2a7c0009"},
        {"< a/>", 0, "=> 0x2a7c0009"},
        {"<a></>", 0, "<a> => 0x2a7c0009"},
        {"<![CDAT[x]]>", 0, "=> 0x2a7c0009"},
        {"<?xml 1='x'?>", 0, "=> 0x2a7c0009"},
        {"<a", 0, "=> 0x2a7c000a"},
        {"<a x='1", 0, "=> 0x2a7c000a"},
        {"<a x=", 0, "=> 0x2a7c000a"},
        {"<!-- open", 0, "=> 0x2a7c000a"},
        {"<![CDATA[open]]", 0, "=> 0x2a7c000a"},
        {"<!DOCTYPE a [", 0, "=> 0x2a7c000a"},
        {"<!DOCTYPE a 'x", 0, "=> 0x2a7c000a"},
        {"<a></a", 0, "<a> => 0x2a7c000a"},
        {"<?pi data", 0, "=> 0x2a7c000f"},
        {"<?", 0, "=> 0x2a7c000f"},
        {"<?xml version='1.0'", 0, "=> 0x2a7c000f"},
        {"<?xml version='1.0", 0, "=> 0x2a7c000f"},
    };
    ExpectReads(cases);
}

// The first error recorded stays: later failures, pushes and reads leave it.
TEST(XmlReaderMarkup, FirstErrorStays)
{
    XmlTest::CheckingAllocator allocator;
    // The bad byte is met inside a tag, whose parse then also runs out of input.
    XmlTest::ByteStream bad("<a x='\xFF'/>"), more("<b/>");
    XmlReader reader(&allocator);
    reader.PushInputStream(&bad, XmlReader::kEncodingUTF8);
    // A bad byte inside a quoted value ends the read and records the first code.
    EXPECT_EQ(reader.Read(), 0);
    EXPECT_EQ(reader.GetResult(), XmlReader::kResultInvalidByteSequence);
    // 9 is not a named encoding. Neither the push nor the read replaces the recorded result.
    reader.PushInputStream(&more, static_cast<XmlReader::ReadEncoding>(9));
    EXPECT_EQ(reader.Read(), 0);
    EXPECT_EQ(reader.GetResult(), XmlReader::kResultInvalidByteSequence);

    // Only Reset clears the result. After it, a new push reads normally.
    reader.Reset();
    EXPECT_EQ(reader.GetResult(), 0u);
    reader.PushInputStream(&more, XmlReader::kEncodingUTF8);
    EXPECT_EQ(XmlTest::ReadAllNodes(reader), "<b/>");
}

TEST(XmlReaderMarkup, DepthFollowsTags)
{
    XmlTest::CheckingAllocator allocator;
    XmlTest::ByteStream stream("<a><b/>t<c></c></a><d/>");
    XmlReader reader(&allocator);
    reader.PushInputStream(&stream, XmlReader::kEncodingDetect);
    std::string depths;
    while (reader.Read())
        depths += XmlTest::Describe(reader) + std::to_string(reader.GetDepth()) + " ";
    // A start tag and its end tag report the depth of the parent. Text and elements inside are one
    // level deeper.
    EXPECT_EQ(depths, "<a>0 <b/>1 't'1 <c>1 </c>1 </a>0 <d/>0 ");
}

} // namespace
