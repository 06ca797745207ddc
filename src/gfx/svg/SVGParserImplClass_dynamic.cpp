// Rewriting the dynamic groups of a document through the translator.

#include "gfx/svg/SVGParserImplClass.h"

#include <algorithm>

namespace Qorv::SVG {

void SVGParserImplClass::TranslateDynamicGroups()
{
    // Needs a root. Only direct children of the root whose id starts with "dynamic:" are visited.
    for (COM::AutoRefCount<SVGClass>& container : m_root->m_children) {
        if (container->m_id.compare(0, 8, "dynamic:") != 0)
            continue;
        // Only group children are rewritten. They are replaced in place through the reference, and
        // a null translation leaves the group.
        for (COM::AutoRefCount<SVGClass>& child : container->m_children) {
            if (child->m_type == kSVGNodeGroup) {
                COM::AutoRefCount<SVGClass> translated = TranslateNode(child);
                if (translated)
                    child = translated;
            }
        }
    }
}

COM::AutoRefCount<SVGClass> SVGParserImplClass::TranslateNode(COM::AutoRefCount<SVGClass>& group)
{
    // Any child count other than one, zero included, goes to the text-group path.
    if (group->m_children.size() != 1)
        return TranslateTextGroup(group);
    COM::AutoRefCount<SVGClass> only = group->m_children.front();
    // The lone child's reference is translated with no arguments, and the group's transform is
    // folded into it so the child can replace the group.
    only->m_href = m_translator->TranslateText(only->m_href, {});
    only->m_transform = group->m_transform * only->m_transform;
    return only;
}

// A group without a text node stays as it is.
COM::AutoRefCount<SVGClass> SVGParserImplClass::TranslateTextGroup(
    COM::AutoRefCount<SVGClass>& group)
{
    COM::AutoRefCount<SVGClass> text;
    for (COM::AutoRefCount<SVGClass>& child : group->m_children) {
        if (child->m_type == kSVGNodeText) {
            text = child;
        } else if (child->m_type == kSVGNodeRect && !child->m_id.empty()) {
            group->m_size = child->m_size;
            group->m_transform = group->m_transform * child->m_transform;
            std::vector<std::string> pieces = SplitString(child->m_id, ':');
            pieces.pop_back();
            if (!pieces.empty()) {
                group->m_hAlignment = convertToHAlignment(pieces[0]);
                group->m_vAlignment = convertToVAlignment(pieces[0]);
            }
        }
    }
    if (!text)
        return {};
    const float w = group->m_size[0], h = group->m_size[1];
    const float longer = std::max(w, h), shorter = std::min(w, h);
    // The centre of the box, in the frame the group's transform maps to.
    const Vector4 centre = group->m_transform.Transform({w / 2, h / 2, 0, 1});
    Matrix44& m = text->m_transform;
    // Keeps the text's axis rows and rewrites only its translation row, so that a box of longer by
    // shorter is centred there. A 40 by 100 box still lays the text along 100.
    for (int c = 0; c < 4; ++c)
        m.at(3, c) = centre[c] - longer / 2 * m.at(0, c) - shorter / 2 * m.at(1, c);
    text->m_hAlignment = group->m_hAlignment;
    text->m_vAlignment = group->m_vAlignment;
    text->m_size = {longer, shorter, 0, 1};
    // An id of "a:b:c:" splits into {"a", "b", "c", ""}; dropping the last and first pieces leaves
    // the arguments {"b", "c"}.
    std::vector<std::string> arguments = SplitString(group->m_id, ':');
    arguments.pop_back();
    if (!arguments.empty())
        arguments.erase(arguments.begin());
    text->m_text = m_translator->TranslateText(text->m_text, arguments);
    return text;
}

} // namespace Qorv::SVG
