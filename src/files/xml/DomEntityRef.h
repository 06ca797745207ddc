#pragma once
// A reference to an entity the reader could not expand; its name is the entity's.

#include "files/xml/DomNode.h"

namespace Qorv::XML {

class DomEntityRef : public DomNode {
public:
    DomEntityRef(const char* name, unsigned long length, DomNode* parent,
        Allocator::ICoreAllocator* allocator)
        : DomNode(XmlReader::kTypeEntityRef, name, length, parent, allocator)
    {
    }
    DomEntityRef(const DomEntityRef& other) = default;

    DomNode* Clone() const override;
    uint32_t Iterate(IDomContentHandler* handler) override;
};

} // namespace Qorv::XML
