/*
 * Base of the DOM nodes. The constructor copies the name onto the node's allocator through
 * CopyText, which clears m_bComplete when a copy fails. The copy constructor clones each child
 * through its virtual Clone, so every kind copies itself and its own subtree. Clear deletes the
 * owned children. GetInnerText runs an InnerTextGenerator through Iterate. IterateChildren stops
 * at the first child whose Iterate answers 0.
 */
#include "files/xml/DomNode.h"

#include "files/xml/IDomContentHandler.h"
#include "files/xml/InnerTextGenerator.h"
#include "files/xml/ReaderLocal.h"

#include <cstring>

namespace Qorv::XML {

namespace {

// Both constructors use this one cell name for their child lists.
const char kChildCellName[] = "TavrinXml/DomNodeList/Cell";

} // namespace

DomNode::DomNode(NodeType type, const char* name, unsigned long length, DomNode* parent,
    Allocator::ICoreAllocator* allocator)
    : m_nNodeType(type)
    , m_Name(allocator)
    , m_pParent(parent)
    , m_Children(allocator, kChildCellName)
    , m_pAllocator(allocator)
{
    CopyText(m_Name, name, length);
}

DomNode::DomNode(const DomNode& other)
    : XmlZoneObject()
    , m_nNodeType(other.m_nNodeType)
    , m_Name(other.m_Name)
    , m_pParent(other.m_pParent)
    , m_Children(other.m_pAllocator, kChildCellName)
    , m_pAllocator(other.m_pAllocator)
{
    // The DomString copy gives no result, so a shortened name shows only in its length.
    m_bComplete = m_Name.length() == other.m_Name.length();
    for (DomNode* child : other.m_Children) {
        DomNode* copy = child->Clone();
        // The parent is reset before appending, so the clone points at this copy and not at the
        // source.
        if (copy)
            copy->m_pParent = this;
        // A clone the list did not take is deleted here, and the rest of the children are skipped.
        if (!copy || !AppendChild(copy)) {
            delete copy;
            m_bComplete = false;
            break;
        }
    }
}

DomNode::~DomNode()
{
    // ~DomElement has already freed its own attribute list; only the children are left.
    DomNode::Clear();
}

void DomNode::Clear()
{
    // Children are owned, so each is deleted before its cell is freed.
    for (DomNode* child : m_Children)
        delete child;
    m_Children.clear();
}

const DomString& DomNode::GetName() const
{
    return m_Name;
}

const DomString& DomNode::GetValue() const
{
    switch (m_nNodeType) {
    case XmlReader::kTypeComment:
    case XmlReader::kTypeCharacters:
    case XmlReader::kTypeProcessingInstruction:
    case XmlReader::kTypeXmlDeclaration:
    case XmlReader::kTypeElementDecl:
    case XmlReader::kTypeAttlistDecl:
        return m_Name;
    default:
        return ReaderLocal::sValueEmpty;
    }
}

void DomNode::GetInnerText(std::string& out)
{
    // The generator appends, so stale text is cleared first.
    out.clear();
    InnerTextGenerator generator(out);
    Iterate(&generator);
}

void DomNode::SetAllocator(Allocator::ICoreAllocator* allocator)
{
    // The child list keeps its old allocator when it already has cells.
    m_pAllocator = allocator;
    m_Name.SetAllocator(allocator);
    m_Children.SetAllocator(allocator);
}

bool DomNode::AppendChild(DomNode* child)
{
    return m_Children.emplace_back(child);
}

void DomNode::IterateChildren(IDomContentHandler* handler)
{
    for (DomNode* child : m_Children) {
        // A 0 answer skips the remaining siblings; the parent's own End call still follows.
        if (child->Iterate(handler) == 0)
            break;
    }
}

bool DomNode::CopyText(DomString& target, const char* text, unsigned long length)
{
    // Given kWholeLength, the copy runs up to the zero; a null text gives 0.
    if (length == kWholeLength)
        length = text ? std::strlen(text) : 0;
    const bool copied = target.Assign(text, length);
    // Once false, m_bComplete stays false across later copies.
    m_bComplete = m_bComplete && copied;
    return copied;
}

} // namespace Qorv::XML
