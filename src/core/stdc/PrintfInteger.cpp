// Text of the integer conversions, built backwards from the end of the
// conversion buffer: digits (grouped), the octal '0', minimum digits, prefix.
#include "core/stdc/PrintfCore.h"

#include <cstdint>

namespace Qorv::StdC::SprintfLocal {
namespace {

// Radix of a conversion letter; any letter not listed, including 'd', 'i' and 'u', gives 10.
unsigned BaseOf(int conversion)
{
    switch (conversion) {
    case 'o':
        return 8;
    case 'x':
    case 'X':
        return 16;
    case 'b':
        return 2;
    default:
        return 10;
    }
}

// Digits the zero fill must produce: the width less the room of a sign or of
// the "0x"/"0b" prefix.
int MinimumDigits(const FormatData& fd, unsigned base, bool isSigned)
{
    // The precision is the floor. Under zero fill, the width less room for a sign or prefix may
    // raise it. Example: width 8 with '#x' and zero fill leaves room 6, so 0x1f is written
    // 0x00001f.
    int minimum = fd.mPrecision;
    if (fd.mAlignment == kAlignZeroFill) {
        int room = fd.mWidth;
        if (isSigned)
            room -= 1;
        else if (fd.mAlternateForm && (base == 16 || base == 2))
            room -= 2;
        if (room > minimum)
            minimum = room;
    }
    return minimum;
}

// Digits with a base known at compile time, so that the division is a
// multiplication.
template <unsigned Base, class Char, class UInt>
Char* WriteDigitsIn(const FormatData& fd, UInt value, Char* end)
{
    const char* letters = fd.mConversion == 'X' ? "0123456789ABCDEF" : "0123456789abcdef";
    // Grouping applies only in base 10. A separator goes before every fourth digit counted from
    // the right, so 1234567 with ',' becomes 1,234,567.
    bool group = Base == 10 && fd.mGrouping;
    Char* at = end;
    int count = 0;
    // A do-while, so that zero still writes one digit.
    do {
        if (group && count > 0 && count % 3 == 0)
            *--at = Char(fd.mGroupSeparator);
        *--at = Char(letters[unsigned(value % Base)]);
        value /= Base;
        ++count;
    } while (value);
    return at;
}

template <class Char, class UInt>
Char* WriteDigits(const FormatData& fd, UInt value, unsigned base, Char* end)
{
    switch (base) {
    case 16:
        return WriteDigitsIn<16>(fd, value, end);
    case 8:
        return WriteDigitsIn<8>(fd, value, end);
    case 2:
        return WriteDigitsIn<2>(fd, value, end);
    default:
        return WriteDigitsIn<10>(fd, value, end);
    }
}

template <class Char>
Char* WritePrefix(const FormatData& fd, bool isSigned, bool negative, unsigned base, Char* at)
{
    if (isSigned) {
        if (negative)
            *--at = '-';
        else if (fd.mSignMode == kSignPlus)
            *--at = '+';
        else if (fd.mSignMode == kSignSpace)
            *--at = ' ';
    } else if (fd.mAlternateForm && (base == 16 || base == 2)) {
        *--at = Char(base == 2 ? 'b' : fd.mConversion);
        *--at = '0';
    }
    return at;
}

} // namespace

template <class Char, class UInt>
Char* FormatInteger(const FormatData& fd, UInt magnitude, bool negative, Char* end)
{
    unsigned base = BaseOf(fd.mConversion);
    bool isSigned = fd.mConversion == 'd' || fd.mConversion == 'i';
    Char* at = end;
    // Zero with precision 0 and no alternate form writes no digits at all.
    if (magnitude != 0 || fd.mPrecision != 0 || fd.mAlternateForm)
        at = WriteDigits(fd, magnitude, base, end);
    // The octal alternate form needs a leading 0, which is added unless the digits already begin
    // with one.
    if (base == 8 && fd.mAlternateForm && (at == end || *at != '0'))
        *--at = '0';
    // end - at counts every unit written so far, including group separators and the octal 0.
    for (int minimum = MinimumDigits(fd, base, isSigned); end - at < minimum;)
        *--at = '0';
    // The sign or prefix is written last so that it lands in front of the zero fill.
    return WritePrefix(fd, isSigned, negative, base, at);
}

// Explicit instantiations for 64-bit and 128-bit magnitudes in 8-bit and 16-bit text.
template char* FormatInteger(const FormatData&, uint64_t, bool, char*);
template char* FormatInteger(const FormatData&, unsigned __int128, bool, char*);
template char16_t* FormatInteger(const FormatData&, uint64_t, bool, char16_t*);
template char16_t* FormatInteger(const FormatData&, unsigned __int128, bool, char16_t*);

} // namespace Qorv::StdC::SprintfLocal
