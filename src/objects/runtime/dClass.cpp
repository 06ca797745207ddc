/*
 * Implements the run-time class record. Construction registers it with the assembly and runs its
 * set-up hook. Destruction runs its tear-down hook and frees the selector table, and both lookups
 * walk the superclass chain through the accessor.
 */
#include "objects/runtime/dClass.h"

#include "objects/runtime/dAssembly.h"

#include <cstring>

namespace dCocoa {

dClass::dClass(dAssembly* assembly, const char* name, unsigned long instanceSize, long reserved,
    Factory factory, Accessor superClass, Hook setUp, Hook tearDown)
    : m_uInstanceSize(instanceSize)
    , m_iReserved(reserved)
    , m_pFactory(factory)
    , m_pSuperClass(superClass)
    , m_pTearDown(tearDown)
{
    // strncpy copies at most 255 characters and writes no terminator for a longer name, so the
    // zero-initialised last byte ends the string.
    std::strncpy(m_szName, name, kNameCapacity - 1);
    if (assembly != nullptr) {
        assembly->addClass(this);
    }
    if (setUp != nullptr) {
        setUp();
    }
}

dClass::~dClass()
{
    if (m_pTearDown != nullptr) {
        m_pTearDown();
    }
    delete m_pSelectors;
}

bool dClass::isSubclassOfClass(const dClass* other) const
{
    // A null `other` answers false at once; the walk ends where the accessor yields null, as
    // dObject's record has no superclass accessor.
    for (const dClass* record = this; other != nullptr && record != nullptr;
         record = record->superClass()) {
        if (record == other) {
            return true;
        }
    }
    return false;
}

void dClass::_addMethod(const char* selector, dMethod method)
{
    if (m_pSelectors == nullptr) {
        m_pSelectors = new SelectorTable();
    }
    m_pSelectors->setValueForKey(method, selector);
}

dMethod dClass::_methodPtrForSelector(const char* selector) const
{
    if (selector == nullptr) {
        return nullptr;
    }
    for (const dClass* record = this; record != nullptr; record = record->superClass()) {
        if (record->m_pSelectors == nullptr) {
            continue;
        }
        const dMethod* method = record->m_pSelectors->valueForKey(selector);
        // An entry holding a null method does not end the search; the walk goes on to the
        // superclass.
        if (method != nullptr && *method != nullptr) {
            return *method;
        }
    }
    return nullptr;
}

} // namespace dCocoa
