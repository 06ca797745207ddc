/*
 * Stores class records in a set hashed and compared by record name, and finds them by name.
 * classByName walks every entry and compares with strcmp, because the set's keys are records
 * rather than strings. __assemblydCocoa returns a function-local static registry.
 */
#include "objects/runtime/dAssembly.h"

#include "objects/runtime/dClass.h"

#include <cstring>

namespace dCocoa {

dAssembly::dAssembly(const char* name, long reserved)
    : m_iReserved(reserved)
{
    // Copies at most 255 bytes; the zero-filled array keeps the last byte as the terminator.
    std::strncpy(m_szName, name, kNameCapacity - 1);
}

void dAssembly::addClass(const dClass* record)
{
    m_Classes.addItem(record);
}

dClass* dAssembly::classByName(const char* name) const
{
    if (name == nullptr) {
        return nullptr;
    }
    CHashTable::Iterator it(&m_Classes);
    while (it.next() != 0) {
        const dClass* record = CSetT<const dClass*, dClassHashEqualPolicyT>::itemOf(it.object());
        if (std::strcmp(record->name(), name) == 0) {
            return const_cast<dClass*>(record);
        }
    }
    return nullptr;
}

dAssembly* __assemblydCocoa()
{
    static dAssembly assembly("dCocoa", 0);
    return &assembly;
}

} // namespace dCocoa
