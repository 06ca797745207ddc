/*
 * Collects node values, in walk order, onto a string owned by the caller. Each start and leaf
 * callback appends the node's value and answers 1, so no children are skipped and the walk never
 * ends early. End callbacks keep the base behaviour: they append nothing and answer 1.
 */
#include "files/xml/InnerTextGenerator.h"

#include "files/xml/DomCharacterData.h"
#include "files/xml/DomComment.h"
#include "files/xml/DomDeclaration.h"
#include "files/xml/DomDocument.h"
#include "files/xml/DomElement.h"
#include "files/xml/DomEntityRef.h"
#include "files/xml/DomProcessingInstruction.h"
#include "files/xml/DomPrologue.h"

namespace Qorv::XML {

uint32_t InnerTextGenerator::AppendValue(const DomNode& node)
{
    const DomString& value = node.GetValue();
    // The explicit length copies values that contain zero bytes in full.
    m_Target.append(value.c_str(), value.length());
    return 1;
}

uint32_t InnerTextGenerator::StartDocument(DomDocument& node)
{
    return AppendValue(node);
}

uint32_t InnerTextGenerator::StartElement(DomElement& node)
{
    return AppendValue(node);
}

uint32_t InnerTextGenerator::Characters(DomCharacterData& node)
{
    return AppendValue(node);
}

uint32_t InnerTextGenerator::Comment(DomComment& node)
{
    return AppendValue(node);
}

uint32_t InnerTextGenerator::ProcessingInstruction(DomProcessingInstruction& node)
{
    return AppendValue(node);
}

uint32_t InnerTextGenerator::SkippedEntity(DomEntityRef& node)
{
    return AppendValue(node);
}

uint32_t InnerTextGenerator::Prologue(DomPrologue& node)
{
    return AppendValue(node);
}

uint32_t InnerTextGenerator::Declaration(DomDeclaration& node)
{
    return AppendValue(node);
}

} // namespace Qorv::XML
