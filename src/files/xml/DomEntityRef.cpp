/*
 * Clone copies the entity reference onto its allocator; Iterate returns the handler's
 * SkippedEntity answer.
 */
#include "files/xml/DomEntityRef.h"

#include "files/xml/IDomContentHandler.h"

namespace Qorv::XML {

DomNode* DomEntityRef::Clone() const
{
    return new (m_pAllocator, "TavrinXml/DomEntityRef") DomEntityRef(*this);
}

uint32_t DomEntityRef::Iterate(IDomContentHandler* handler)
{
    return handler->SkippedEntity(*this);
}

} // namespace Qorv::XML
