// Numbers for the scanning core. Floating text is reduced to at most 24
// significant digits D and a decimal exponent E; small cases are computed
// exactly in double arithmetic, the rest by strtod of "De<E>".
#include "core/stdc/ScanfCore.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace Qorv::StdC::ScanfLocal {
namespace {

constexpr int kMaxSignificantDigits = 24;
// Caps a written exponent while it is read, so the int cannot overflow.
constexpr int kMaxExponentDigitsValue = 100000; // saturates a written exponent
constexpr int kMaxNanLetters = 32;
constexpr int kMaxExactDigits = 15; // below 2^53: D is exact as a double
constexpr int kMaxExactPower = 22; // 10^22 is the largest exact power of ten

// Every entry is exactly representable, so a single multiply or divide in ComposeValue gives a
// correctly rounded result.
constexpr double powerTable[kMaxExactPower + 1] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9,
    1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

bool IsDecimal(int c)
{
    return c >= '0' && c <= '9';
}

int LowerAscii(int c)
{
    // -1, -2 and other non-letters pass through unchanged, so they never match a keyword letter.
    return c >= 'A' && c <= 'Z' ? c + 32 : c;
}

// Matches the rest of a keyword case-insensitively.
bool MatchWord(Field& field, const char* rest)
{
    // Characters read before a mismatch are not put back.
    for (; *rest; ++rest)
        if (LowerAscii(field.Next()) != *rest)
            return false;
    return true;
}

// Reads an optional sign; returns the character after it.
int ReadSign(Field& field, bool& negative)
{
    int c = field.Next();
    negative = c == '-';
    if (c == '+' || c == '-')
        c = field.Next();
    return c;
}

// "INF" or "INFINITY" after its 'i'.
bool ReadInfinity(Field& field)
{
    if (!MatchWord(field, "nf"))
        return false;
    int c = field.Next();
    // After "inf", an 'i' commits to "infinity"; anything else is put back, and "inf" alone is
    // accepted.
    if (LowerAscii(c) == 'i')
        return MatchWord(field, "nity");
    field.PutBack(c);
    return true;
}

// "NAN" or "NAN(chars)" after its 'n'.
bool ReadNan(Field& field)
{
    if (!MatchWord(field, "an"))
        return false;
    int c = field.Next();
    if (c != '(') {
        field.PutBack(c);
        return true;
    }
    // Accepts at most 32 characters inside the parentheses, each with a DigitValue of at most 35,
    // and then requires ')'.
    for (int n = 0; n <= kMaxNanLetters; ++n) {
        c = field.Next();
        if (c == ')')
            return true;
        if (c < 0 || c > 127 || DigitValue(c) > 35)
            return false;
    }
    return false;
}

// digits keeps up to 24 significant digits, NUL-terminated. The value is those digits as an
// integer times 10 to the written exponent plus adjust.
struct DecimalText {
    char digits[kMaxSignificantDigits + 1] = {};
    int count = 0;
    int adjust = 0; // added to the written exponent
    bool any = false;
};

// Mantissa digits; returns the character after them.
int ReadMantissa(Field& field, int c, DecimalText& text)
{
    // Leading zeros are skipped. Integer digits past the 24th are dropped, each raising adjust by
    // one; for example, 26 integer digits keep 24 with adjust 2.
    for (; IsDecimal(c); c = field.Next()) {
        text.any = true;
        if (text.count == 0 && c == '0')
            continue;
        if (text.count < kMaxSignificantDigits)
            text.digits[text.count++] = char(c);
        else
            ++text.adjust;
    }
    if (c != '.')
        return c;
    // Each fraction digit that is kept, and each zero before the first significant one, lowers
    // adjust; later digits are dropped. Example: "0.0012" keeps 12 with adjust -4, giving 12e-4.
    for (c = field.Next(); IsDecimal(c); c = field.Next()) {
        text.any = true;
        if (text.count == 0 && c == '0') {
            --text.adjust;
        } else if (text.count < kMaxSignificantDigits) {
            text.digits[text.count++] = char(c);
            --text.adjust;
        }
    }
    return c;
}

// Exponent after 'e' or 'E'; returns the character after it.
int ReadExponent(Field& field, int& exponent)
{
    bool negative = false;
    int c = ReadSign(field, negative);
    int value = 0;
    for (; IsDecimal(c); c = field.Next())
        value = value > kMaxExponentDigitsValue ? value : value * 10 + (c - '0');
    exponent = negative ? -value : value;
    return c;
}

double ComposeValue(const DecimalText& text, int exponent)
{
    // Fast path: D has at most 15 digits and 10^|E| is exact. Example: "1.5e3" gives D 15 and E 2,
    // so 15 * 100 = 1500.
    if (text.count <= kMaxExactDigits && exponent >= -kMaxExactPower
        && exponent <= kMaxExactPower) {
        double d = 0;
        for (int i = 0; i < text.count; ++i)
            d = d * 10 + (text.digits[i] - '0');
        return exponent < 0 ? d / powerTable[-exponent] : d * powerTable[exponent];
    }
    char buffer[kMaxSignificantDigits + 16];
    // The precision prints exactly count digits, followed by the exponent; D 123 with E 40 gives
    // "123e40".
    std::snprintf(buffer, sizeof buffer, "%.*se%d", text.count, text.digits, exponent);
    // strtod may set errno (ERANGE on overflow or underflow), so the caller's errno is restored
    // afterwards.
    int savedErrno = errno;
    double value = std::strtod(buffer, nullptr);
    errno = savedErrno;
    return value;
}

double DecimalValue(DecimalText& text, int writtenExponent)
{
    // Trailing zeros move into the exponent: "1200" becomes 12 with adjust 2.
    while (text.count > 0 && text.digits[text.count - 1] == '0') {
        --text.count;
        ++text.adjust;
    }
    if (text.count == 0)
        return 0.0;
    int exponent = writtenExponent + text.adjust;
    // Example: 12 with E 2 has its first digit at 10^3.
    int leading = exponent + text.count - 1; // decimal exponent of the first digit
    // Outside these bounds the result is infinity or 0, and strtod is never called.
    if (leading > 308)
        return std::numeric_limits<double>::infinity();
    if (leading < -307)
        return 0.0;
    return ComposeValue(text, exponent);
}

ScanResult ReadDecimal(Field& field, int c, double& value)
{
    DecimalText text;
    c = ReadMantissa(field, c, text);
    // A field with no digit at all, such as "." or "e5", is no match.
    if (!text.any) {
        field.PutBack(c);
        return ScanResult::kStop;
    }
    int exponent = 0;
    if (c == 'e' || c == 'E')
        c = ReadExponent(field, exponent);
    field.PutBack(c);
    value = DecimalValue(text, exponent);
    return ScanResult::kOk;
}

} // namespace

ScanResult ScanInteger(Input& input, const FormatData& fd, int base, uint64_t& value)
{
    input.SkipSpace();
    Field field(input, fd.mWidth);
    bool negative = false;
    int c = ReadSign(field, negative);
    bool digits = false;
    // A leading 0 counts as a digit for bases 0 and 16. A following x or X switches to hex and
    // then needs a hex digit, so "0x" alone is no match; for base 0, a 0 otherwise selects octal.
    if ((base == 0 || base == 16) && c == '0') {
        digits = true;
        c = field.Next();
        if (c == 'x' || c == 'X') {
            base = 16;
            digits = false;
            c = field.Next();
        } else if (base == 0) {
            base = 8;
        }
    }
    base = base == 0 ? 10 : base;
    value = 0;
    // Reads while DigitValue is below the base; the value wraps modulo 2^64.
    for (int d; c >= 0 && (d = DigitValue(c)) < base; c = field.Next()) {
        value = value * uint64_t(base) + uint64_t(d);
        digits = true;
    }
    field.PutBack(c);
    if (!digits)
        return ScanResult::kStop;
    // Negation is done in unsigned arithmetic: "-1" becomes 2^64 - 1, which a 32-bit store
    // truncates to 0xFFFFFFFF.
    if (negative)
        value = 0 - value;
    return ScanResult::kOk;
}

ScanResult ScanFloat(Input& input, const FormatData& fd, double& value)
{
    input.SkipSpace();
    Field field(input, fd.mWidth);
    bool negative = false;
    int c = ReadSign(field, negative);
    ScanResult result = ScanResult::kOk;
    // Only the first letter chooses infinity or NaN, and the value is set before the rest of the
    // word is checked.
    if (LowerAscii(c) == 'i') {
        value = std::numeric_limits<double>::infinity();
        result = ReadInfinity(field) ? ScanResult::kOk : ScanResult::kStop;
    } else if (LowerAscii(c) == 'n') {
        value = std::numeric_limits<double>::quiet_NaN();
        result = ReadNan(field) ? ScanResult::kOk : ScanResult::kStop;
    } else {
        result = ReadDecimal(field, c, value);
    }
    if (negative)
        value = -value;
    return result;
}

} // namespace Qorv::StdC::ScanfLocal
