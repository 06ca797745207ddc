#pragma once
// The root of a tree (type 1). Made on a caller's stack it has no allocator
// until XmlDomReader::Build gives it the reader's.

#include "files/xml/DomNode.h"

namespace Qorv::XML {

class DomDocument : public DomNode {
public:
    explicit DomDocument(const char* name = nullptr, unsigned long length = kWholeLength,
        DomNode* parent = nullptr, Allocator::ICoreAllocator* allocator = nullptr)
        : DomNode(XmlReader::kTypeStartDocument, name, length, parent, allocator)
    {
    }
    DomDocument(const DomDocument& other) = default;

    DomNode* Clone() const override;
    // StartDocument, the children, EndDocument (whose answer is returned).
    uint32_t Iterate(IDomContentHandler* handler) override;
};

} // namespace Qorv::XML
