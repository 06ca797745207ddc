// The DOM: building from a reader, walking with content handlers, attribute
// look-up, inner text, copies and failures.
#include "files/xml/DomCharacterData.h"
#include "files/xml/DomComment.h"
#include "files/xml/DomDeclaration.h"
#include "files/xml/DomDocument.h"
#include "files/xml/DomElement.h"
#include "files/xml/DomEntityRef.h"
#include "files/xml/DomProcessingInstruction.h"
#include "files/xml/DomPrologue.h"
#include "files/xml/XmlDomReader.h"
#include "files/xml/XmlTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace Qorv::XML;

// Records the walk as text: "<a" start, ">a" end, "'t'" text and so on.
class Outline : public IDomContentHandler {
public:
    // Parts of the walk, separated by single spaces with no leading space.
    std::string mText;
    std::string mStopAt; // StartElement answers 0 for this name

    uint32_t StartDocument(DomDocument&) override { return Add("{"); }
    uint32_t EndDocument(DomDocument&) override { return Add("}"); }
    // The only callback here that can answer 0. The other callbacks answer 1 through Add.
    // HandlerStopsChildrenButGetsTheEnd shows that 0 skips the children while EndElement still
    // comes.
    uint32_t StartElement(DomElement& e) override
    {
        Add("<" + std::string(e.GetName().c_str()));
        return mStopAt == e.GetName().c_str() ? 0 : 1;
    }
    uint32_t EndElement(DomElement& e) override
    {
        return Add(">" + std::string(e.GetName().c_str()));
    }
    uint32_t Characters(DomCharacterData& t) override
    {
        // A text node keeps its text in its name. The length is passed so that the copy is not cut
        // short at a NUL byte.
        return Add("'" + std::string(t.GetName().c_str(), t.GetName().length()) + "'");
    }
    uint32_t Comment(DomComment& c) override
    {
        return Add("!" + std::string(c.GetValue().c_str()));
    }
    uint32_t ProcessingInstruction(DomProcessingInstruction& p) override
    {
        // The target comes first, then '=', then the data. For <?p q?> this gives "?p=q".
        return Add("?" + std::string(p.GetName().c_str()) + "=" + p.m_Data.c_str());
    }
    uint32_t SkippedEntity(DomEntityRef& r) override
    {
        return Add("&" + std::string(r.GetName().c_str()));
    }
    uint32_t Prologue(DomPrologue& p) override
    {
        // Only the version field is shown. EveryKindBecomesItsNode expects version="1.0" even
        // though its document says 1.1.
        return Add(std::string("xml:") + p.m_Version.c_str());
    }
    uint32_t Declaration(DomDeclaration& d) override
    {
        return Add("!" + std::string(d.GetName().c_str()));
    }

private:
    uint32_t Add(const std::string& part)
    {
        mText += (mText.empty() ? "" : " ") + part;
        return 1;
    }
};

// Members are built in declaration order, so the allocator exists before the reader that uses it.
// They are destroyed in reverse, so the document and the reader free their memory while the
// allocator is still alive.
struct Built {
    XmlTest::CheckingAllocator allocator;
    XmlTest::ByteStream stream;
    XmlDomReader reader {&allocator};
    DomDocument document;
    // Stays at -1 until Build has run in the constructor.
    int result = -1;

    // The options and the input are set before Build, which consumes the whole stream in one call.
    Built(const std::string& xml, uint32_t options = 0)
        : stream(xml)
    {
        reader.SetOptions(options);
        reader.PushInputStream(&stream, XmlReader::kEncodingDetect);
        result = reader.Build(document);
    }
    std::string Walk(const std::string& stopAt = "")
    {
        Outline outline;
        outline.mStopAt = stopAt;
        document.Iterate(&outline);
        return outline.mText;
    }
    // Steps the child list index times. index must be below the number of children, and callers
    // use only node-level members on children that are not elements.
    DomElement& Child(DomNode& node, size_t index)
    {
        auto it = node.GetChildren().begin();
        for (size_t i = 0; i < index; ++i)
            ++it;
        return static_cast<DomElement&>(**it);
    }
};

TEST(XmlDom, BuildsElementsAttributesAndText)
{
    // One root, a, with two children: the empty element b and the text t.
    Built b("<a x='1'><b/>t</a>");
    ASSERT_EQ(b.result, 1);
    ASSERT_EQ(b.document.GetChildren().size(), 1u);
    DomElement& a = b.Child(b.document, 0);
    EXPECT_STREQ(a.GetName().c_str(), "a");
    ASSERT_NE(a.GetAttributes(), nullptr);
    EXPECT_EQ(a.GetAttributes()->size(), 1u);
    ASSERT_EQ(a.GetChildren().size(), 2u);
    EXPECT_EQ(b.Child(a, 0).GetNodeType(), XmlReader::kTypeElement);
    EXPECT_TRUE(b.Child(a, 0).GetChildren().empty());
    EXPECT_EQ(b.Child(a, 1).GetNodeType(), XmlReader::kTypeCharacters);
    EXPECT_EQ(b.Child(a, 0).GetParent(), &a);
    EXPECT_EQ(a.GetParent(), &b.document);
    // The empty element b still produces both a start and an end event.
    EXPECT_EQ(b.Walk(), "{ <a <b >b 't' >a }");

    // Attribute names match without regard to ASCII case.
    DomAttribute* x = a.GetAttribute("X");
    ASSERT_NE(x, nullptr);
    EXPECT_STREQ(x->GetValue().c_str(), "1");
    // A missing name gives a null attribute and the end iterator.
    EXPECT_EQ(a.GetAttribute("y"), nullptr);
    EXPECT_EQ(a.GetAttributeIterator("y"), a.AttributesEnd());

    // Pre-filled so that the check shows GetInnerText replaces the string rather than appending to
    // it.
    std::string text = "stale";
    a.GetInnerText(text);
    EXPECT_EQ(text, "t"); // element values are empty
}

TEST(XmlDom, EveryKindBecomesItsNode)
{
    // With every option bit set, the build answers 0 before any node is added. 0xf7 below clears
    // only the 0x08 bit and builds the whole tree.
    Built b("<?xml version='1.1'?><!DOCTYPE d><d><!--c--><?p q?>&u;<![CDATA[z]]></d>", 0xff);
    EXPECT_EQ(b.result, 0); // the start-of-document event comes before the first node
    EXPECT_TRUE(b.document.GetChildren().empty());

    Built all("<?xml version='1.1'?><!DOCTYPE d><d><!--c--><?p q?>&u;<![CDATA[z]]></d>", 0xf7);
    ASSERT_EQ(all.result, 1);
    // The prologue always carries the fixed texts, whatever the document says.
    EXPECT_EQ(all.Walk(), "{ xml:version=\"1.0\" !DOCTYPE <d !c ?p=q &u 'z' >d }");
    std::string text;
    // "xmlcpz" is made of "xml", "c", "p" and "z", from the prologue, the comment, the processing
    // instruction and the CDATA, in document order. The doctype, the element and the entity
    // reference add nothing.
    all.document.GetInnerText(text);
    EXPECT_EQ(text, "xmlcpz");
}

TEST(XmlDom, HandlerStopsChildrenButGetsTheEnd)
{
    Built b("<a><b><c/></b><d/></a>");
    ASSERT_EQ(b.result, 1);
    // Stopping at b skips c, but b's end is still reported, and the sibling d is walked as usual.
    EXPECT_EQ(b.Walk("b"), "{ <a <b >b <d >d >a }");
}

TEST(XmlDom, BuildFailures)
{
    struct Case {
        const char* xml;
        int result;
        const char* walk;
    };
    // A stray end tag fails with an empty tree. A bad entity in c's attribute fails after a and b
    // are built, and the partial tree keeps them, with a's end still walked. Empty input succeeds
    // with no nodes.
    const Case cases[] = {
        {"</a>", 0, "{ }"},
        {"<a><b>t</b><c x='&bad;'/></a>", 0, "{ <a <b 't' >b >a }"},
        {"", 1, "{ }"},
    };
    for (const Case& c : cases) {
        Built b(c.xml);
        EXPECT_EQ(b.result, c.result) << c.xml;
        EXPECT_EQ(b.Walk(), c.walk) << c.xml;
    }
}

// Trees are walked and freed recursively, so nesting is bounded.
TEST(XmlDom, NestingDepthIsBounded)
{
    // Opens depth levels of g and adds an empty leaf without closing anything; unclosed elements
    // at the end of input are no error for the reader.
    auto nested = [](int depth) {
        std::string xml;
        for (int i = 0; i < depth; ++i)
            xml += "<g>";
        return xml + "<leaf/>";
    };
    Built deepest(nested(XmlDomReader::kMaxDepth));
    EXPECT_EQ(deepest.result, 1);
    Built tooDeep(nested(XmlDomReader::kMaxDepth + 1));
    EXPECT_EQ(tooDeep.result, 0);
    // Two separate levels of g never go past depth 2. This shows the bound applies to nesting, not
    // to the number of elements.
    Built flat(nested(1) + "</g>" + nested(1));
    EXPECT_EQ(flat.result, 1);
}

// Every allocation of a build may fail: the build answers 0, keeps a
// consistent partial tree, and nothing leaks or is freed wrongly.
TEST(XmlDom, AllocationFailuresDuringBuild)
{
    // The document mixes a namespace, attributes, an entity, a comment and a processing
    // instruction, so that many different allocations happen during the build.
    const std::string xml = "<?xml version='1.0'?><s xmlns:k='urn:k'><k:r a='1' b='2'>"
                            "text &amp; more<!--c--><?p d?></k:r><t/></s>";
    int failures = 0;
    // Each run gets a fresh allocator and stream, and fails at a different allocation number.
    for (int failAt = 1; failAt < 200; ++failAt) {
        XmlTest::CheckingAllocator allocator;
        XmlTest::ByteStream stream(xml);
        {
            XmlDomReader reader(&allocator, 16);
            reader.SetOptions(0x13);
            allocator.mnFailAt = failAt;
            reader.PushInputStream(&stream, XmlReader::kEncodingDetect, nullptr, 8);
            DomDocument document;
            const int result = reader.Build(document);
            // A count beyond failAt shows that the failing allocation was reached. A run that
            // never reaches it must build completely.
            const bool failed = allocator.mnCount > failAt;
            EXPECT_EQ(result, failed ? 0 : 1) << failAt;
            failures += failed;
            Outline outline;
            // Walking the partial tree must work after a failed build.
            document.Iterate(&outline);
        }
        EXPECT_EQ(allocator.Live(), 0u) << failAt;
        EXPECT_EQ(allocator.mnBadFrees, 0) << failAt;
        EXPECT_EQ(stream.mnRefs, 0) << failAt;
    }
    // More than 20 of the runs must actually hit a failure, so the loop reaches well into the
    // build's allocations.
    EXPECT_GT(failures, 20);
}

// Children come from the reader's allocator and go back to it even when the
// root was made with another.
TEST(XmlDom, ChildrenGoBackToTheirOwnAllocator)
{
    XmlTest::CheckingAllocator rootAllocator, readerAllocator;
    XmlTest::ByteStream stream("<a><b/></a>");
    {
        // The root comes from rootAllocator, while the children are made by the reader with
        // readerAllocator.
        DomDocument document(nullptr, DomNode::kWholeLength, nullptr, &rootAllocator);
        XmlDomReader reader(&readerAllocator);
        reader.PushInputStream(&stream, XmlReader::kEncodingDetect);
        ASSERT_EQ(reader.Build(document), 1);
        // Clear frees the children while the reader is still alive. The checks after the scope
        // show that each block went back to the allocator it came from.
        document.Clear();
        EXPECT_TRUE(document.GetChildren().empty());
    }
    EXPECT_EQ(rootAllocator.Live(), 0u);
    EXPECT_EQ(readerAllocator.Live(), 0u);
    EXPECT_EQ(rootAllocator.mnBadFrees + readerAllocator.mnBadFrees, 0);
}

TEST(XmlDom, CloneCopiesTheSubtree)
{
    // 0x03 keeps the comment and the processing instruction in the tree, as the expected walk
    // shows.
    Built b("<a k='v'><!--c--><b>t</b><?p d?></a>", 0x03);
    ASSERT_EQ(b.result, 1);
    DomElement& a = b.Child(b.document, 0);
    // The live block count before cloning, compared with the count after the copy is deleted.
    const size_t live = b.allocator.Live();
    DomNode* copy = a.Clone();
    ASSERT_NE(copy, nullptr);
    // The copy keeps the original's parent, but its children point at the copy.
    EXPECT_EQ(copy->GetParent(), a.GetParent());
    for (DomNode* child : copy->GetChildren())
        EXPECT_EQ(child->GetParent(), copy); // not the original
    Outline original, copied;
    a.Iterate(&original);
    copy->Iterate(&copied);
    EXPECT_EQ(copied.mText, original.mText);
    EXPECT_EQ(copied.mText, "<a !c <b 't' >b ?p=d >a");
    ASSERT_NE(static_cast<DomElement*>(copy)->GetAttribute("k"), nullptr);
    b.document.Clear(); // the copy owns its own nodes
    EXPECT_EQ(copied.mText, "<a !c <b 't' >b ?p=d >a");
    delete copy;
    // The count falls below the pre-clone figure because the original tree was cleared as well as
    // the copy deleted.
    EXPECT_LT(b.allocator.Live(), live);
    EXPECT_EQ(b.allocator.mnBadFrees, 0);

    DomDocument stackDocument; // no allocator: no copy
    EXPECT_EQ(stackDocument.Clone(), nullptr);
}

} // namespace
