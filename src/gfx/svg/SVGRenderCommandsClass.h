#pragma once
// Walks a document tree in two passes: a preparation pass that reaches every
// text node not below another drawable node, and a drawing pass in document
// order, depth first, that hands rects, images, lines and texts to the
// operations a subclass implements.

#include "gfx/svg/SVGClass.h"

namespace Qorv::SVG {

using tq::math::vpu::Vector2;

class SVGRenderCommandsClass : public SVGBase {
public:
    using SVGBase::SVGBase;

    void RenderDocument(COM::AutoRefCount<SVGConstClass>& root);
    void RenderNode(COM::AutoRefCount<SVGConstClass>& node, bool prerender);

    virtual void OnBeginDocument(const Vector2& size) = 0;
    virtual void OnRenderRect(COM::AutoRefCount<SVGConstClass>& node) = 0;
    // Texts: called in both passes; does nothing here.
    virtual void OnRenderType(COM::AutoRefCount<SVGConstClass>& node, bool prerender);
    // Between the two passes; does nothing here.
    virtual void OnFinishedPrerender() { }
    virtual void OnRenderImage(COM::AutoRefCount<SVGConstClass>& node) = 0;
    virtual void OnRenderLine(COM::AutoRefCount<SVGConstClass>& node) = 0;
    // After the drawing pass; does nothing here.
    virtual void OnEndDocument() { }
};

} // namespace Qorv::SVG
