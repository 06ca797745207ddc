#pragma once
// Private to the file library: conversions between UTF-8, 16-bit and 32-bit
// text with the core's Strlcpy contract (read at most `sourceLength` units or
// up to a NUL; write at most capacity - 1 units and a NUL; return the units the
// whole conversion needs, or -1 on a malformed UTF-8 sequence). 16-bit text is
// handled unit by unit: no surrogate pairs are formed or combined.

#include <cstddef>
#include <cstdint>

namespace Qorv::IO::Detail {

constexpr size_t kWholeText = ~size_t(0);

long Strlcpy(
    char16_t* destination, const char* source, size_t capacity, size_t sourceLength = kWholeText);
long Strlcpy(
    char32_t* destination, const char* source, size_t capacity, size_t sourceLength = kWholeText);
long Strlcpy(
    char* destination, const char16_t* source, size_t capacity, size_t sourceLength = kWholeText);
long Strlcpy(
    char* destination, const char32_t* source, size_t capacity, size_t sourceLength = kWholeText);
// Same width: BSD strlcpy (returns the source length).
long Strlcpy(
    char* destination, const char* source, size_t capacity, size_t sourceLength = kWholeText);
long Strlcpy(char16_t* destination, const char16_t* source, size_t capacity,
    size_t sourceLength = kWholeText);

template <typename Char> size_t Strlen(const Char* text)
{
    size_t length = 0;
    while (text[length] != 0) {
        ++length;
    }
    return length;
}

} // namespace Qorv::IO::Detail
