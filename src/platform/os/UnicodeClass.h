#pragma once
// Character classes of Unicode code points, as the host knows them: decimal
// digits are the general category Nd (Unicode 14); letters and alphanumerics
// come from the C library's UTF-8 classification (letters of every script,
// combining marks not included). Thread-safe.

#include <cstdint>

namespace Platform::Os {

class UnicodeClass {
public:
    static bool IsDecimalDigit(uint32_t codePoint);
    static bool IsLetter(uint32_t codePoint);
    // Letters and digits of every kind.
    static bool IsAlphanumeric(uint32_t codePoint);
};

} // namespace Platform::Os
