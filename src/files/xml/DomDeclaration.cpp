/*
 * Clone copies the declaration, with its type, onto its allocator; Iterate returns the handler's
 * Declaration answer.
 */
#include "files/xml/DomDeclaration.h"

#include "files/xml/IDomContentHandler.h"

namespace Qorv::XML {

DomNode* DomDeclaration::Clone() const
{
    return new (m_pAllocator, "TavrinXml/DomDeclaration") DomDeclaration(*this);
}

uint32_t DomDeclaration::Iterate(IDomContentHandler* handler)
{
    return handler->Declaration(*this);
}

} // namespace Qorv::XML
