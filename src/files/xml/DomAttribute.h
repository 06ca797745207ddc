#pragma once
// One attribute of a DomElement: name and value texts on the element's allocator.

#include "files/xml/DomString.h"

namespace Qorv::XML {

class DomAttribute {
public:
    DomAttribute(const char* name, const char* value, Allocator::ICoreAllocator* allocator);
    DomAttribute(const DomAttribute& other) = default;
    DomAttribute(DomAttribute&& other) noexcept = default;

    const DomString& GetName() const { return m_Name; }
    const DomString& GetValue() const { return m_Value; }
    // False when a text could not be copied.
    bool IsComplete() const { return m_bComplete; }

    DomString m_Name;
    DomString m_Value;

private:
    bool m_bComplete;
};

} // namespace Qorv::XML
