#pragma once
// One node of a parsed vector document (see SVGParserImplClass): its
// children in document order, its transform (row vectors, translation in the
// fourth row), colours (red, green, blue, alpha on 0 to 255), size, texts
// and alignments.

#include "core/com/AutoRefCount.h"
#include "gfx/svg/SVGBase.h"
#include "gfx/svg/VectorMath.h"
#include "text/TextAlignment.h"

#include <string>
#include <vector>

namespace Qorv::SVG {

enum SVGNodeType {
    kSVGNodeSvg = 0, // "svg"
    kSVGNodeGroup = 1, // "g"
    kSVGNodeRect = 2, // "rect"
    kSVGNodeText = 3, // "text"
    kSVGNodeImage = 4, // "image"
    kSVGNodeLine = 5, // "line"
};

using tq::math::vpu::Matrix44;
using tq::math::vpu::Vector4;

// The read-only view of a node that the renderer walks.
class SVGConstClass : public SVGBase {
public:
    using SVGBase::SVGBase;

    virtual const std::string& Id() const = 0;
    virtual const Matrix44& Transform() const = 0;
    virtual const Vector4& FillColour() const = 0;
    virtual const Vector4& StrokeColour() const = 0;
    virtual const std::string& XLinkHREF() const = 0;
    virtual const std::string& Text() const = 0;
    virtual int StrokeWidth() const = 0;
    virtual const std::string& FontFamily() const = 0;
    virtual float FontSize() const = 0;
    // Element 0 the width, element 1 the height (text boxes and lines: see the parser).
    virtual Vector4 Size() const = 0;
    virtual SVGNodeType Type() const = 0;
    virtual Text::HAlignment Alignment() const = 0;
    virtual Text::VAlignment VertAlignment() const = 0;
    virtual int NumberOfChildren() const = 0;
    // The child at `index` with a reference added; empty outside the children.
    virtual COM::AutoRefCount<SVGConstClass> operator[](int index) const = 0;
};

class SVGClass : public SVGConstClass {
public:
    SVGClass(Allocator::ICoreAllocator* allocator, SVGNodeType type);

    const std::string& Id() const override { return m_id; }
    const Matrix44& Transform() const override { return m_transform; }
    const Vector4& FillColour() const override { return m_fill; }
    const Vector4& StrokeColour() const override { return m_stroke; }
    const std::string& XLinkHREF() const override { return m_href; }
    const std::string& Text() const override { return m_text; }
    int StrokeWidth() const override { return m_strokeWidth; }
    const std::string& FontFamily() const override { return m_fontFamily; }
    float FontSize() const override { return m_fontSize; }
    Vector4 Size() const override { return m_size; }
    SVGNodeType Type() const override { return m_type; }
    Text::HAlignment Alignment() const override { return m_hAlignment; }
    Text::VAlignment VertAlignment() const override { return m_vAlignment; }
    int NumberOfChildren() const override { return int(m_children.size()); }
    COM::AutoRefCount<SVGConstClass> operator[](int index) const override;

    std::vector<COM::AutoRefCount<SVGClass>> m_children;
    std::string m_id;
    Matrix44 m_transform;
    Vector4 m_fill {0, 0, 0, 255};
    Vector4 m_stroke {0, 0, 0, 0};
    Vector4 m_size {0, 0, 0, 0};
    std::string m_href;
    std::string m_text;
    int m_strokeWidth = 1;
    SVGNodeType m_type;
    std::string m_fontFamily;
    float m_fontSize = 0;
    Text::HAlignment m_hAlignment = Text::kHAlignLeft;
    Text::VAlignment m_vAlignment = Text::kVAlignTop;
};

} // namespace Qorv::SVG
