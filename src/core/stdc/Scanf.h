#pragma once
// The scanf family for 8-bit (UTF-8) and 16-bit (UTF-16) text.
//
// Grammar as C's scanf with these differences: '%b' reads base 2; "I8",
// "I16", "I32", "I64" size integers ("I128" is accepted and stores nothing);
// "l", "z", "t" store native long, size_t and ptrdiff_t, '%p' a pointer and
// "L" with a floating conversion a long double.
// Strings and sets read from 8-bit text into 16-bit or 32-bit units decode
// UTF-8; 16-bit text read into 8-bit units is encoded as UTF-8. Floating
// values beyond the double range (decimal exponent outside -307 to 308) read
// as 0 or infinity. Integers wrap on overflow.
//
// Results: the number of assignments made (suppressed conversions and '%n'
// do not count); 0 when the input ends before the first conversion; -1 when
// UTF-8 read into 16-bit or 32-bit units cannot be decoded.

#include <cstdarg>

namespace Qorv::StdC {

// Actions of a scanning reader.
enum ReadAction : int {
    kReadActionBegin = 0,
    kReadActionEnd = 1,
    kReadActionRead = 2, // returns the next character, or -1 at the end
    kReadActionPutBack = 3, // puts back the character just read
    kReadActionAtEnd = 4, // 1 when the end was reached
    kReadActionError = 5, // 1 when a read error happened
};

int Sscanf(const char* input, const char* format, ...);
int Vsscanf(const char* input, const char* format, va_list args);
int Vsscanf(const char16_t* input, const char16_t* format, va_list args);

} // namespace Qorv::StdC
