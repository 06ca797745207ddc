/*
 * Builds four 256-entry tables at compile time, one entry per byte value: Latin-1 class bits,
 * ASCII-only lower- and upper-case maps, and the length a UTF-8 lead byte announces. constinit
 * makes them constant-initialised, so other files may read them during their own static
 * initialisation.
 */
#include "core/stdc/CharTables.h"

namespace Qorv::StdC {
namespace {

constexpr bool IsAsciiPunct(int c)
{
    return (c >= 33 && c <= 47) || (c >= 58 && c <= 64) || (c >= 91 && c <= 96)
        || (c >= 123 && c <= 126);
}

constexpr uint8_t ClassOf(int c)
{
    uint8_t bits = 0;
    // Tab through carriage return get the space bit only, not the control bit.
    if ((c <= 8) || (c >= 14 && c <= 31) || (c >= 127 && c <= 159) || c == 0xAD)
        bits |= kCharControl;
    if (c >= 9 && c <= 13)
        bits |= kCharSpace;
    if (c == 32 || c == 0xA0)
        bits |= kCharBlank;
    if (IsAsciiPunct(c) || (c >= 0xA1 && c <= 0xBF && c != 0xAD) || c == 0xF7)
        bits |= kCharPunct;
    if (c >= '0' && c <= '9')
        bits |= kCharDigit;
    if ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))
        bits |= kCharHex;
    // Latin-1 letters from 0xDF count as lower and 0xC0 to 0xDE as upper. 0xF7 and 0xD7 are left
    // out, so 0xD7 ends with no class bit.
    if ((c >= 'a' && c <= 'z') || (c >= 0xDF && c != 0xF7))
        bits |= kCharLower;
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
        bits |= kCharUpper;
    return bits;
}

constexpr uint8_t Utf8LengthOf(int c)
{
    if (c < 0x80)
        return 1;
    // Zero marks bytes that cannot start a sequence: continuation bytes 0x80 to 0xBF, 0xC0 and
    // 0xC1, and anything above 0xF4. 0xE2, for one, gives 3.
    if (c < 0xC2)
        return 0;
    if (c < 0xE0)
        return 2;
    if (c < 0xF0)
        return 3;
    return c <= 0xF4 ? 4 : 0;
}

template <class F> constexpr CharTable MakeTable(F f)
{
    CharTable table {};
    for (int c = 0; c < 256; ++c)
        table[c] = f(c);
    return table;
}

} // namespace

constinit const CharTable QORVSTDC_WCTYPE_MAP = MakeTable(ClassOf);
// The case maps change only ASCII letters. Latin-1 letters map to themselves even though the class
// table marks them as upper or lower.
constinit const CharTable QORVSTDC_WLOWER_MAP
    = MakeTable([](int c) { return uint8_t(c >= 'A' && c <= 'Z' ? c + 32 : c); });
constinit const CharTable QORVSTDC_WUPPER_MAP
    = MakeTable([](int c) { return uint8_t(c >= 'a' && c <= 'z' ? c - 32 : c); });
constinit const CharTable utf8lengthTable = MakeTable(Utf8LengthOf);

} // namespace Qorv::StdC
