/*
 * Hashes and compares identifiers by their 16 stored bytes.
 */
#include "objects/runtime/dUuid.h"

#include <cstring>

namespace dCocoa {

D_IMPLEMENT_CLASS(dUuid, "dUuid", dObject)

unsigned long dUuid::hash() const
{
    // Equal bytes give equal hashes, as isEqual requires.
    return uALGO::hashFromByteSequence(reinterpret_cast<const signed char*>(m_Bytes), 16);
}

bool dUuid::isEqual(const dObject* other) const
{
    const auto* uuid = dynamic_cast<const dUuid*>(other);
    // An object of another class is never equal. Two distinct identifiers compare all 16 bytes.
    return uuid == this || (uuid != nullptr && std::memcmp(uuid->m_Bytes, m_Bytes, 16) == 0);
}

dUuid* dUuid::initWithUniqueId()
{
    dObject::init();
    std::memset(m_Bytes, 255, sizeof(m_Bytes));
    return this;
}

} // namespace dCocoa
