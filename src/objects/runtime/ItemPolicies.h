#pragma once
// Copy, destroy, hash and equality policies of the typed engines. The
// Devavor policy copies bytes and owns nothing; the Cocoa policy retains
// each object it stores, releases each one it drops, and hashes and
// compares objects with their own hash() and isEqual().

#include "objects/runtime/uALGO.h"

#include <cstring>

namespace dCocoa {

struct DevavorPolicyT {
    template <typename T> static void retainItem(const T&) { }
    template <typename T> static void releaseItem(const T&) { }
};

struct CocoaPolicyT {
    template <typename T> static void retainItem(T* object)
    {
        if (object != nullptr) {
            object->retain();
        }
    }
    template <typename T> static void releaseItem(T* object)
    {
        if (object != nullptr) {
            object->release();
        }
    }
    template <typename T> static unsigned long hash(T* object)
    {
        return object == nullptr ? 0 : object->hash();
    }
    template <typename T> static bool equal(T* a, T* b)
    {
        return a == b || (a != nullptr && b != nullptr && a->isEqual(b));
    }
};

// Class records keyed by name.
struct dClassHashEqualPolicyT : DevavorPolicyT {
    template <typename T> static unsigned long hash(T* record)
    {
        return uALGO::hashFromString(record->name());
    }
    template <typename T> static bool equal(T* a, T* b)
    {
        return a == b || std::strcmp(a->name(), b->name()) == 0;
    }
};

// Selector names (kept by pointer, compared by content).
struct _SelectorHashEqualPolicyT : DevavorPolicyT {
    static unsigned long hash(const char* selector) { return uALGO::hashFromString(selector); }
    static bool equal(const char* a, const char* b) { return a == b || std::strcmp(a, b) == 0; }
};

} // namespace dCocoa
