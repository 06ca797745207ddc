// Reading the attributes of one element into its node.

#include "core/stdc/IntegerConversion.h"
#include "files/xml/DomAttribute.h"
#include "files/xml/DomElement.h"
#include "gfx/svg/SVGParserImplClass.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace Qorv::SVG {
namespace {

// Returns null when the element has no attribute of that name, so callers can tell a missing
// attribute from an empty one.
const char* Value(XML::DomElement& element, const char* name)
{
    XML::DomAttribute* attribute = element.GetAttribute(name);
    return attribute ? attribute->GetValue().c_str() : nullptr;
}

// A missing attribute reads as 0. atof stops at the first character that cannot be part of a
// number, so "12px" gives 12 and "px" gives 0.
float Number(XML::DomElement& element, const char* name)
{
    const char* value = Value(element, name);
    return value ? float(std::atof(value)) : 0.0f;
}

// Reads two hex digits starting at `start`; a start past the end gives 0. For example, "#ff8000"
// with start 3 reads "80", which is 128.
int HexPair(const std::string& text, size_t start)
{
    if (start >= text.size())
        return 0;
    const std::string pair = text.substr(start, 2);
    return int(StdC::StrtoI32(pair.c_str(), nullptr, 16));
}

} // namespace

// Components are on a 0 to 255 scale, and the offsets 1, 3 and 5 skip one leading character.
// "none", in any case, gives transparent black. Nine characters carry an alpha, so "#ff800080"
// gives (255, 128, 0, 128); any other length gets alpha 255.
Vector4 SVGParserImplClass::ParseColour(const std::string& text)
{
    if (text.size() == 4 && strcasecmp(text.c_str(), "none") == 0)
        return {0, 0, 0, 0};
    const float alpha = text.size() == 9 ? float(HexPair(text, 7)) : 255.0f;
    return {float(HexPair(text, 1)), float(HexPair(text, 3)), float(HexPair(text, 5)), alpha};
}

// A missing attribute leaves `colour` as it was, so an earlier value survives.
void SVGParserImplClass::ParseColour(const XML::DomAttribute* attribute, Vector4& colour)
{
    if (attribute)
        colour = ParseColour(attribute->GetValue().c_str());
}

// Uses the text before the first dot, or all of it when there is none. "end.bottom" gives right;
// any word not listed, "middle" included, gives centre.
Text::HAlignment SVGParserImplClass::convertToHAlignment(const std::string& text)
{
    const std::string word = text.substr(0, text.find('.'));
    if (word == "left" || word == "begin" || word == "start")
        return Text::kHAlignLeft;
    if (word == "right" || word == "end")
        return Text::kHAlignRight;
    return Text::kHAlignCenter;
}

// Uses the text after the first dot, so "left.bottom" gives bottom. With no dot, or an unknown
// word, the result is top.
Text::VAlignment SVGParserImplClass::convertToVAlignment(const std::string& text)
{
    const size_t dot = text.find('.');
    const std::string word = dot == std::string::npos ? std::string() : text.substr(dot + 1);
    if (word == "middle")
        return Text::kVAlignMiddle;
    if (word == "bottom")
        return Text::kVAlignBottom;
    return Text::kVAlignTop;
}

// Always returns at least one piece, and neighbouring separators give empty pieces. For example,
// "" gives {""}, "a::b" gives {"a", "", "b"}, and "x:y:" gives {"x", "y", ""}.
std::vector<std::string> SVGParserImplClass::SplitString(const std::string& text, char separator)
{
    std::vector<std::string> pieces;
    size_t start = 0;
    for (size_t at = text.find(separator); at != std::string::npos;
         at = text.find(separator, start)) {
        pieces.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    pieces.push_back(text.substr(start));
    return pieces;
}

// Only attributes that are present overwrite fields of the node; the others keep their earlier
// values.
void SVGParserImplClass::ReadAttributes(XML::DomElement& element, SVGClass& node)
{
    ParseColour(element.GetAttribute("fill"), node.m_fill);
    ParseColour(element.GetAttribute("stroke"), node.m_stroke);
    // Read as a base-10 integer, so "2.5" becomes 2.
    if (const char* width = Value(element, "stroke-width"))
        node.m_strokeWidth = int(StdC::StrtoI32(width, nullptr, 10));
    if (const char* id = Value(element, "id"))
        node.m_id = id;
    // Points are row vectors, so the left factor acts first: x and y move the node in its own
    // frame before any transform it already has.
    if (Value(element, "x"))
        node.m_transform = Matrix44::Translation(Number(element, "x"), 0) * node.m_transform;
    if (Value(element, "y"))
        node.m_transform = Matrix44::Translation(0, Number(element, "y")) * node.m_transform;
    if (Value(element, "font-size"))
        node.m_fontSize = Number(element, "font-size");
    if (Value(element, "width"))
        node.m_size[0] = Number(element, "width");
    if (Value(element, "height"))
        node.m_size[1] = Number(element, "height");
    if (const char* family = Value(element, "font-family"))
        node.m_fontFamily = family;
    if (const char* href = Value(element, "xlink:href"))
        node.m_href = href;
    // Only the horizontal alignment comes from text-anchor; its "middle" falls through to centre.
    if (const char* anchor = Value(element, "text-anchor"))
        node.m_hAlignment = convertToHAlignment(anchor);
}

// Only matrix(a b c d e f) with single spaces is understood; any other form
// leaves the transform as it is.
void SVGParserImplClass::ApplyTransformAttribute(XML::DomElement& element, SVGClass& node)
{
    // Eight characters is the least that can hold "matrix(" plus a closing character.
    const char* value = Value(element, "transform");
    if (value == nullptr || std::strlen(value) < 8 || std::strncmp(value, "matrix(", 7) != 0)
        return;
    // Drops "matrix(" and the last character, so "matrix(1 0 0 1 5 6)" leaves "1 0 0 1 5 6".
    const std::string inner(value + 7, std::strlen(value) - 8);
    const std::vector<std::string> parts = SplitString(inner, ' ');
    // Pieces past the sixth are ignored. An empty piece from a doubled space counts as one of the
    // six and reads as 0.
    if (parts.size() < 6)
        return;
    float v[6];
    for (int i = 0; i < 6; ++i)
        v[i] = float(std::atof(parts[size_t(i)].c_str()));
    // Multiplied on the right, so it acts after the x and y translations already in the transform.
    node.m_transform = node.m_transform * Matrix44::Affine(v[0], v[1], v[2], v[3], v[4], v[5]);
}

// The box is as wide as the document, its top one font size above the
// baseline point, and the point is its left edge, middle or right edge.
void SVGParserImplClass::PlaceText(SVGClass& node)
{
    // Without a root the box has zero width and is never shifted sideways.
    const float width = m_root ? m_root->m_size[0] : 0.0f;
    node.m_size[0] = width;
    node.m_size[1] = node.m_fontSize;
    // Lifts the box by one font size so that its bottom sits on the point. With font size 20 and a
    // point at y 100, the top is at 80.
    node.m_transform = Matrix44::Translation(0, -node.m_fontSize) * node.m_transform;
    // A centred box starts half the document width left of the point: 400 units for a document 800
    // wide.
    if (node.m_hAlignment == Text::kHAlignCenter)
        node.m_transform = Matrix44::Translation(-width / 2, 0) * node.m_transform;
    else if (node.m_hAlignment == Text::kHAlignRight)
        node.m_transform = Matrix44::Translation(-width, 0) * node.m_transform;
}

// In its own frame a line runs from (0, 0) along x for its length.
void SVGParserImplClass::PlaceLine(XML::DomElement& element, SVGClass& node)
{
    // Missing coordinates count as 0.
    const float x1 = Number(element, "x1"), y1 = Number(element, "y1");
    const float dx = Number(element, "x2") - x1, dy = Number(element, "y2") - y1;
    // For example, (0, 0) to (3, 4) gives length 5 and angle atan2(4, 3).
    node.m_size[0] = std::sqrt(dx * dx + dy * dy);
    // Replaces any transform set earlier, x and y included. The rotation acts first, and the
    // translation then moves the start to (x1, y1).
    node.m_transform = Matrix44::Rotation(std::atan2(dy, dx)) * Matrix44::Translation(x1, y1);
}

} // namespace Qorv::SVG
