// Text nodes: references, line ends and where text nodes begin and end.
#include "files/xml/XmlTestSupport.h"

#include <gtest/gtest.h>

namespace {

using Qorv::XML::XmlReader;
using XmlTest::ExpectReads;
using XmlTest::ReadCase;

TEST(XmlReaderText, ReferencesExpand)
{
    // Decimal and hexadecimal forms agree: &#65536; equals &#x10000;, both four UTF-8 bytes. A
    // code point past 0x1FFFFF, such as 0x200000 or the saturated 0x100000041, comes out as the
    // three bytes EF BF BD. Attribute values expand the same references as text.
    const ReadCase cases[] = {
        {"<t>a&amp;b</t>", 0, "<t> 'a&b' </t>"},
        {"<t>&lt;&gt;&quot;&apos;</t>", 0, "<t> '<>\"'' </t>"},
        {"<t>&#x41;&#65;&#X42;</t>", 0, "<t> 'AAB' </t>"},
        {"<t>&#xe9;&#x20AC;</t>", 0, "<t> '\xC3\xA9\xE2\x82\xAC' </t>"},
        {"<t>&#x10000;</t>", 0, "<t> '\xF0\x90\x80\x80' </t>"},
        {"<t>&#65536;</t>", 0, "<t> '\xF0\x90\x80\x80' </t>"},
        {"<t>&#x200000;</t>", 0, "<t> '\xEF\xBF\xBD' </t>"},
        {"<t v='&lt;&#x41;&amp;'/>", 0, "<t v=<A&/>"},
        // A huge hexadecimal value saturates rather than wrapping to a small one.
        {"<t>&#x100000041;</t>", 0, "<t> '\xEF\xBF\xBD' </t>"},
        // Expanded markup characters stay text.
        {"<t>&lt;b/&gt;</t>", 0, "<t> '<b/>' </t>"},
    };
    ExpectReads(cases);
}

TEST(XmlReaderText, UndeclaredEntities)
{
    // With options 0, an undeclared entity ends reading with a result code right after <t>. With
    // options 0x80, the expected nodes show each one as its own &name; node, splitting the text
    // around it. Inside an attribute it still fails.
    const ReadCase cases[] = {
        {"<t>&nbsp;</t>", 0, "<t> => 0x2a7c000b"},
        {"<t>a&nbsp;b</t>", 0x80, "<t> 'a' &nbsp; 'b' </t>"},
        {"<t>&nbsp;b</t>", 0x80, "<t> &nbsp; 'b' </t>"},
        {"<t>a&x;&y;</t>", 0x80, "<t> 'a' &x; &y; </t>"},
        {"<t>a&amp;&x;</t>", 0x80, "<t> 'a&' &x; </t>"},
        // Only text turns undeclared entities into nodes.
        {"<t v='&x;'/>", 0x80, "=> 0x2a7c000b"},
    };
    ExpectReads(cases);
}

TEST(XmlReaderText, ReferenceErrors)
{
    // The value 0x41 is padded to 64 hexadecimal digits (62 zeros plus "41") and is still accepted
    // as 'A'. One more zero, 65 digits in digits65, is rejected even though the value is
    // unchanged. So the limit is on digit count, not value.
    const std::string digits64 = "<t>&#x" + std::string(62, '0') + "41;</t>";
    const std::string digits65 = "<t>&#x" + std::string(63, '0') + "41;</t>";
    const ReadCase cases[] = {
        {"<t>&#65537;</t>", 0, "<t> => 0x2a7c000c"},
        {"<t>&#;</t>", 0, "<t> => 0x2a7c000c"},
        {"<t>&#x;</t>", 0, "<t> => 0x2a7c000c"},
        {digits65.c_str(), 0, "<t> => 0x2a7c000c"},
        {digits64.c_str(), 0, "<t> 'A' </t>"},
        {"<t>&#65</t>", 0, "<t> => 0x2a7c000d"},
        {"<t>&amp</t>", 0, "<t> => 0x2a7c000d"},
        {"<t>& b</t>", 0, "<t> => 0x2a7c0008"},
        {"<t>&1;</t>", 0, "<t> => 0x2a7c0008"},
        {"<t v='&#xZ;'/>", 0, "=> 0x2a7c000c"},
    };
    ExpectReads(cases);
}

TEST(XmlReaderText, LineEndsAndWhitespace)
{
    // Trace of the second case: a lone \r becomes \n, \r\r\n gives \n\n, and \n\r also gives \n\n.
    // Whitespace outside the root element comes out as text nodes, and a document of bare text
    // yields one text node.
    const ReadCase cases[] = {
        {"<t>a\r\nb</t>", 0, "<t> 'a\nb' </t>"},
        {"<t>a\rb\r\r\nc\n\rd</t>", 0, "<t> 'a\nb\n\nc\n\nd' </t>"},
        {"<t a='x\r\ny'/>", 0, "<t a=x\ny/>"},
        {"  <t> </t>\n", 0, "'  ' <t> ' ' </t> '\n'"},
        {"plain", 0, "'plain'"},
    };
    ExpectReads(cases);
}

// A resolver answers for names outside the predefined five.
TEST(XmlReaderText, EntityResolver)
{
    struct Table {
        // Logs every name it is asked for into the std::string passed as data, each followed by
        // ';'. It answers 1 with a replacement only for "team" and 0 for any other name.
        static int Resolve(void* data, const char* name, const char** replacement)
        {
            static_cast<std::string*>(data)->append(name).append(";");
            if (std::string(name) != "team")
                return 0;
            *replacement = "Blue & Gold";
            return 1;
        }
    };
    XmlTest::CheckingAllocator allocator;
    XmlTest::ByteStream stream("<t a='&team;'>&team;&amp;&other;</t>");
    std::string asked;
    XmlReader reader(&allocator);
    reader.SetEntityResolver(&Table::Resolve, &asked);
    reader.PushInputStream(&stream, XmlReader::kEncodingDetect);
    // The attribute's &team; is resolved. In the text, &team; is asked for and &amp; never reaches
    // the resolver. Then &other; gets 0, and reading stops with a code before any text node is
    // given.
    EXPECT_EQ(XmlTest::ReadAllNodes(reader), "<t a=Blue & Gold> => 0x2a7c000b");
    EXPECT_EQ(asked, "team;team;other;");
}

} // namespace
