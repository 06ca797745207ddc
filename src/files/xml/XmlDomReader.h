#pragma once
// An XmlReader that builds a tree of DomNode from what it reads.

#include "files/xml/XmlReader.h"

namespace Qorv::XML {

class DomNode;

class XmlDomReader : public XmlReader {
public:
    // Elements nested deeper below the root are refused: walking and freeing
    // a tree recurse once per level.
    static constexpr int kMaxDepth = 1024;

    using XmlReader::XmlReader;

    // Appends the nodes read to `root` (new nodes come from the reader's
    // allocator; a root without one is given it). 1 when the input ended
    // without error; 0 on a reader error, a failed allocation, an end tag or
    // document event before the first node, or nesting beyond kMaxDepth.
    // The nodes built so far stay.
    int Build(DomNode& root);

private:
    DomNode* MakeNode(DomNode& parent);
    DomNode* MakeElement(DomNode& parent);
};

} // namespace Qorv::XML
