/*
 * Builds the XML-declaration node from three texts, copies and clones it through the node's
 * allocator, and passes it to a content handler's Prologue during a walk. The copy carries the
 * source's completeness and is marked incomplete when any of its texts failed to copy.
 */
#include "files/xml/DomPrologue.h"

#include "files/xml/IDomContentHandler.h"

namespace Qorv::XML {

DomPrologue::DomPrologue(const char* version, const char* encoding, const char* standalone,
    DomNode* parent, Allocator::ICoreAllocator* allocator)
    : DomNode(XmlReader::kTypeXmlDeclaration, "xml", kWholeLength, parent, allocator)
    , m_Version(allocator)
    , m_Encoding(allocator)
    , m_Standalone(allocator)
{
    CopyText(m_Version, version, kWholeLength);
    CopyText(m_Encoding, encoding, kWholeLength);
    CopyText(m_Standalone, standalone, kWholeLength);
}

DomPrologue::DomPrologue(const DomPrologue& other)
    : DomNode(other)
    , m_Version(other.m_Version)
    , m_Encoding(other.m_Encoding)
    , m_Standalone(other.m_Standalone)
{
    // DomString's copy comes out empty when its allocation fails, so a length differing from the
    // source's is how a failed text copy shows up here; a copy already incomplete through DomNode
    // stays incomplete.
    m_bComplete = m_bComplete && m_Version.length() == other.m_Version.length()
        && m_Encoding.length() == other.m_Encoding.length()
        && m_Standalone.length() == other.m_Standalone.length();
}

DomNode* DomPrologue::Clone() const
{
    // The clone comes from this node's allocator, and its completeness should be checked like any
    // copy's.
    return new (m_pAllocator, "TavrinXml/DomPrologue") DomPrologue(*this);
}

uint32_t DomPrologue::Iterate(IDomContentHandler* handler)
{
    return handler->Prologue(*this);
}

} // namespace Qorv::XML
