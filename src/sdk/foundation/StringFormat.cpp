/*
 * Formats printf-style into a 512-byte stack buffer first. When the text does not fit, it formats
 * again into a heap buffer of the exact length vsnprintf reported.
 */
#include "sdk/foundation/StringFormat.h"

#include <cstdio>
#include <vector>

namespace Korrin::Foundation {

std::string stringWithFormat(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = stringWithFormatV(format, args);
    va_end(args);
    return text;
}

std::string stringWithFormatV(const char* format, va_list args)
{
    if (format == nullptr)
        return std::string();
    char small[512];
    va_list copy;
    // vsnprintf consumes the list, so the first pass uses a copy and the second pass the original.
    va_copy(copy, args);
    const int length = std::vsnprintf(small, sizeof(small), format, copy);
    va_end(copy);
    if (length < 0)
        return std::string();
    // length excludes the terminator, so 511 characters fit here and 512 need the second pass.
    if (static_cast<size_t>(length) < sizeof(small))
        return std::string(small, static_cast<size_t>(length));
    std::vector<char> large(static_cast<size_t>(length) + 1);
    std::vsnprintf(large.data(), large.size(), format, args);
    return std::string(large.data(), static_cast<size_t>(length));
}

} // namespace Korrin::Foundation
