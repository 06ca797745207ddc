#pragma once
// Functions on zero-terminated 16-bit (UTF-16) strings: bounded copies,
// comparison, a small formatter and UTF-8 conversion.

#include <cstdarg>

namespace tarnex {

class TXUString {
public:
    // Units before the terminator; 0 for null.
    static int strlen(const char16_t* s);
    // Copies at most n units including the terminator; after n units without
    // one, dst[n] = 0 (dst holds n + 1 units). n = 0 does nothing.
    static char16_t* strncpy(char16_t* dst, const char16_t* src, unsigned n);
    // The same from 8-bit text, one unit per byte (callers pass ASCII).
    static char16_t* strncpy(char16_t* dst, const char* src, unsigned n);
    // a[i] - b[i] at the first difference within n units, else 0.
    static int strncmp(const char16_t* a, const char16_t* b, unsigned n);
    // Appends at most n units of src; terminated in every case.
    static char16_t* strncat(char16_t* dst, const char16_t* src, unsigned n);
    // A new array (delete[]) holding a copy; null for null.
    static char16_t* strdup(const char16_t* s);
    // Formats into at most size - 1 units plus a terminator. Conversions:
    // %d %i %o %u %x (signed decimal), %e %g %f (floatToString), %c, %s (a
    // 16-bit string, its count limited by a given number), %%. Returns the
    // units written with the terminator, or size - 1 when the text was cut.
    static int _snprintf(char16_t* out, unsigned size, const char16_t* format, ...);
    static int vsnprintf(char16_t* out, unsigned size, const char16_t* format, va_list args);
    // Writes v rounded to `precision` decimals, padded with blanks in front
    // to `width` units (at most kMaxFloatWidth), into `out`, which holds
    // kMaxFloatText units. Returns the units written with the terminator.
    static int floatToString(float v, char16_t* out, int width, int precision);
    // Replaces `from` by `to` among the first n units.
    static void nReplace(char16_t* s, char16_t from, char16_t to, int n);
    // At most n units to UTF-8 (one to three bytes each, 0xFFFF dropped);
    // out holds 3n + 1 bytes.
    static void convertToUTF8(char* out, const char16_t* in, int n);
    // At most n units from UTF-8 text of one to three bytes per character,
    // stopping at anything longer; returns the written terminator.
    static char16_t* utf8ncpy(char16_t* out, const char* in, int n);

    static constexpr int kMaxFloatWidth = 48;
    static constexpr int kMaxFloatPrecision = 9;
    static constexpr int kMaxFloatText = 96;
};

} // namespace tarnex
