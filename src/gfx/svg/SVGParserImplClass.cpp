/*
 * Turns an XML DOM into a tree of SVGClass nodes through the content-handler callbacks. Parse
 * builds the document, resets the root, the stack and the skip depth, and lets the document call
 * StartElement and EndElement for each element. m_stack holds the open nodes, so each new node
 * copies its parent's fill, stroke, stroke width and font and is appended to that parent's
 * children. m_skipDepth counts the open elements being skipped, so that their EndElement calls do
 * not pop the stack. After the walk, dynamic groups are translated when both a translator and a
 * root exist.
 */
#include "gfx/svg/SVGParserImplClass.h"

#include "files/xml/DomDocument.h"
#include "files/xml/DomElement.h"
#include "files/xml/XmlDomReader.h"

#include <cctype>
#include <map>
#include <strings.h>

namespace Qorv::SVG {

bool str_less_i::operator()(const std::string& a, const std::string& b) const
{
    // Lower-cases byte by byte over the shared length; when one name is a prefix of the other, the
    // shorter sorts first, so "G" and "g" are equivalent and "svg" sorts before "svgx".
    const size_t common = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < common; ++i) {
        const int ca = std::tolower(uint8_t(a[i]));
        const int cb = std::tolower(uint8_t(b[i]));
        if (ca != cb)
            return ca < cb;
    }
    return a.size() < b.size();
}

namespace {

// -1 for a name outside the table.
int NodeTypeOf(const char* name)
{
    // Because of the case-insensitive comparator, "RECT" also finds kSVGNodeRect.
    static const std::map<std::string, int, str_less_i> kTypes
        = {{"svg", kSVGNodeSvg}, {"g", kSVGNodeGroup}, {"rect", kSVGNodeRect},
            {"text", kSVGNodeText}, {"image", kSVGNodeImage}, {"line", kSVGNodeLine}};
    const auto found = kTypes.find(name);
    return found == kTypes.end() ? -1 : found->second;
}

bool StartsWithNoCase(const std::string& text, const char* prefix)
{
    const size_t length = std::char_traits<char>::length(prefix);
    return text.size() >= length && strncasecmp(text.c_str(), prefix, length) == 0;
}

} // namespace

COM::AutoRefCount<SVGParserImplClass> CreateParser(Allocator::ICoreAllocator* allocator)
{
    return COM::AutoRefCount<SVGParserImplClass>(SVGNew<SVGParserImplClass>(allocator, 4));
}

SVGParserImplClass::SVGParserImplClass(Allocator::ICoreAllocator* allocator)
    : SVGBase(allocator)
{
}

SVGParserImplClass::~SVGParserImplClass() = default;

void SVGParserImplClass::SetTranslationInterface(
    COM::AutoRefCount<ISVGTranslationClass>& translator)
{
    m_translator = translator;
}

COM::AutoRefCount<SVGClass> SVGParserImplClass::Parse(XML::XmlDomReader& reader)
{
    XML::DomDocument document;
    reader.Build(document);
    // Clears any state from a previous Parse on this parser.
    m_root.reset();
    m_stack.clear();
    m_skipDepth = 0;
    document.Iterate(this);
    // Drops the references the stack still holds if the callbacks were unbalanced.
    m_stack.clear();
    if (m_translator && m_root)
        TranslateDynamicGroups();
    document.Clear();
    return m_root;
}

uint32_t SVGParserImplClass::StartElement(XML::DomElement& element)
{
    const int type = NodeTypeOf(element.GetName().c_str());
    // Once skipping has started, even known names below it are skipped; each one adds a level that
    // its EndElement removes.
    if (m_skipDepth > 0 || type < 0) {
        ++m_skipDepth; // an unknown element and everything below it
        return IDomContentHandler::StartElement(element);
    }
    COM::AutoRefCount<SVGClass> node(SVGNew<SVGClass>(GetAllocator(), 16, SVGNodeType(type)));
    // A failed allocation is skipped like an unknown element, so its EndElement does not pop the
    // parent.
    if (!node) {
        ++m_skipDepth;
        return IDomContentHandler::StartElement(element);
    }
    if (type == kSVGNodeSvg)
        m_root = node;
    if (type == kSVGNodeText && !element.GetChildren().empty())
        node->m_text = (*element.GetChildren().begin())->GetValue().c_str();
    // The parent's values are inherited before ReadAttributes, so the element's own attributes
    // override them.
    if (!m_stack.empty()) {
        const SVGClass& parent = *m_stack.back();
        node->m_fill = parent.m_fill;
        node->m_stroke = parent.m_stroke;
        node->m_strokeWidth = parent.m_strokeWidth;
        node->m_fontSize = parent.m_fontSize;
        node->m_fontFamily = parent.m_fontFamily;
    }
    ReadAttributes(element, *node);
    // A "drafting:" node is not attached but is still pushed, so its descendants attach to it and
    // are dropped along with it.
    if (!m_stack.empty() && !StartsWithNoCase(node->m_id, "drafting:"))
        m_stack.back()->m_children.push_back(node);
    ApplyTransformAttribute(element, *node);
    if (type == kSVGNodeText)
        PlaceText(*node);
    else if (type == kSVGNodeLine)
        PlaceLine(element, *node);
    m_stack.push_back(node);
    return IDomContentHandler::StartElement(element);
}

uint32_t SVGParserImplClass::EndElement(XML::DomElement& element)
{
    if (m_skipDepth > 0)
        --m_skipDepth;
    else if (!m_stack.empty())
        m_stack.pop_back();
    return IDomContentHandler::EndElement(element);
}

} // namespace Qorv::SVG
