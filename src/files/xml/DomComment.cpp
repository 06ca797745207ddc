/*
 * Clone copies the comment node onto its allocator with the zone new; Iterate returns the
 * handler's Comment answer.
 */
#include "files/xml/DomComment.h"

#include "files/xml/IDomContentHandler.h"

namespace Qorv::XML {

DomNode* DomComment::Clone() const
{
    return new (m_pAllocator, "TavrinXml/DomComment") DomComment(*this);
}

uint32_t DomComment::Iterate(IDomContentHandler* handler)
{
    return handler->Comment(*this);
}

} // namespace Qorv::XML
