/*
 * Rebuilds each of other's attributes from its texts on this list's allocator, so no copy refers
 * to other's memory.
 */
#include "files/xml/DomAttributeList.h"

namespace Qorv::XML {

bool DomAttributeList::CopyFrom(const DomAttributeList& other)
{
    for (const DomAttribute& attribute : other) {
        DomAttribute copy(
            attribute.GetName().c_str(), attribute.GetValue().c_str(), GetAllocator());
        // Attributes appended before a failure stay in the list.
        if (!copy.IsComplete() || !emplace_back(std::move(copy)))
            return false;
    }
    return true;
}

} // namespace Qorv::XML
