#pragma once
// printf-style formatting into a text of any length.

#include <cstdarg>
#include <string>

namespace Korrin::Foundation {

std::string stringWithFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Empty for a null format.
std::string stringWithFormatV(const char* format, va_list args);

} // namespace Korrin::Foundation
