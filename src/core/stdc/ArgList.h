#pragma once
// Internal to the printf and scanf families.

#include <cstdarg>

namespace Qorv::StdC {

// A va_list that helper functions consume through a reference (va_list itself
// may be an array type that does not pass by reference portably).
struct ArgList {
    va_list ap;
};

} // namespace Qorv::StdC
