// Namespace declarations: scope, the namespace of the current element, and
// renaming of prefixes to registered preferred ones.
#include "files/xml/XmlTestSupport.h"

#include <gtest/gtest.h>

namespace {

using Qorv::XML::XmlReader;

// The namespace URIs that the registered run maps to the prefixes "art" and "ln". The expected
// strings in both tests spell these URIs out in full.
const char kArtNs[] = "urn:davivov:art";
const char kLinkNs[] = "urn:davivov:link";

// Returns each node's description, separated by spaces. For element starts and ends, the element's
// namespace follows in braces, with "-" when GetElementNamespace gives null. An empty namespace
// prints as "{}", so the two cases stay apart.
std::string ReadWithNamespaces(const char* xml, bool registered)
{
    XmlTest::CheckingAllocator allocator;
    XmlTest::ByteStream stream(xml);
    std::string out;
    {
        XmlReader reader(&allocator);
        // Registration happens before PushInputStream. The third call for kLinkNs still succeeds,
        // yet the expected output shows "ln", so a later prefix for the same URI is ignored.
        if (registered) {
            EXPECT_TRUE(reader.RegisterNamespace(kArtNs, "art"));
            EXPECT_TRUE(reader.RegisterNamespace(kLinkNs, "ln"));
            EXPECT_TRUE(reader.RegisterNamespace(kLinkNs, "ignored")); // the first one wins
        }
        reader.PushInputStream(&stream, XmlReader::kEncodingDetect);
        while (reader.Read()) {
            const char* ns = reader.GetElementNamespace();
            out += XmlTest::Describe(reader);
            if (reader.GetNodeType() == XmlReader::kTypeElement
                || reader.GetNodeType() == XmlReader::kTypeEndElement)
                out += std::string("{") + (ns ? ns : "-") + "}";
            out += " ";
        }
        EXPECT_EQ(reader.GetResult(), 0u);
    }
    // The reader lives in the inner block, so it is destroyed before Live() is checked. Any block
    // it still held counts as a leak.
    EXPECT_EQ(allocator.Live(), 0u);
    return out;
}

TEST(XmlReaderNamespace, DeclarationsAreScopedAndLeaveTheAttributeList)
{
    // Trace of the expected output: xmlns, xmlns:l and even xmlnsx are gone from s, leaving only
    // id. The inner xmlns='' gives g and its r an empty namespace "{}". The second r under s is
    // back in the art namespace, and the root-level r after </s> has none ("-").
    const char* xml = "<s xmlns='urn:davivov:art' xmlns:l='urn:davivov:link' xmlnsx='gone' id='1'>"
                      "<l:use l:href='#a'/><g xmlns=''><r/></g><r/></s><r/>";
    EXPECT_EQ(ReadWithNamespaces(xml, false),
        "<s id=1>{urn:davivov:art} <l:use l:href=#a/>{urn:davivov:link} <g>{} <r/>{} </g>{} "
        "<r/>{urn:davivov:art} </s>{urn:davivov:art} <r/>{-} ");
}

TEST(XmlReaderNamespace, RegisteredPrefixesRenameElementsAndAttributes)
{
    // In the first case the unprefixed w takes "art:" under a registered default namespace. In the
    // second case plain stays bare when there is no default namespace. An unregistered URI
    // (urn:other) keeps the document's own prefix.
    const struct {
        const char* xml;
        const char* nodes;
    } cases[] = {
        {"<s xmlns='urn:davivov:art'><rect w='2'/></s>",
            "<art:s>{urn:davivov:art} <art:rect art:w=2/>{urn:davivov:art} "
            "</art:s>{urn:davivov:art} "},
        {"<x:s xmlns:x='urn:davivov:link' x:k='v' plain='p'/>",
            "<ln:s ln:k=v plain=p/>{urn:davivov:link} "},
        {"<o:s xmlns:o='urn:other'/>", "<o:s/>{urn:other} "},
        // The innermost declaration of a prefix decides; it ends with its element.
        {"<p:a xmlns:p='urn:other'><p:b xmlns:p='urn:davivov:art'/><p:c/></p:a>",
            "<p:a>{urn:other} <art:b/>{urn:davivov:art} <p:c/>{urn:other} </p:a>{urn:other} "},
    };
    // Streaming c.xml labels which case failed.
    for (const auto& c : cases)
        EXPECT_EQ(ReadWithNamespaces(c.xml, true), c.nodes) << c.xml;
}

} // namespace
