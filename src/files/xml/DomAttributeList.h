#pragma once
// The attribute list of a DomElement, made on first need from the element's
// allocator.

#include "files/xml/DomAttribute.h"
#include "files/xml/DomList.h"
#include "files/xml/XmlZoneObject.h"

namespace Qorv::XML {

class DomAttributeList : public XmlZoneObject, public DomList<DomAttribute> {
public:
    explicit DomAttributeList(Allocator::ICoreAllocator* allocator)
        : DomList<DomAttribute>(allocator, "TavrinXml/DomAttributeList/Cell")
    {
    }

    // Appends copies of `other`'s attributes; false at the first that fails.
    bool CopyFrom(const DomAttributeList& other);
};

} // namespace Qorv::XML
