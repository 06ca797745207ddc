/*
 * Element node with a lazily made attribute list. EnsureAttributes creates the list on the
 * element's allocator the first time an attribute is added or looked up. Lookups compare names
 * without regard to ASCII case. The copy constructor rebuilds the list, and Clear destroys it
 * together with the children. Iterate walks the children only when StartElement answers 1.
 */
#include "files/xml/DomElement.h"

#include "files/xml/IDomContentHandler.h"

#include <utility>

namespace Qorv::XML {

namespace {

// Only A to Z are folded, and other bytes must match exactly. Both strings must end at the same
// place: "Id" matches "ID", but "Id" does not match "Ids".
bool EqualsIgnoringAsciiCase(const char* a, const char* b)
{
    for (;; ++a, ++b) {
        char x = *a, y = *b;
        if (x >= 'A' && x <= 'Z')
            x = char(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = char(y - 'A' + 'a');
        if (x != y)
            return false;
        if (x == '\0')
            return true;
    }
}

} // namespace

DomElement::DomElement(const DomElement& other)
    : DomNode(other)
{
    if (!other.m_pAttributes)
        return;
    // When the list cannot be made or copied, the copy is kept but marked incomplete.
    const bool copied = EnsureAttributes() && m_pAttributes->CopyFrom(*other.m_pAttributes);
    m_bComplete = m_bComplete && copied;
}

DomElement::~DomElement()
{
    // This frees the attribute list; ~DomNode then finds the child list already empty.
    DomElement::Clear();
}

DomNode* DomElement::Clone() const
{
    return new (m_pAllocator, "TavrinXml/DomElement") DomElement(*this);
}

void DomElement::Clear()
{
    DomNode::Clear();
    delete m_pAttributes;
    m_pAttributes = nullptr;
}

uint32_t DomElement::Iterate(IDomContentHandler* handler)
{
    if (handler->StartElement(*this) == 1)
        IterateChildren(handler);
    return handler->EndElement(*this);
}

DomElement::AttributeIterator DomElement::GetAttributeIterator(const char* name)
{
    // Looking up on an element with no attributes creates an empty list. If that fails, or the
    // name is null, the result is the end.
    if (!EnsureAttributes() || !name)
        return AttributesEnd();
    for (AttributeIterator it = m_pAttributes->begin(); it != m_pAttributes->end(); ++it) {
        if (EqualsIgnoringAsciiCase(it->GetName().c_str(), name))
            return it;
    }
    return AttributesEnd();
}

DomAttribute* DomElement::GetAttribute(const char* name)
{
    AttributeIterator it = GetAttributeIterator(name);
    return it == AttributesEnd() ? nullptr : &*it;
}

bool DomElement::AddAttribute(const char* name, const char* value)
{
    if (!EnsureAttributes())
        return false;
    DomAttribute attribute(name, value, m_pAllocator);
    // The attribute is appended only when both of its texts were copied.
    return attribute.IsComplete() && m_pAttributes->emplace_back(std::move(attribute));
}

bool DomElement::EnsureAttributes()
{
    if (!m_pAttributes)
        m_pAttributes
            = new (m_pAllocator, "TavrinXml/DomAttributeList") DomAttributeList(m_pAllocator);
    // The result is false when the zone new gave no list.
    return m_pAttributes != nullptr;
}

} // namespace Qorv::XML
