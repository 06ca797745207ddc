#pragma once
// Text of the document; the name holds the text (any bytes, length kept).

#include "files/xml/DomNode.h"

namespace Qorv::XML {

class DomCharacterData : public DomNode {
public:
    // The flags are carried for callers: whether the text came from a CDATA
    // section, and whether it must be escaped when written out.
    DomCharacterData(const char* text, unsigned long length, DomNode* parent,
        Allocator::ICoreAllocator* allocator, bool cdata, bool escape)
        : DomNode(XmlReader::kTypeCharacters, text, length, parent, allocator)
        , m_bCData(cdata)
        , m_bEscape(escape)
    {
    }
    DomCharacterData(const DomCharacterData& other) = default;

    DomNode* Clone() const override;
    uint32_t Iterate(IDomContentHandler* handler) override;

    bool m_bCData;
    bool m_bEscape;
};

} // namespace Qorv::XML
