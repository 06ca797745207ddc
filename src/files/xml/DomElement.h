#pragma once
// An element: its name is the tag name; attributes in document order.

#include "files/xml/DomAttributeList.h"
#include "files/xml/DomNode.h"

namespace Qorv::XML {

class DomElement : public DomNode {
public:
    using AttributeIterator = DomList<DomAttribute>::iterator;

    DomElement(const char* name, unsigned long length, DomNode* parent,
        Allocator::ICoreAllocator* allocator)
        : DomNode(XmlReader::kTypeElement, name, length, parent, allocator)
    {
    }
    // Copies the attribute list too, when there is one.
    DomElement(const DomElement& other);
    ~DomElement() override;

    DomNode* Clone() const override;
    // Also destroys the attribute list.
    void Clear() override;
    // StartElement, the children, EndElement (whose answer is returned).
    uint32_t Iterate(IDomContentHandler* handler) override;

    // The first attribute named `name` regardless of ASCII letter case, or
    // AttributesEnd(). Makes an empty list when the element has none.
    AttributeIterator GetAttributeIterator(const char* name);
    AttributeIterator AttributesEnd() const { return AttributeIterator(); }
    // That attribute, or null.
    DomAttribute* GetAttribute(const char* name);
    // Appends copies of both texts; false when out of memory.
    bool AddAttribute(const char* name, const char* value);
    // Null until the first attribute is added or looked up.
    DomAttributeList* GetAttributes() const { return m_pAttributes; }

private:
    bool EnsureAttributes();

    DomAttributeList* m_pAttributes = nullptr;
};

} // namespace Qorv::XML
