#pragma once
// Content handler that appends the value of every node it meets to a string.

#include "files/xml/IDomContentHandler.h"

#include <string>

namespace Qorv::XML {

class InnerTextGenerator : public IDomContentHandler {
public:
    explicit InnerTextGenerator(std::string& target)
        : m_Target(target)
    {
    }

    uint32_t StartDocument(DomDocument& node) override;
    uint32_t StartElement(DomElement& node) override;
    uint32_t Characters(DomCharacterData& node) override;
    uint32_t Comment(DomComment& node) override;
    uint32_t ProcessingInstruction(DomProcessingInstruction& node) override;
    uint32_t SkippedEntity(DomEntityRef& node) override;
    uint32_t Prologue(DomPrologue& node) override;
    uint32_t Declaration(DomDeclaration& node) override;

private:
    uint32_t AppendValue(const DomNode& node);

    std::string& m_Target;
};

} // namespace Qorv::XML
