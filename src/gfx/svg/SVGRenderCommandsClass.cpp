/*
 * Drives a subclass through one document in two passes over the same tree: a preparation pass, the
 * prerender callback, then a drawing pass, all between the begin and end callbacks. RenderNode
 * picks a callback from each node's type.
 */
#include "gfx/svg/SVGRenderCommandsClass.h"

namespace Qorv::SVG {

void SVGRenderCommandsClass::RenderDocument(COM::AutoRefCount<SVGConstClass>& root)
{
    // A null root produces no callbacks at all.
    if (!root)
        return;
    const Vector4 size = root->Size();
    OnBeginDocument({size.x, size.y});
    RenderNode(root, true);
    OnFinishedPrerender();
    RenderNode(root, false);
    OnEndDocument();
}

void SVGRenderCommandsClass::OnRenderType(COM::AutoRefCount<SVGConstClass>&, bool) { }

void SVGRenderCommandsClass::RenderNode(COM::AutoRefCount<SVGConstClass>& node, bool prerender)
{
    const int count = node->NumberOfChildren();
    const SVGNodeType type = node->Type();
    if (!prerender && type == kSVGNodeImage) {
        OnRenderImage(node);
        return;
    }
    if (!prerender && type == kSVGNodeRect) {
        OnRenderRect(node);
        return;
    }
    if (type == kSVGNodeText) {
        OnRenderType(node, prerender);
        return;
    }
    // The preparation pass descends into every node that is not text. The drawing pass descends
    // only into svg and group nodes.
    if (prerender || type == kSVGNodeSvg || type == kSVGNodeGroup) {
        for (int i = 0; i < count; ++i) {
            COM::AutoRefCount<SVGConstClass> child = (*node)[i];
            RenderNode(child, prerender);
        }
        return;
    }
    // In the drawing pass, any other node type is drawn as a line.
    OnRenderLine(node);
}

} // namespace Qorv::SVG
