#pragma once
// Conversions between UTF-8, 16-bit and 32-bit text.
//
// Each form reads at most `sourceLength` source units (stopping earlier at a
// NUL; pass size_t(-1) to read up to the NUL), writes at most capacity - 1
// units and a terminating NUL (when dest is not null and capacity > 0), and
// returns the number of destination units the whole conversion needs, without
// the NUL. A null dest only counts. Output stops at whole characters: a
// character that does not fit is not started and nothing after it is written,
// while the count still grows.

#include <cstddef>

namespace Qorv::StdC {

// UTF-8 to 16-bit: each character becomes one unit (characters above U+FFFF
// keep their low 16 bits). A bad lead byte, a cut sequence or a bad
// continuation byte terminates the output and returns -1; an overlong or
// out-of-range value ends the text there (the count so far is returned).
int Strlcpy(char16_t* dest, const char* source, size_t capacity, size_t sourceLength);
// UTF-8 to 32-bit, with the same error handling.
int Strlcpy(char32_t* dest, const char* source, size_t capacity, size_t sourceLength);
// 16-bit to UTF-8: one to three bytes per unit (a surrogate is encoded alone).
int Strlcpy(char* dest, const char16_t* source, size_t capacity, size_t sourceLength);
// 32-bit to UTF-8: one to four bytes; values of 0x200000 or above become U+FFFD.
int Strlcpy(char* dest, const char32_t* source, size_t capacity, size_t sourceLength);
// Unit copies: truncated to 16 bits, or zero-extended to 32 bits.
int Strlcpy(char16_t* dest, const char32_t* source, size_t capacity, size_t sourceLength);
int Strlcpy(char32_t* dest, const char16_t* source, size_t capacity, size_t sourceLength);

// Length in bytes of the UTF-8 form of 16-bit text (1, 2 or 3 per unit).
size_t StrlenUTF8Encoded(const char16_t* text);

} // namespace Qorv::StdC
