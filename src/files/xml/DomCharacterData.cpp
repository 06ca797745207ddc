/*
 * Clone copies the text, both flags and, through the DomNode copy, any children onto the node's
 * allocator. Iterate gives the handler's Characters answer.
 */
#include "files/xml/DomCharacterData.h"

#include "files/xml/IDomContentHandler.h"

namespace Qorv::XML {

DomNode* DomCharacterData::Clone() const
{
    return new (m_pAllocator, "TavrinXml/DomCharacterData") DomCharacterData(*this);
}

uint32_t DomCharacterData::Iterate(IDomContentHandler* handler)
{
    return handler->Characters(*this);
}

} // namespace Qorv::XML
