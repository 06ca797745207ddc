/*
 * Parses and prints 32-bit integers. ParseInteger does the shared strtol-style scan into a 64-bit
 * magnitude, a sign, a sticky overflow flag and the end position. StrtoI32 and StrtoU32 then apply
 * only their own range rules to that result. Printing goes through WriteInteger, except that 8-bit
 * base-10 output uses a compile-time table of digit pairs.
 */
#include "core/stdc/IntegerConversion.h"

#include "core/stdc/CharTables.h"

#include <cerrno>
#include <cstring>

namespace Qorv::StdC {
namespace {

struct ParsedInteger {
    uint64_t magnitude = 0;
    bool negative = false;
    bool overflow = false;
    bool valid = false; // at least one digit
    const char* end = nullptr;
};

// Base 0 or 16: consumes a "0x" prefix when a hexadecimal digit follows it.
const char* SkipPrefix(const char* at, int& base)
{
    // The prefix is taken only when a hex digit follows, so 0xg reads as 0 with end after the 0;
    // base 0 then becomes 8 because of the leading 0.
    if ((base == 0 || base == 16) && at[0] == '0' && (at[1] == 'x' || at[1] == 'X')
        && DigitValue(static_cast<unsigned char>(at[2])) < 16) {
        base = 16;
        return at + 2;
    }
    if (base == 0)
        base = at[0] == '0' ? 8 : 10;
    return at;
}

ParsedInteger ParseInteger(const char* text, int base)
{
    ParsedInteger result;
    result.end = text;
    const char* at = text;
    while (IsSpaceUnit(static_cast<unsigned char>(*at)))
        ++at;
    if (*at == '+' || *at == '-')
        result.negative = *at++ == '-';
    // Checked after white space and sign are skipped, but end stays at text since no digit was
    // read.
    if (base < 0 || base == 1 || base > 36)
        return result;
    at = SkipPrefix(at, base);
    // DigitValue gives 99 for any non-digit, the NUL included, so the loop stops at the first unit
    // not below the base.
    for (int d; (d = DigitValue(static_cast<unsigned char>(*at))) < base; ++at) {
        result.valid = true;
        // True exactly when magnitude * base + d would exceed UINT64_MAX. The flag stays set while
        // the magnitude keeps wrapping, so callers test overflow first.
        if (result.magnitude > (UINT64_MAX - uint64_t(d)) / uint64_t(base))
            result.overflow = true;
        result.magnitude = result.magnitude * uint64_t(base) + uint64_t(d);
    }
    if (result.valid)
        result.end = at;
    else
        result.magnitude = 0;
    return result;
}

void StoreEnd(char** end, const char* at)
{
    if (end)
        *end = const_cast<char*>(at);
}

// Two decimal digits per entry, "00" to "99".
struct DigitPairs {
    char text[200];
    constexpr DigitPairs()
        : text()
    {
        for (int i = 0; i < 100; ++i) {
            text[2 * i] = char('0' + i / 10);
            text[2 * i + 1] = char('0' + i % 10);
        }
    }
};
constexpr DigitPairs kDigitPairs;

int DecimalDigits(uint32_t value)
{
    int count = 1;
    while (value >= 10) {
        value /= 10;
        ++count;
    }
    return count;
}

template <class Char> Char* WriteUnsigned(uint32_t value, Char* buffer, unsigned base)
{
    Char digits[33];
    int n = 0;
    do {
        unsigned d = value % base;
        digits[n++] = Char(d < 10 ? '0' + d : 'a' + d - 10);
        value /= base;
    } while (value);
    for (int i = 0; i < n; ++i)
        buffer[i] = digits[n - 1 - i];
    buffer[n] = 0;
    return buffer;
}

template <class Char> Char* WriteInteger(int32_t value, Char* buffer, int base)
{
    if (base < 2 || base > 36) {
        buffer[0] = 0;
        return buffer;
    }
    // Only base 10 gets a minus sign; other bases print the raw 32 bits, so -1 in base 16 is
    // ffffffff.
    if (base != 10 || value >= 0)
        return WriteUnsigned(uint32_t(value), buffer, unsigned(base));
    buffer[0] = '-';
    // Unsigned negation also yields 2147483648 for INT32_MIN, which has no positive int32.
    WriteUnsigned(0u - uint32_t(value), buffer + 1, 10);
    return buffer;
}

} // namespace

int32_t StrtoI32(const char* text, char** end, int base)
{
    ParsedInteger parsed = ParseInteger(text, base);
    StoreEnd(end, parsed.end);
    // A negative value may reach 0x80000000, the magnitude of INT32_MIN; negating in unsigned at
    // the return avoids signed overflow.
    uint64_t limit = parsed.negative ? 0x80000000u : 0x7FFFFFFFu;
    if (parsed.overflow || parsed.magnitude > limit) {
        errno = ERANGE;
        return parsed.negative ? INT32_MIN : INT32_MAX;
    }
    return parsed.negative ? int32_t(0u - uint32_t(parsed.magnitude)) : int32_t(parsed.magnitude);
}

uint32_t StrtoU32(const char* text, char** end, int base)
{
    ParsedInteger parsed = ParseInteger(text, base);
    StoreEnd(end, parsed.end);
    // A negative value wraps in 64 bits: -1 exceeds 0xFFFFFFFF and sets ERANGE, while -0 stays 0.
    uint64_t value = parsed.negative ? 0 - parsed.magnitude : parsed.magnitude;
    if (parsed.overflow || value > 0xFFFFFFFFu) {
        errno = ERANGE;
        return 0xFFFFFFFFu;
    }
    return uint32_t(value);
}

char* I32toa(int32_t value, char* buffer, int base)
{
    if (base != 10)
        return WriteInteger(value, buffer, base);
    char* at = buffer;
    uint32_t magnitude = uint32_t(value);
    if (value < 0) {
        *at++ = '-';
        magnitude = 0u - magnitude;
    }
    int digits = DecimalDigits(magnitude);
    at[digits] = 0;
    // Fills from the end two digits at a time. For 12345 (5 digits), 45 goes to places 3 and 4 and
    // 23 to places 1 and 2, and the last 1 is written below as a single digit.
    for (; magnitude >= 100; magnitude /= 100, digits -= 2)
        std::memcpy(at + digits - 2, kDigitPairs.text + 2 * (magnitude % 100), 2);
    if (magnitude >= 10)
        std::memcpy(at, kDigitPairs.text + 2 * magnitude, 2);
    else
        at[0] = char('0' + magnitude);
    return buffer;
}

char16_t* I32toa(int32_t value, char16_t* buffer, int base)
{
    // 16-bit text uses the general writer for every base, base 10 included.
    return WriteInteger(value, buffer, base);
}

} // namespace Qorv::StdC
