#pragma once
// Internal to the printf and scanf families: the length modifiers of a
// conversion directive, which both families parse and map alike.

#include <cstddef>
#include <cstring>

namespace Qorv::StdC::FormatLocal {

enum Modifier {
    kModNone = 0,
    kModChar = 1, // hh
    kModShort = 2, // h
    kModLong = 4, // l
    kModLongLong = 5, // ll
    kModMax = 6, // j
    kModSize = 7, // z
    kModPtrdiff = 8, // t
    kModLongDouble = 10, // L
    kModI8 = 12,
    kModI16 = 13,
    kModI32 = 14,
    kModI64 = 15,
    kModI128 = 16,
};

// "I" followed by 8, 16, 32, 64 or 128 (p is after the 'I'); null when
// something else follows.
template <class Char> const Char* ParseIModifier(const Char* p, int& modifier)
{
    static constexpr struct {
        const char* text;
        int code;
    } kSizes[]
        = {{"8", kModI8}, {"16", kModI16}, {"32", kModI32}, {"64", kModI64}, {"128", kModI128}};
    for (const auto& size : kSizes) {
        size_t n = std::strlen(size.text);
        size_t i = 0;
        while (i < n && p[i] == Char(size.text[i]))
            ++i;
        if (i == n) {
            modifier = size.code;
            return p + n;
        }
    }
    return nullptr;
}

// Reads a length modifier at `p` into `modifier` (unchanged when there is
// none). Returns the position after it, or null for a bad "I" modifier.
template <class Char> const Char* ParseModifier(const Char* p, int& modifier)
{
    switch (*p) {
    case 'h':
        modifier = p[1] == 'h' ? kModChar : kModShort;
        return p + (p[1] == 'h' ? 2 : 1);
    case 'l':
        modifier = p[1] == 'l' ? kModLongLong : kModLong;
        return p + (p[1] == 'l' ? 2 : 1);
    case 'j':
        modifier = kModMax;
        return p + 1;
    case 'z':
        modifier = kModSize;
        return p + 1;
    case 't':
        modifier = kModPtrdiff;
        return p + 1;
    case 'L':
        modifier = kModLongDouble;
        return p + 1;
    case 'I':
        return ParseIModifier(p + 1, modifier);
    default:
        return p;
    }
}

// Bits per unit of the text of a character or string conversion as the
// modifier fixes them (h, I8: 8; l, I16: 16; I32: 32); 0 when it does not.
inline int ModifierTextBits(int modifier)
{
    switch (modifier) {
    case kModShort:
    case kModI8:
        return 8;
    case kModLong:
    case kModI16:
        return 16;
    case kModI32:
        return 32;
    default:
        return 0;
    }
}

} // namespace Qorv::StdC::FormatLocal
