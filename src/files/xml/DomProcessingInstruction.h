#pragma once
// A processing instruction: the name holds the target, m_Data the data.

#include "files/xml/DomNode.h"

namespace Qorv::XML {

class DomProcessingInstruction : public DomNode {
public:
    DomProcessingInstruction(const char* target, const char* data, unsigned long dataLength,
        DomNode* parent, Allocator::ICoreAllocator* allocator);
    DomProcessingInstruction(const DomProcessingInstruction& other);

    DomNode* Clone() const override;
    uint32_t Iterate(IDomContentHandler* handler) override;

    DomString m_Data;
};

} // namespace Qorv::XML
