// Text of the floating conversions. 'f' prints FcvtBuf's digits, 'e' EcvtBuf's;
// 'g' (and 'a', which prints as 'G') takes the exponent form when the decimal
// exponent X < -4 or X >= P, else the fixed form with P fraction digits.
#include "core/stdc/PrintfCore.h"

#include "core/stdc/FloatDigits.h"

#include <cmath>

namespace Qorv::StdC::SprintfLocal {
namespace {

// Digits buffer of EcvtBuf and FcvtBuf: 350 plus the most digits asked for.
constexpr int kDigitUnits = 350 + kMaxPrecision + 8;

// Uppercase conversions spell NAN and INF in capitals.
bool IsUpper(int conversion)
{
    return conversion == 'E' || conversion == 'F' || conversion == 'G' || conversion == 'A';
}

// Appends ASCII units to the caller's buffer, widening each to Char; length is the size of the
// text so far.
template <class Char> struct TextBuilder {
    Char* out;
    int length = 0;

    void Put(int c) { out[length++] = Char(c); }
    void Put(const char* text, int count)
    {
        for (int i = 0; i < count; ++i)
            out[length++] = Char(text[i]);
    }
    // A negative value prints '-'; otherwise '+' or ' ' appears only when that flag was given.
    void PutSign(const FormatData& fd, bool negative)
    {
        if (negative)
            Put('-');
        else if (fd.mSignMode == kSignPlus)
            Put('+');
        else if (fd.mSignMode == kSignSpace)
            Put(' ');
    }
};

// Drops trailing zeros unless '#' asks to keep them: "500" with count 3 becomes count 1.
int TrimZeros(const char* digits, int count, bool keep)
{
    while (!keep && count > 0 && digits[count - 1] == '0')
        --count;
    return count;
}

// Integer digits (grouped when asked, "0" when none), then the point and the
// fraction digits.
template <class Char>
void PutFixed(
    TextBuilder<Char>& text, const FormatData& fd, const char* digits, int point, int fractionCount)
{
    // With no integer digits (point 0) a single '0' is printed before the point.
    if (point == 0)
        text.Put('0');
    for (int i = 0; i < point; ++i) {
        // A separator goes before each digit whose remaining count is a multiple of three: point 7
        // turns "1234567" into "1,234,567".
        if (fd.mGrouping && i > 0 && (point - i) % 3 == 0)
            text.Put(fd.mGroupSeparator);
        text.Put(digits[i]);
    }
    // The point appears only with fraction digits, or always under '#'.
    if (fractionCount > 0 || fd.mAlternateForm)
        text.Put(fd.mDecimalPoint);
    text.Put(digits + point, fractionCount);
}

// One digit, the point, the fraction digits, the letter, the exponent's sign
// and at least two exponent digits.
template <class Char>
void PutExponent(TextBuilder<Char>& text, const FormatData& fd, const char* digits,
    int fractionCount, int letter, int exponent)
{
    text.Put(digits[0]);
    if (fractionCount > 0 || fd.mAlternateForm)
        text.Put(fd.mDecimalPoint);
    text.Put(digits + 1, fractionCount);
    text.Put(letter);
    text.Put(exponent < 0 ? '-' : '+');
    int magnitude = exponent < 0 ? -exponent : exponent;
    char reversed[8];
    int n = 0;
    // At least two exponent digits are produced: exponent 5 gives "05", exponent 123 gives "123".
    for (; magnitude > 0 || n < 2; magnitude /= 10)
        reversed[n++] = char('0' + magnitude % 10);
    while (n > 0)
        text.Put(reversed[--n]);
}

template <class Char> void PutSpecial(TextBuilder<Char>& text, int conversion, double value)
{
    // signbit keeps the minus of negative infinity and of a NaN whose sign bit is set.
    if (std::signbit(value))
        text.Put('-');
    const char* word = std::isnan(value) ? (IsUpper(conversion) ? "NAN" : "nan")
                                         : (IsUpper(conversion) ? "INF" : "inf");
    text.Put(word, 3);
}

template <class Char> void PutF(TextBuilder<Char>& text, const FormatData& fd, double value)
{
    char digits[kDigitUnits];
    int point = 0, sign = 0;
    // FcvtBuf yields the digits with mPrecision of them after the point, the point position and
    // the sign, which decides the printed sign.
    FcvtBuf(value, fd.mPrecision, &point, &sign, digits);
    text.PutSign(fd, sign != 0);
    PutFixed(text, fd, digits, point, fd.mPrecision);
}

template <class Char> void PutE(TextBuilder<Char>& text, const FormatData& fd, double value)
{
    char digits[kDigitUnits];
    int point = 0, sign = 0;
    // EcvtBuf is asked for P + 1 significant digits, one before the point and P after; for 1234.5
    // with "%.2e" the digits are "123" and point 4, giving exponent 3 and "1.23e+03".
    EcvtBuf(value, fd.mPrecision + 1, &point, &sign, digits);
    text.PutSign(fd, sign != 0);
    PutExponent(text, fd, digits, fd.mPrecision, fd.mConversion, point - 1);
}

template <class Char> void PutG(TextBuilder<Char>& text, const FormatData& fd, double value)
{
    // Precision 0 is treated as one significant digit.
    int precision = fd.mPrecision == 0 ? 1 : fd.mPrecision;
    char digits[kDigitUnits];
    int point = 0, sign = 0;
    EcvtBuf(value, precision, &point, &sign, digits);
    int exponent = point - 1;
    // The form is chosen from EcvtBuf's rounded exponent: 123456 with precision 3 gives digits
    // "123", point 6, exponent 5 >= 3, so "1.23e+05".
    if (exponent < -4 || exponent >= precision) {
        text.PutSign(fd, sign != 0);
        int fraction = TrimZeros(digits + 1, precision - 1, fd.mAlternateForm);
        PutExponent(text, fd, digits, fraction, fd.mConversion == 'g' ? 'e' : 'E', exponent);
        return;
    }
    // The fixed form converts again with precision fraction digits: 1.5 with precision 6 gives
    // "1500000" and point 1, and trimming leaves "1.5".
    FcvtBuf(value, precision, &point, &sign, digits);
    text.PutSign(fd, sign != 0);
    // The fraction digits start right after the point, at digits + point.
    int fraction = TrimZeros(digits + point, precision, fd.mAlternateForm);
    PutFixed(text, fd, digits, point, fraction);
}

} // namespace

template <class Char> int FormatFloat(const FormatData& fd, double value, Char* out)
{
    TextBuilder<Char> text {out};
    // Infinities and NaNs skip digit generation and ignore the sign flags, the precision and '#'.
    if (!std::isfinite(value)) {
        PutSpecial(text, fd.mConversion, value);
        return text.length;
    }
    switch (fd.mConversion) {
    case 'f':
    case 'F':
        PutF(text, fd, value);
        break;
    case 'e':
    case 'E':
        PutE(text, fd, value);
        break;
    // 'g', 'G', 'a' and 'A' all take the 'g' path; only float letters reach this switch.
    default:
        PutG(text, fd, value);
        break;
    }
    return text.length;
}

template int FormatFloat(const FormatData&, double, char*);
template int FormatFloat(const FormatData&, double, char16_t*);

} // namespace Qorv::StdC::SprintfLocal
