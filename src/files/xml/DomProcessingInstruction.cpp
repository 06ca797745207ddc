/*
 * Processing-instruction node. The target is the name, copied up to its zero, and the data is held
 * apart in m_Data with its given length. The copy constructor duplicates m_Data and uses a length
 * check to see whether it was cut short. Clone places the copy on the node's allocator, and
 * Iterate returns the handler's ProcessingInstruction answer.
 */
#include "files/xml/DomProcessingInstruction.h"

#include "files/xml/IDomContentHandler.h"

namespace Qorv::XML {

DomProcessingInstruction::DomProcessingInstruction(const char* target, const char* data,
    unsigned long dataLength, DomNode* parent, Allocator::ICoreAllocator* allocator)
    : DomNode(XmlReader::kTypeProcessingInstruction, target, kWholeLength, parent, allocator)
    , m_Data(allocator)
{
    // A failed data copy marks the node incomplete through CopyText.
    CopyText(m_Data, data, dataLength);
}

DomProcessingInstruction::DomProcessingInstruction(const DomProcessingInstruction& other)
    : DomNode(other)
    , m_Data(other.m_Data)
{
    // This keeps any failure from the name or children and adds the data's.
    m_bComplete = m_bComplete && m_Data.length() == other.m_Data.length();
}

DomNode* DomProcessingInstruction::Clone() const
{
    return new (m_pAllocator, "TavrinXml/DomProcessingInstruction") DomProcessingInstruction(*this);
}

uint32_t DomProcessingInstruction::Iterate(IDomContentHandler* handler)
{
    return handler->ProcessingInstruction(*this);
}

} // namespace Qorv::XML
