#pragma once
// Reads a small subset of SVG into a tree of SVGClass nodes: svg, g, rect,
// text, image and line elements with fills, strokes, positions, sizes, fonts,
// anchors, image references and matrix(a b c d e f) transforms. Text boxes
// and lines are resolved into each node's transform. Elements of other names
// are skipped with everything below them; elements whose id begins with
// "drafting:" are left out of the tree. With a translator installed, each
// group below a top-level group whose id begins with "dynamic:" becomes one
// node: its text translated from its key and centred on its box, or its single
// child with a translated image reference. Main thread only.

#include "files/xml/IDomContentHandler.h"
#include "gfx/svg/ISVGTranslationClass.h"
#include "gfx/svg/SVGClass.h"

#include <string>
#include <vector>

namespace Qorv::XML {
class DomAttribute;
class XmlDomReader;
} // namespace Qorv::XML

namespace Qorv::SVG {

class SVGParserImplClass : public SVGBase, public XML::IDomContentHandler {
public:
    explicit SVGParserImplClass(Allocator::ICoreAllocator* allocator);
    ~SVGParserImplClass() override;

    // Takes a reference on the new translator and releases the old one.
    virtual void SetTranslationInterface(COM::AutoRefCount<ISVGTranslationClass>& translator);
    // The root of the document read from `reader`; empty without one.
    virtual COM::AutoRefCount<SVGClass> Parse(XML::XmlDomReader& reader);
    uint32_t StartElement(XML::DomElement& element) override;
    uint32_t EndElement(XML::DomElement& element) override;

    // "none" (any case) is transparent; else #RRGGBB or #RRGGBBAA (alpha 255
    // unless the text has exactly nine characters).
    static Vector4 ParseColour(const std::string& text);
    // A missing attribute leaves `colour` as it is.
    static void ParseColour(const XML::DomAttribute* attribute, Vector4& colour);
    // The part before the first '.': "left", "begin", "start", "center",
    // "middle", "right", "end"; anything else is centre.
    static Text::HAlignment convertToHAlignment(const std::string& text);
    // The part after the first '.': "top", "middle", "bottom"; else top.
    static Text::VAlignment convertToVAlignment(const std::string& text);
    // The pieces between separators, empty ones included.
    static std::vector<std::string> SplitString(const std::string& text, char separator);

private:
    void ReadAttributes(XML::DomElement& element, SVGClass& node);
    void ApplyTransformAttribute(XML::DomElement& element, SVGClass& node);
    void PlaceText(SVGClass& node);
    void PlaceLine(XML::DomElement& element, SVGClass& node);
    void TranslateDynamicGroups();
    COM::AutoRefCount<SVGClass> TranslateNode(COM::AutoRefCount<SVGClass>& group);
    COM::AutoRefCount<SVGClass> TranslateTextGroup(COM::AutoRefCount<SVGClass>& group);

    std::vector<COM::AutoRefCount<SVGClass>> m_stack;
    COM::AutoRefCount<SVGClass> m_root;
    COM::AutoRefCount<ISVGTranslationClass> m_translator;
    int m_skipDepth = 0; // > 0 inside an element of an unknown name
};

// A parser from `allocator` with one reference; empty when the allocation fails.
COM::AutoRefCount<SVGParserImplClass> CreateParser(Allocator::ICoreAllocator* allocator);

// Case-insensitive order of element names (a prefix sorts first).
struct str_less_i {
    bool operator()(const std::string& a, const std::string& b) const;
};

} // namespace Qorv::SVG
