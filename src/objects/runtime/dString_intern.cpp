// Interned literals: one shared dInternString per literal content, kept in
// an ordered table until shutdown_dString (or exit).
#include "objects/runtime/dInternString.h"

#include <cstdlib>
#include <map>

namespace dCocoa {

namespace {

// Orders literals by their units up to the first 0 (a prefix first).
struct LiteralLess {
    // u"ab" sorts before u"abc": at index 2 the terminator 0 is below 'c'.
    bool operator()(const char16_t* a, const char16_t* b) const
    {
        for (;; ++a, ++b) {
            if (*a != *b) {
                return *a < *b;
            }
            if (*a == 0) {
                return false;
            }
        }
    }
};

using InternTable = std::map<const char16_t*, dInternString*, LiteralLess>;

// Created by the first _intern call.
InternTable* g_interns = nullptr;

void FreeInterns()
{
    // The table is detached first, so a second call, from shutdown_dString and then from atexit,
    // does nothing.
    InternTable* table = g_interns;
    g_interns = nullptr;
    if (table == nullptr) {
        return;
    }
    for (auto& entry : *table) {
        // Interned strings ignore release, so each one is torn down directly.
        entry.second->destroy();
    }
    delete table;
}

} // namespace

dInternString* dInternString::_alloc_impl()
{
    void* block = _dAllocInstanceBlock(sizeof(dInternString));
    // The object is built inside a malloc-style block, which destroy hands back with std::free.
    return block == nullptr ? nullptr : new (block) dInternString();
}

void dInternString::destroy()
{
    dealloc();
    this->~dInternString();
    std::free(this);
}

dString* dString::_intern(const char16_t* literal, unsigned long count)
{
    if (literal == nullptr) {
        return nullptr;
    }
    if (g_interns == nullptr) {
        g_interns = new InternTable();
        // The static local makes sure FreeInterns is registered only once.
        static const bool registered = std::atexit(FreeInterns) == 0;
        (void)registered;
    }
    // Looked up by content, so two literal pointers with the same text share one string.
    const auto found = g_interns->find(literal);
    if (found != g_interns->end()) {
        return found->second;
    }
    dInternString* string = dInternString::_alloc_impl();
    if (string == nullptr) {
        return nullptr;
    }
    string->initWithCharacters(literal, count);
    // The table keeps the literal pointer as its key.
    g_interns->emplace(literal, string);
    return string;
}

void shutdown_dString()
{
    FreeInterns();
}

} // namespace dCocoa
