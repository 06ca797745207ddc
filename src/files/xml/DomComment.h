#pragma once
// A comment; its name holds the comment text.

#include "files/xml/DomNode.h"

namespace Qorv::XML {

class DomComment : public DomNode {
public:
    DomComment(const char* name, unsigned long length, DomNode* parent,
        Allocator::ICoreAllocator* allocator)
        : DomNode(XmlReader::kTypeComment, name, length, parent, allocator)
    {
    }
    DomComment(const DomComment& other) = default;

    DomNode* Clone() const override;
    uint32_t Iterate(IDomContentHandler* handler) override;
};

} // namespace Qorv::XML
