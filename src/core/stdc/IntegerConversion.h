#pragma once
// Integer parsing and printing for 8-bit and 16-bit text.

#include <cstdint>

namespace Qorv::StdC {

// strtol-style parse of a 32-bit value: white space (9 to 13, 32, 0xA0) and a
// sign are skipped; base 0 picks 16 for "0x", 8 for a leading '0', else 10.
// Out-of-range values set errno to ERANGE and give the nearest limit. When no
// digit is read (or the base is 1, negative or above 36) the result is 0 and
// *end is `text`. `end` may be null.
int32_t StrtoI32(const char* text, char** end, int base);
// As StrtoI32 for an unsigned value: a negated value wraps in 64 bits, so any
// negative value other than -0 is out of range (ERANGE, 0xFFFFFFFF).
uint32_t StrtoU32(const char* text, char** end, int base);

// Writes `value` NUL-terminated: base 10 signed, bases 2 to 36 as the unsigned
// 32 bits with lowercase letters. Returns `buffer` (at least 34 units).
char* I32toa(int32_t value, char* buffer, int base);
char16_t* I32toa(int32_t value, char16_t* buffer, int base);

} // namespace Qorv::StdC
