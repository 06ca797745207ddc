// A small vector image of our own, built into a tree and walked the way the
// image parser does: element starts and ends, attributes by name.
#include "files/xml/DomCharacterData.h"
#include "files/xml/DomDocument.h"
#include "files/xml/DomElement.h"
#include "files/xml/XmlDomReader.h"
#include "files/xml/XmlTestSupport.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using namespace Qorv::XML;

// Indented element outline, plus the elements found by id.
class ShapeCollector : public IDomContentHandler {
public:
    // One line per element, indented two spaces per nesting level.
    std::string mOutline;
    // Element pointers keyed by their id value. They point into the document and hold only until
    // document.Clear.
    std::map<std::string, DomElement*> mById;

    uint32_t StartElement(DomElement& e) override
    {
        // The post-increment indents by the depth before this element, so the root gets 0 spaces
        // and its children 2. EndElement's decrement brings siblings back to the same indent.
        mOutline += std::string(size_t(mDepth++) * 2, ' ') + e.GetName().c_str() + "\n";
        if (DomAttribute* id = e.GetAttribute("ID"))
            mById[id->GetValue().c_str()] = &e;
        return 1;
    }
    uint32_t EndElement(DomElement&) override
    {
        --mDepth;
        return 1;
    }

private:
    int mDepth = 0;
};

// A missing attribute returns "(none)", so it compares as an ordinary string instead of
// dereferencing null.
std::string Attribute(DomElement& e, const char* name)
{
    DomAttribute* a = e.GetAttribute(name);
    return a ? a->GetValue().c_str() : "(none)";
}

TEST(XmlSvgDom, BadgeBuildsAndWalks)
{
    XmlTest::CheckingAllocator allocator;
    XmlTest::ByteStream stream(XmlTest::ReadFixture("xml/rent-badge.svg"));
    {
        XmlDomReader reader(&allocator);
        reader.PushInputStream(&stream, XmlReader::kEncodingUTF8, "rent-badge.svg");
        DomDocument document;
        // ASSERT returns from the test on failure, printing the reader's result code in hex.
        ASSERT_EQ(reader.Build(document), 1) << std::hex << reader.GetResult();
        EXPECT_STREQ(reader.GetVersion(), "1.0");

        ShapeCollector shapes;
        document.Iterate(&shapes);
        EXPECT_EQ(shapes.mOutline,
            "svg\n"
            "  title\n"
            "  defs\n"
            "    linearGradient\n"
            "      stop\n"
            "      stop\n"
            "  rect\n"
            "  g\n"
            "    circle\n"
            "    path\n"
            "  use\n"
            "  text\n");
        ASSERT_EQ(shapes.mById.count("coin"), 1u);
        ASSERT_EQ(shapes.mById.count("tile"), 1u);
        DomElement& coin = *shapes.mById["coin"];
        EXPECT_EQ(Attribute(coin, "transform"), "translate(30 40)");
        // Takes coin's second child and treats it as an element; its Stroke-Width is then read.
        auto circle = static_cast<DomElement*>(*++coin.GetChildren().begin());
        EXPECT_EQ(Attribute(*circle, "Stroke-Width"), "2");

        // The root keeps its ordinary attributes; namespace declarations are not among them.
        // (White space around it is text of the document.)
        ASSERT_EQ(document.GetChildren().size(), 4u);
        // With four top-level children, ++ ++begin() selects the third, index 2. The next line
        // checks it is an element before its attributes are used.
        DomElement& svg = static_cast<DomElement&>(**++ ++document.GetChildren().begin());
        ASSERT_EQ(svg.GetNodeType(), XmlReader::kTypeElement);
        EXPECT_EQ(Attribute(svg, "viewBox"), "0 0 120 80");
        EXPECT_EQ(Attribute(svg, "xmlns"), "(none)");
        // Only ordinary attributes remain on svg, three of them, since namespace declarations
        // never enter the attribute list.
        EXPECT_EQ(svg.GetAttributes()->size(), 3u);

        std::string label;
        for (DomNode* child : svg.GetChildren()) {
            if (std::string(child->GetName().c_str()) == "text")
                child->GetInnerText(label);
        }
        EXPECT_EQ(label, "Rent \xC3\x97 2 & more");
        std::string title;
        svg.GetInnerText(title);
        EXPECT_NE(title.find("Double rent"), std::string::npos);
        // Clear releases the nodes while the allocator still exists. After the block, the
        // allocator must report no live blocks and no mismatched frees.
        document.Clear();
    }
    EXPECT_EQ(allocator.Live(), 0u);
    EXPECT_EQ(allocator.mnBadFrees, 0);
}

} // namespace
