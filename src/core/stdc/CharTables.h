#pragma once
// Character tables shared by the string, printing and scanning functions.
// Classes and case maps cover the 8-bit values (Latin-1 for the upper half);
// case mapping is ASCII-only.

#include <array>
#include <cstdint>

namespace Qorv::StdC {

// Class bits of QORVSTDC_WCTYPE_MAP.
constexpr uint8_t kCharControl = 0x01;
constexpr uint8_t kCharSpace = 0x02; // 9 to 13
constexpr uint8_t kCharBlank = 0x04; // 32 and 0xA0
constexpr uint8_t kCharPunct = 0x08;
constexpr uint8_t kCharDigit = 0x10;
constexpr uint8_t kCharHex = 0x20; // hexadecimal letter, with kCharLower or kCharUpper
constexpr uint8_t kCharLower = 0x40;
constexpr uint8_t kCharUpper = 0x80;

using CharTable = std::array<uint8_t, 256>;

extern const CharTable QORVSTDC_WCTYPE_MAP;
extern const CharTable QORVSTDC_WLOWER_MAP;
extern const CharTable QORVSTDC_WUPPER_MAP;

// Length of the UTF-8 sequence a byte starts: 1 to 4, or 0 for a continuation
// byte, an overlong lead (0xC0, 0xC1) or a byte above 0xF4.
extern const CharTable utf8lengthTable;

// True for the white space of scanning and number parsing: 9 to 13, 32, 0xA0.
// A unit above 255 is never white space.
inline bool IsSpaceUnit(uint32_t unit)
{
    return unit < 256 && (QORVSTDC_WCTYPE_MAP[unit] & (kCharSpace | kCharBlank)) != 0;
}

// Lower-cases ASCII letters; every other unit is returned as it is.
inline uint32_t FoldUnit(uint32_t unit)
{
    return unit < 256 ? QORVSTDC_WLOWER_MAP[unit] : unit;
}

// Value of a digit in bases up to 36 ('0'-'9', then either case of 'a'-'z');
// 99 for anything else, so that it is never below a base.
inline int DigitValue(int c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z')
        return c - 'A' + 10;
    return 99;
}

} // namespace Qorv::StdC
