#pragma once
// A string constant that is a static variable: filled at static
// initialisation, emptied by its destructor at exit, never freed. It must
// not be released below its one reference.

#include "objects/runtime/dString.h"

namespace dCocoa {

class dStaticString : public dString {
public:
    explicit dStaticString(const char16_t* text) { initWithCharacters(text, kThroughTerminator); }
    ~dStaticString() override { dealloc(); }
};

} // namespace dCocoa
