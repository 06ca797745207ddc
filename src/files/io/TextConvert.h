#pragma once
// Transitional: the file library converts text with the core's functions
// (core/stdc/StringConversion.h). This forward remains only for callers not
// yet moved to them; remove it once none includes this header.

#include "core/stdc/StringConversion.h"

namespace Qorv::IO::Detail {

// UTF-8 up to its NUL into 16-bit text; see StdC::Strlcpy.
inline int Strlcpy(char16_t* destination, const char* source, size_t capacity)
{
    return StdC::Strlcpy(destination, source, capacity, ~size_t(0));
}

} // namespace Qorv::IO::Detail
