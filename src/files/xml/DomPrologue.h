#pragma once
// The XML declaration of a document; the name is "xml".

#include "files/xml/DomNode.h"

namespace Qorv::XML {

class DomPrologue : public DomNode {
public:
    DomPrologue(const char* version, const char* encoding, const char* standalone, DomNode* parent,
        Allocator::ICoreAllocator* allocator);
    DomPrologue(const DomPrologue& other);

    DomNode* Clone() const override;
    uint32_t Iterate(IDomContentHandler* handler) override;

    DomString m_Version;
    DomString m_Encoding;
    DomString m_Standalone;
};

} // namespace Qorv::XML
