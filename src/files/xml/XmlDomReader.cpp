/*
 * Drives the pull reader and turns each reported node into a DomNode under a moving current
 * parent. Non-empty start tags descend into the new element, and end tags climb back towards the
 * root. Every node comes from the reader's allocator. A node left incomplete by a failed copy, or
 * refused by its parent, is deleted and ends the build with 0.
 */
#include "files/xml/XmlDomReader.h"

#include "files/xml/DomCharacterData.h"
#include "files/xml/DomComment.h"
#include "files/xml/DomDeclaration.h"
#include "files/xml/DomElement.h"
#include "files/xml/DomEntityRef.h"
#include "files/xml/DomProcessingInstruction.h"
#include "files/xml/DomPrologue.h"

namespace Qorv::XML {

int XmlDomReader::Build(DomNode& root)
{
    // A root that already has an allocator keeps it.
    if (!root.GetAllocator())
        root.SetAllocator(m_pAllocator);
    DomNode* current = &root;
    int depth = 0;
    bool made = false;
    while (Read()) {
        const NodeType type = GetNodeType();
        // Only a start tag that is not an empty-element tag takes children: `<b/>` becomes a
        // childless element and current stays put.
        const bool opens = type == kTypeElement && !IsEmptyElement();
        if (type == kTypeEndElement && made) {
            // Never climbs above the root, even for a reader already inside an element.
            depth -= depth > 0;
            // Example for `<a><b/></a>` under root: `<a>` gives depth 1 with current a; `<b/>` is
            // appended to a; `</a>` gives depth 0 with current root. A parentless current also
            // falls back to root.
            current = current == &root || !current->GetParent() ? &root : current->GetParent();
            continue;
        }
        // End tags reach this test only before any node has been made. Document start and end
        // events never become nodes.
        if (type == kTypeEndElement || type == kTypeStartDocument || type == kTypeEndDocument) {
            if (!made)
                return 0;
            continue;
        }
        // Checked before allocating, so the element that would be too deep is never built.
        if (opens && depth >= kMaxDepth)
            return 0;
        DomNode* node = MakeNode(*current);
        // A node the parent did not take is still owned here and is deleted; delete on null does
        // nothing.
        if (!node || !current->AppendChild(node)) {
            delete node;
            return 0;
        }
        made = true;
        if (opens) {
            ++depth;
            current = node;
        }
    }
    // Read has returned 0. The result code tells a clean end of input apart from an error.
    return GetResult() == kResultOk ? 1 : 0;
}

// A node for the current reader node, or null when out of memory.
DomNode* XmlDomReader::MakeNode(DomNode& parent)
{
    DomNode* node = nullptr;
    switch (GetNodeType()) {
    case kTypeElement:
        // Elements need their attributes copied as well.
        return MakeElement(parent);
    case kTypeComment:
        node = new (m_pAllocator, "TavrinXml/DomComment")
            DomComment(GetValue(), GetValueLength(), &parent, m_pAllocator);
        break;
    case kTypeCharacters:
        node = new (m_pAllocator, "TavrinXml/DomCharacterData")
            DomCharacterData(GetValue(), GetValueLength(), &parent, m_pAllocator, false, true);
        break;
    case kTypeProcessingInstruction:
        node = new (m_pAllocator, "TavrinXml/DomProcessingInstruction") DomProcessingInstruction(
            GetName(), GetValue(), GetValueLength(), &parent, m_pAllocator);
        break;
    case kTypeXmlDeclaration:
        // The prologue gets these fixed texts, not the version and encoding the reader stored.
        node = new (m_pAllocator, "TavrinXml/DomPrologue") DomPrologue(
            "version=\"1.0\"", "encoding=\"UTF-8\"", "standalone=\"yes\"", &parent, m_pAllocator);
        break;
    case kTypeEntityRef:
        node = new (m_pAllocator, "TavrinXml/DomEntityRef")
            DomEntityRef(GetName(), DomNode::kWholeLength, &parent, m_pAllocator);
        break;
    default: // the five declaration kinds
        node = new (m_pAllocator, "TavrinXml/DomDeclaration")
            DomDeclaration(GetNodeType(), GetName(), DomNode::kWholeLength, &parent, m_pAllocator);
        break;
    }
    // Incomplete means a text copy failed, so the node is treated like a failed allocation.
    if (node && !node->IsComplete()) {
        delete node;
        node = nullptr;
    }
    return node;
}

DomNode* XmlDomReader::MakeElement(DomNode& parent)
{
    DomElement* element = new (m_pAllocator, "TavrinXml/DomElement")
        DomElement(GetName(), DomNode::kWholeLength, &parent, m_pAllocator);
    bool complete = element && element->IsComplete();
    // Attributes are copied in reader order, and the first failed AddAttribute stops the loop.
    for (size_t i = 0; complete && i < GetAttributeCount(); ++i)
        complete = element->AddAttribute(GetAttributeName(i), GetAttributeValue(i));
    if (!complete) {
        delete element;
        return nullptr;
    }
    return element;
}

} // namespace Qorv::XML
