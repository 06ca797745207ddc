#pragma once
// A registry of class records by name. The runtime has one, "dCocoa",
// created on first use and destroyed at exit.

#include "objects/runtime/CSetT.h"

namespace dCocoa {

class dClass;

class dAssembly {
public:
    static constexpr unsigned long kNameCapacity = 256;

    dAssembly(const char* name, long reserved);
    dAssembly(const dAssembly&) = delete;
    dAssembly& operator=(const dAssembly&) = delete;

    const char* name() const { return m_szName; }
    void addClass(const dClass* record);
    // The record named `name`, or null.
    dClass* classByName(const char* name) const;

private:
    char m_szName[kNameCapacity] = {};
    long m_iReserved;
    CSetT<const dClass*, dClassHashEqualPolicyT> m_Classes;
};

dAssembly* __assemblydCocoa();

} // namespace dCocoa
