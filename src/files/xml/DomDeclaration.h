#pragma once
// A DOCTYPE, ENTITY, ELEMENT, ATTLIST or NOTATION declaration (types 10 to
// 14), named after its keyword.

#include "files/xml/DomNode.h"

namespace Qorv::XML {

class DomDeclaration : public DomNode {
public:
    DomDeclaration(NodeType type, const char* name, unsigned long length, DomNode* parent,
        Allocator::ICoreAllocator* allocator)
        : DomNode(type, name, length, parent, allocator)
    {
    }
    DomDeclaration(const DomDeclaration& other) = default;

    DomNode* Clone() const override;
    uint32_t Iterate(IDomContentHandler* handler) override;
};

} // namespace Qorv::XML
