#pragma once
// Base of every node of the XML tree. A node owns its children; children are
// made with the zone `new` (the allocator kept in front of them) and are freed
// through it by Clear and the destructor.

#include "files/xml/DomList.h"
#include "files/xml/DomString.h"
#include "files/xml/IDomContentHandler.h"
#include "files/xml/XmlReader.h"
#include "files/xml/XmlZoneObject.h"

#include <string>

namespace Qorv::XML {

class DomNode : public XmlZoneObject {
public:
    using NodeType = XmlReader::NodeType;
    using ChildList = DomList<DomNode*>;
    static constexpr unsigned long kWholeLength = static_cast<unsigned long>(-1);

    // length kWholeLength takes the name up to its zero (0 for a null name).
    DomNode(NodeType type, const char* name, unsigned long length, DomNode* parent,
        Allocator::ICoreAllocator* allocator);
    // Copies type, name and allocator and clones the children in order
    // (stopping at the first clone that fails). The copy keeps the source's
    // parent; the cloned children record the copy as theirs.
    DomNode(const DomNode& other);
    DomNode& operator=(const DomNode&) = delete;
    virtual ~DomNode();

    // A copy from this node's allocator; null when it has none or no memory.
    virtual DomNode* Clone() const = 0;
    // Destroys and frees every child.
    virtual void Clear();
    virtual const DomString& GetName() const;
    // The name for comments, text, processing instructions, the prologue and
    // ELEMENT and ATTLIST declarations; empty for the other kinds.
    virtual const DomString& GetValue() const;
    // The values of this node and all its descendants in document order.
    virtual void GetInnerText(std::string& out);
    virtual uint32_t Iterate(IDomContentHandler* handler) = 0;

    NodeType GetNodeType() const { return m_nNodeType; }
    DomNode* GetParent() const { return m_pParent; }
    const ChildList& GetChildren() const { return m_Children; }
    Allocator::ICoreAllocator* GetAllocator() const { return m_pAllocator; }
    // Gives a node without allocator one for its name and child list.
    void SetAllocator(Allocator::ICoreAllocator* allocator);
    // Takes ownership of a zone-allocated child; false (not taken) when no
    // list cell can be allocated.
    bool AppendChild(DomNode* child);
    // False when a text of the node could not be copied.
    bool IsComplete() const { return m_bComplete; }

protected:
    // Walks the children until one answers 0.
    void IterateChildren(IDomContentHandler* handler);
    bool CopyText(DomString& target, const char* text, unsigned long length);

    NodeType m_nNodeType;
    DomString m_Name;
    DomNode* m_pParent;
    ChildList m_Children;
    Allocator::ICoreAllocator* m_pAllocator;
    bool m_bComplete = true;
};

} // namespace Qorv::XML
