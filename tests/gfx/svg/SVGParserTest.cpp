/*
 * Tests the SVG parser through GfxTest::ParseSvg, which turns a document string into a tree of
 * SVGClass nodes, and through its static helpers for colours, alignments and string splitting. Svg
 * wraps a body in a root element of the given width and height 300, and Child and ExpectRow read
 * back children and transform rows. The cases cover element matching, attribute inheritance, the
 * transforms given to shapes, texts and lines, dropped unknown and drafting elements, and dynamic
 * groups that a translator turns into text or image nodes.
 */
#include "../SvgDocuments.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using GfxTest::ParseSvg;
using Qorv::COM::AutoRefCount;
using Qorv::SVG::SVGClass;
using Qorv::SVG::SVGParserImplClass;
using tq::math::vpu::Vector4;

std::string Svg(const std::string& body, int width = 400)
{
    return "<svg width=\"" + std::to_string(width) + "\" height=\"300\">" + body + "</svg>";
}

SVGClass& Child(const AutoRefCount<SVGClass>& node, size_t index)
{
    // at() throws when the index is out of range, so a missing child fails the test instead of
    // reading past the vector.
    return *node->m_children.at(index);
}

void ExpectRow(
    const tq::math::vpu::Matrix44& m, int row, std::vector<float> expected, const char* label)
{
    for (int c = 0; c < 4; ++c)
        EXPECT_NEAR(m.at(row, c), expected[size_t(c)], 1e-4)
            << label << " row " << row << " column " << c;
}

TEST(SVGParser, ElementNamesInAnyCaseAndUnknownElementsSkippedWhole)
{
    // Element names match in any case, while defs and path are dropped with everything inside
    // them, so only RECT and G remain at the top.
    const auto root
        = ParseSvg(Svg("<RECT width=\"5\"/><defs><rect width=\"9\"/><g><text>x</text></g></defs>"
                       "<path d=\"M0 0\"/><G><Line x2=\"3\"/></G>"));
    ASSERT_TRUE(root);
    EXPECT_EQ(root->Type(), Qorv::SVG::kSVGNodeSvg);
    EXPECT_FLOAT_EQ(root->Size().x, 400);
    ASSERT_EQ(root->NumberOfChildren(), 2);
    EXPECT_EQ(Child(root, 0).Type(), Qorv::SVG::kSVGNodeRect);
    EXPECT_EQ(Child(root, 1).Type(), Qorv::SVG::kSVGNodeGroup);
    EXPECT_EQ(Child(root, 1).m_children.at(0)->Type(), Qorv::SVG::kSVGNodeLine);
    // A nested svg element becomes the root.
    const auto nested = ParseSvg(Svg("<g><svg width=\"77\"/></g>"));
    EXPECT_FLOAT_EQ(nested->Size().x, 77);
}

TEST(SVGParser, Colours)
{
    struct Case {
        const char* text;
        Vector4 colour;
    } cases[] = {
        {"#FF000080", {255, 0, 0, 128}},
        {"#00FF00", {0, 255, 0, 255}},
        {"NONE", {0, 0, 0, 0}},
        {"none", {0, 0, 0, 0}},
        {"#1234", {18, 52, 0, 255}},
        {"", {0, 0, 0, 255}},
    };
    for (const Case& c : cases) {
        // Hex digits are read in pairs: "#1234" gives 0x12 = 18 and 0x34 = 52, blue 0 and alpha
        // 255. Six digits mean full alpha, eight carry their own alpha, "none" in any case is
        // transparent and an empty string is opaque black.
        const Vector4 v = SVGParserImplClass::ParseColour(c.text);
        for (int i = 0; i < 4; ++i)
            EXPECT_FLOAT_EQ(v[i], c.colour[i]) << c.text << " [" << i << "]";
    }
}

TEST(SVGParser, InheritedAndOwnAttributes)
{
    const auto root
        = ParseSvg(Svg("<g fill=\"#0000FF\" stroke-width=\"2.7\" font-size=\"9\">"
                       "<rect/><rect fill=\"#00FF00\" stroke-width=\"5\"/></g><rect/>"));
    const SVGClass& group = Child(root, 0);
    // The stroke width is kept as a whole number, so an inherited 2.7 reads back as 2.
    EXPECT_EQ(group.StrokeWidth(), 2);
    EXPECT_FLOAT_EQ(group.m_children[0]->FillColour().z, 255);
    EXPECT_FLOAT_EQ(group.m_children[0]->FontSize(), 9);
    EXPECT_FLOAT_EQ(group.m_children[1]->FillColour().y, 255);
    EXPECT_FLOAT_EQ(group.m_children[1]->FillColour().z, 0);
    EXPECT_EQ(group.m_children[1]->StrokeWidth(), 5);
    // The lone rect outside the group inherits nothing: its fill is opaque black and its stroke
    // transparent.
    EXPECT_FLOAT_EQ(Child(root, 1).FillColour().w, 255); // black by default
    EXPECT_FLOAT_EQ(Child(root, 1).StrokeColour().w, 0);
}

TEST(SVGParser, PositionsTransformsTextsAndLines)
{
    const auto root
        = ParseSvg(Svg("<rect x=\"10\" y=\"20\" transform=\"matrix(2 0 0 2 5 5)\"/>"
                       "<text y=\"30\" font-size=\"12\" text-anchor=\"middle\">Key</text>"
                       "<text x=\"50\" y=\"30\" font-size=\"12\" text-anchor=\"end\">K</text>"
                       "<line x1=\"0\" y1=\"0\" x2=\"3\" y2=\"4\" stroke-width=\"3\"/>"
                       "<rect transform=\"rotate(45)\"/>"));
    ExpectRow(Child(root, 0).Transform(), 0, {2, 0, 0, 0}, "matrix");
    // Translation row = (5, 5) plus the scaled position (2 * 10, 2 * 20) = (25, 45).
    ExpectRow(Child(root, 0).Transform(), 3, {25, 45, 0, 1}, "matrix");
    const SVGClass& middle = Child(root, 1);
    EXPECT_EQ(middle.Text(), "Key");
    EXPECT_FLOAT_EQ(middle.Size().x, 400);
    EXPECT_FLOAT_EQ(middle.Size().y, 12);
    // The middle-anchored text box spans the document width of 400, so its x shifts by -200; its y
    // is 30 - 12 = 18, the baseline less the font size.
    ExpectRow(middle.Transform(), 3, {-200, 18, 0, 1}, "middle text");
    // End anchoring shifts by the whole width: 50 - 400 = -350.
    ExpectRow(Child(root, 2).Transform(), 3, {-350, 18, 0, 1}, "end text");
    const SVGClass& line = Child(root, 3);
    // The line becomes a box as long as the segment from (0, 0) to (3, 4), which is 5, rotated by
    // atan2(4, 3).
    EXPECT_FLOAT_EQ(line.Size().x, 5);
    const float angle = std::atan2(4.0f, 3.0f);
    ExpectRow(line.Transform(), 0, {std::cos(angle), std::sin(angle), 0, 0}, "line");
    // rotate(45) is not handled, so the transform stays the identity.
    ExpectRow(Child(root, 4).Transform(), 0, {1, 0, 0, 0}, "unknown transform form");
}

TEST(SVGParser, DraftingElementsAreLeftOutWithTheirChildren)
{
    // An id starting with "Drafting:" removes the element and its children, leaving only "kept".
    const auto root = ParseSvg(
        Svg("<g><rect id=\"Drafting:guide\"><rect id=\"inner\"/></rect><rect id=\"kept\"/></g>"));
    const SVGClass& group = Child(root, 0);
    ASSERT_EQ(group.NumberOfChildren(), 1);
    EXPECT_EQ(group.m_children[0]->Id(), "kept");
}

TEST(SVGParser, AlignmentsAndSplitting)
{
    struct Align {
        const char* text;
        int h, v;
    } aligns[] = {{"left.middle", 0, 1}, {"start", 0, 0}, {"end.bottom", 2, 2}, {"Left", 1, 0},
        {"center.TOP", 1, 0}, {"begin.top", 0, 0}, {"", 1, 0}};
    for (const Align& a : aligns) {
        // The part before '.' gives the horizontal alignment and the part after it the vertical
        // one. Matching is case-sensitive, so "Left" and "TOP" fall back to the defaults: 1
        // horizontally and 0 vertically.
        EXPECT_EQ(int(SVGParserImplClass::convertToHAlignment(a.text)), a.h) << a.text;
        EXPECT_EQ(int(SVGParserImplClass::convertToVAlignment(a.text)), a.v) << a.text;
    }
    using Pieces = std::vector<std::string>;
    // Empty pieces are kept, between two separators and after a trailing one.
    EXPECT_EQ(SVGParserImplClass::SplitString("a::b", ':'), (Pieces {"a", "", "b"}));
    EXPECT_EQ(SVGParserImplClass::SplitString("", ':'), (Pieces {""}));
    EXPECT_EQ(SVGParserImplClass::SplitString("x:", ':'), (Pieces {"x", ""}));
}

const char kDynamic[] = "<g id=\"dynamic:texts\">"
                        "<g id=\"price:$:200:_1_\" transform=\"matrix(1 0 0 1 10 20)\">"
                        "<rect id=\"right.bottom:b\" x=\"5\" width=\"100\" height=\"20\"/>"
                        "<text font-size=\"8\">rent.1.2</text></g>"
                        "<g><image xlink:href=\"art/key\" width=\"4\" height=\"4\" x=\"3\"/></g>"
                        "<rect id=\"untouched\"/></g>"
                        "<g id=\"static\"><g><text>plain</text></g></g>";

TEST(SVGParser, DynamicGroupsBecomeTranslatedNodes)
{
    // Only when this translator is passed do the dynamic groups become nodes; it records how often
    // it is called.
    AutoRefCount<GfxTest::EchoTranslator> translator(
        Qorv::SVG::SVGNew<GfxTest::EchoTranslator>(nullptr, 4));
    const auto root
        = ParseSvg(Svg(kDynamic), AutoRefCount<Qorv::SVG::ISVGTranslationClass>(translator.get()));
    const SVGClass& dynamic = Child(root, 0);
    ASSERT_EQ(dynamic.NumberOfChildren(), 3);
    const SVGClass& text = *dynamic.m_children[0];
    EXPECT_EQ(text.Type(), Qorv::SVG::kSVGNodeText);
    // The group id "price:$:200:_1_" supplies the arguments "$" and "200", which the translator
    // appends to the text.
    EXPECT_EQ(text.Text(), "rent.1.2($,200)");
    // The alignment comes from the rect id "right.bottom:b", and the text box takes that rect's
    // 100 x 20 size.
    EXPECT_EQ(text.Alignment(), Qorv::Text::kHAlignRight);
    EXPECT_EQ(text.VertAlignment(), Qorv::Text::kVAlignBottom);
    EXPECT_FLOAT_EQ(text.Size().x, 100);
    EXPECT_FLOAT_EQ(text.Size().y, 20);
    // Centred on the box: centre (15 + 50, 20 + 10) less half the box.
    ExpectRow(text.Transform(), 3, {15, 20, 0, 1}, "dynamic text");
    const SVGClass& image = *dynamic.m_children[1];
    EXPECT_EQ(image.Type(), Qorv::SVG::kSVGNodeImage);
    EXPECT_EQ(image.XLinkHREF(), "art/key()");
    EXPECT_EQ(dynamic.m_children[2]->Id(), "untouched");
    EXPECT_EQ(Child(root, 1).m_children[0]->Type(), Qorv::SVG::kSVGNodeGroup); // not dynamic
    // One call for the text and one for the image; the untouched rect and the static group make
    // none.
    EXPECT_EQ(translator->calls, 2);

    const auto plain = ParseSvg(Svg(kDynamic));
    EXPECT_EQ(Child(plain, 0).m_children[0]->Type(), Qorv::SVG::kSVGNodeGroup);
}

TEST(SVGParser, NoRootAndBrokenDocuments)
{
    // A document without an svg root gives nothing, and so does an empty string.
    EXPECT_FALSE(ParseSvg("<g><rect/></g>"));
    EXPECT_FALSE(ParseSvg(""));
    // A truncated document may or may not yield a root; if it does, the unfinished rect must not
    // appear as a child.
    const auto cut = ParseSvg("<svg width=\"10\"><rect");
    if (cut) {
        EXPECT_EQ(cut->NumberOfChildren(), 0);
    }
}

} // namespace
