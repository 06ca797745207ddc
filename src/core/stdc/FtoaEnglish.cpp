/*
 * Formats a double as 16-bit English text in plain or exponent form. FtoaEnglish chooses the form.
 * WriteFixed takes fixed digits from FcvtBuf and emits the sign, the integer part, the point and
 * the fraction without its trailing zeros through TextOut. TextOut stops taking units once only
 * the NUL's slot is left. When a write is cut, Terminate trims fraction zeros from the partial
 * text, ends it and returns null.
 */
#include "core/stdc/FtoaEnglish.h"

#include "core/stdc/FloatDigits.h"

#include <cmath>

namespace Qorv::StdC {
namespace {

// Digits past the 16th fraction digit are always '0', so precisions above it
// give the same text.
constexpr int kMaxPrecision = 16;

// Appends units to a 16-bit buffer, keeping room for the NUL.
struct TextOut {
    char16_t* buffer;
    int capacity;
    int length = 0;
    bool overflow = false;

    bool Put(char16_t unit)
    {
        // Keeps one unit for the NUL; once a unit is refused every later one is too, so the buffer
        // always holds a prefix.
        if (overflow || length + 1 >= capacity) {
            overflow = true;
            return false;
        }
        buffer[length++] = unit;
        return true;
    }
};

bool PutDigits(TextOut& out, const char* digits, int count)
{
    for (int i = 0; i < count; ++i)
        if (!out.Put(char16_t(digits[i])))
            return false;
    return true;
}

// The fixed rule; returns false when the text was cut.
bool WriteFixed(TextOut& out, double value, int precision)
{
    precision = precision < 0 ? 0 : (precision > kMaxPrecision ? kMaxPrecision : precision);
    char digits[350 + kMaxPrecision + 2];
    int point = 0, sign = 0;
    FcvtBuf(value, precision, &point, &sign, digits);
    // FcvtBuf wrote three letters here, and the sign comes from the sign bit, NaN included.
    if (!std::isfinite(value))
        return (!sign || out.Put(u'-')) && PutDigits(out, digits, 3);
    // For 2.50 at precision 2 the digits are 250 with point 1; last drops from 3 to 2, giving 2.5.
    int last = point + precision; // one past the last non-zero fraction digit
    while (last > point && digits[last - 1] == '0')
        --last;
    if (sign && !out.Put(u'-'))
        return false;
    // Point 0 means there are no integer digits, so 0.25 gets its leading 0 here.
    if (point == 0 && !out.Put(u'0'))
        return false;
    if (!PutDigits(out, digits, point))
        return false;
    if (last == point)
        return true;
    return out.Put(u'.') && PutDigits(out, digits + point, last - point);
}

// Removes trailing fraction zeros from a cut text.
void TrimCut(TextOut& out)
{
    int point = 0;
    while (point < out.length && out.buffer[point] != u'.')
        ++point;
    // When the text has no point, point equals the length and nothing is removed.
    while (out.length > point + 1 && out.buffer[out.length - 1] == u'0')
        --out.length;
}

char16_t* Terminate(TextOut& out, bool fits)
{
    if (!fits)
        TrimCut(out);
    out.buffer[out.length] = 0;
    return fits ? out.buffer : nullptr;
}

int DecimalExponent(double value)
{
    // Floor of log10: 1500 gives 3 and 0.00002 gives -5.
    return value == 0.0 ? 0 : int(std::floor(std::log10(std::fabs(value))));
}

int DigitCount(int value)
{
    int count = 1;
    for (; value >= 10; value /= 10)
        ++count;
    return count;
}

// value * 10^-exponent, in two steps when 10^-exponent alone would overflow.
double Mantissa(double value, int exponent)
{
    // 10^324 would overflow a double, so for exponent -320 the scale is applied as 1e100 times
    // 1e220.
    if (exponent < -300)
        return value * 1e100 * std::pow(10.0, -exponent - 100);
    return value * std::pow(10.0, -exponent);
}

char16_t* WriteWithExponent(
    double value, char16_t* buffer, int capacity, int precision, int exponent)
{
    int magnitude = exponent < 0 ? -exponent : exponent;
    int digits = DigitCount(magnitude);
    // The mantissa gets the capacity less the exponent digits, 'e' and sign, so once the full
    // capacity is restored the exponent always fits with the NUL.
    TextOut out {buffer, capacity - digits - 2};
    if (!WriteFixed(out, Mantissa(value, exponent), precision))
        return Terminate(out, false);
    out.capacity = capacity;
    char exponentText[12];
    int n = 0;
    // Collects exponent digits lowest first, at least one even for 0, and writes them back in
    // reverse.
    for (; magnitude > 0 || n == 0; magnitude /= 10)
        exponentText[n++] = char('0' + magnitude % 10);
    out.Put(u'e');
    out.Put(exponent < 0 ? u'-' : u'+');
    while (n > 0)
        out.Put(char16_t(exponentText[--n]));
    return Terminate(out, true);
}

} // namespace

char16_t* FtoaEnglish(
    double value, char16_t* buffer, int capacity, int precision, bool exponentEnabled)
{
    if (capacity <= 0)
        return nullptr;
    if (exponentEnabled && std::isfinite(value)) {
        int exponent = DecimalExponent(value);
        // At precision 6, 1.5e20 (exponent 20) and 0.00002 (exponent -5) take the exponent form,
        // while 0.001 (exponent -3) stays fixed.
        if (exponent >= precision || exponent < -4)
            return WriteWithExponent(value, buffer, capacity, precision, exponent);
    }
    TextOut out {buffer, capacity};
    return Terminate(out, WriteFixed(out, value, precision));
}

} // namespace Qorv::StdC
