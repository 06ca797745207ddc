#pragma once
// Receives the nodes of a DOM walk (DomNode::Iterate). Every operation answers
// 1 to go on; a start operation that answers otherwise skips the children, and
// a child that answers 0 ends its siblings' walk. The base versions answer 1.

#include <cstdint>

namespace Qorv::XML {

class DomDocument;
class DomElement;
class DomCharacterData;
class DomComment;
class DomProcessingInstruction;
class DomEntityRef;
class DomPrologue;
class DomDeclaration;
class DomNode;

class IDomContentHandler {
public:
    virtual ~IDomContentHandler() = default;
    virtual uint32_t StartDocument(DomDocument&) { return 1; }
    virtual uint32_t EndDocument(DomDocument&) { return 1; }
    virtual uint32_t StartElement(DomElement&) { return 1; }
    virtual uint32_t EndElement(DomElement&) { return 1; }
    virtual uint32_t Characters(DomCharacterData&) { return 1; }
    virtual uint32_t Comment(DomComment&) { return 1; }
    virtual uint32_t ProcessingInstruction(DomProcessingInstruction&) { return 1; }
    virtual uint32_t SkippedEntity(DomEntityRef&) { return 1; }
    virtual uint32_t Prologue(DomPrologue&) { return 1; }
    virtual uint32_t Declaration(DomDeclaration&) { return 1; }
};

} // namespace Qorv::XML
