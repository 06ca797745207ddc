/*
 * Clone copies the document and its whole tree onto its allocator. Iterate brackets the children
 * between StartDocument and EndDocument.
 */
#include "files/xml/DomDocument.h"

#include "files/xml/IDomContentHandler.h"

namespace Qorv::XML {

DomNode* DomDocument::Clone() const
{
    return new (m_pAllocator, "TavrinXml/DomDocument") DomDocument(*this);
}

uint32_t DomDocument::Iterate(IDomContentHandler* handler)
{
    // The children are walked only when StartDocument answers 1; EndDocument is called either way.
    if (handler->StartDocument(*this) == 1)
        IterateChildren(handler);
    return handler->EndDocument(*this);
}

} // namespace Qorv::XML
