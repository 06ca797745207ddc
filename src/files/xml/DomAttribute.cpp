/*
 * Copies the name and value onto the given allocator, passing length 0 for a null pointer. Both
 * copies are attempted, and IsComplete reports whether both succeeded.
 */
#include "files/xml/DomAttribute.h"

#include <cstring>

namespace Qorv::XML {

DomAttribute::DomAttribute(
    const char* name, const char* value, Allocator::ICoreAllocator* allocator)
    : m_Name(allocator)
    , m_Value(allocator)
{
    const bool nameCopied = m_Name.Assign(name, name ? std::strlen(name) : 0);
    const bool valueCopied = m_Value.Assign(value, value ? std::strlen(value) : 0);
    m_bComplete = nameCopied && valueCopied;
}

} // namespace Qorv::XML
