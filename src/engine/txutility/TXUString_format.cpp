/*
 * Implements the 16-bit formatter and the float writer. vsnprintf walks the format once. After a
 * '%' it collects digits and dots into spec. At a conversion letter it passes the next argument to
 * putInteger, putFloat or putString. These all write through one Sink, which keeps the last unit
 * free for the terminator. putFloat renders with floatToString into a local buffer and copies it
 * without its terminator. Once a unit does not fit, ok turns false, the loop stops and the result
 * becomes size - 1.
 */
#include "engine/txutility/TXUString.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace tarnex {

namespace {

// Decimal digits of v (at least one) into `digits`, most significant first.
int decimalDigits(uint64_t v, char16_t* digits)
{
    // 24 units hold the 20 digits of the largest uint64_t.
    char16_t reversed[24];
    int n = 0;
    do {
        reversed[n++] = static_cast<char16_t>(u'0' + v % 10);
        v /= 10;
    } while (v != 0);
    for (int i = 0; i < n; ++i)
        digits[i] = reversed[n - 1 - i];
    return n;
}

int writeText(char16_t* out, const char* text)
{
    int n = 0;
    while (text[n] != '\0') {
        out[n] = static_cast<char16_t>(text[n]);
        ++n;
    }
    out[n] = 0;
    // The count includes the terminator, matching floatToString's normal return.
    return n + 1;
}

// Output bounded to size - 1 units; `full` is set once a unit did not fit.
struct Sink {
    char16_t* out;
    unsigned size;
    unsigned pos = 0;
    bool full = false;

    bool put(char16_t unit)
    {
        // Keeps one unit for the terminator: with size 4, three units fit and the fourth put
        // fails.
        if (pos + 1 >= size) {
            full = true;
            return false;
        }
        out[pos++] = unit;
        return true;
    }
    bool putAll(const char16_t* units, int n)
    {
        for (int i = 0; i < n; ++i) {
            if (!put(units[i]))
                return false;
        }
        return true;
    }
};

bool putInteger(Sink& sink, int32_t value)
{
    char16_t digits[24];
    // Negating in 64 bits keeps INT32_MIN valid: -2147483648 becomes the magnitude 2147483648.
    const uint64_t magnitude = value < 0 ? static_cast<uint64_t>(-static_cast<int64_t>(value))
                                         : static_cast<uint64_t>(value);
    if (value < 0 && !sink.put(u'-'))
        return false;
    return sink.putAll(digits, decimalDigits(magnitude, digits));
}

bool putFloat(Sink& sink, double value, int width, int precision)
{
    char16_t text[TXUString::kMaxFloatText];
    const int n = TXUString::floatToString(static_cast<float>(value), text, width, precision);
    // n - 1 leaves out the terminator that floatToString counted.
    return sink.putAll(text, n - 1);
}

bool putString(Sink& sink, const char16_t* s, bool limited, int limit)
{
    if (s == nullptr)
        return true;
    for (int i = 0; s[i] != 0; ++i) {
        // Without a limit the string is copied up to its own terminator.
        if (limited && i >= limit)
            break;
        if (!sink.put(s[i]))
            return false;
    }
    return true;
}

// Leading decimal value of a conversion's specification ("12.3" -> 12).
int specNumber(const char* spec)
{
    return std::atoi(spec);
}

} // namespace

int TXUString::floatToString(float v, char16_t* out, int width, int precision)
{
    // nan and inf ignore width and precision.
    if (std::isnan(v))
        return writeText(out, "nan");
    if (std::isinf(v))
        return writeText(out, v < 0 ? "-inf" : "inf");
    precision = std::min(precision, kMaxFloatPrecision);
    width = std::min(width, kMaxFloatWidth);
    const bool negative = v < 0.0f;
    float scale = 1.0f;
    for (int i = 0; i < precision; ++i)
        scale *= 10.0f;
    // Adding half of the last kept decimal makes the later truncation round to nearest: 0.5 with
    // precision 2 gives r of about 0.505.
    const float r = std::fabs(v) + 0.5f / scale;
    // Beyond 2^63 the integer part is not representable; such values are
    // written as the largest one.
    uint64_t ipart = r < 9.2e18f ? static_cast<uint64_t>(r) : UINT64_C(9200000000000000000);
    // Trace: v = -3.5, precision 2: scale 100, r about 3.505, ipart 3, fraction about 1.505, fpart
    // 150; dropping the leading 1 writes "-3.50".
    const float fraction = r - static_cast<float>(ipart) + 1.0f;
    // The fraction carries a leading 1 that keeps its leading zeros.
    uint64_t fpart = static_cast<uint64_t>(scale * fraction);
    // Float rounding can leave r - ipart just below 1 so that scale * fraction reaches 2 * scale;
    // the carry goes into ipart and the fraction becomes the leading 1 followed by zeros.
    if (fpart >= 2 * static_cast<uint64_t>(scale)) { // the fraction rounded up to a whole
        ++ipart;
        fpart = static_cast<uint64_t>(scale);
    }

    char16_t intDigits[24];
    const int intCount = decimalDigits(ipart, intDigits);
    int n = 0;
    if (width >= 1) {
        // Example: width 8 for "-3.50" gives 8 - 1 - 1 - 3 = 3 blanks; a negative pad writes none.
        const int pad = width - (negative ? 1 : 0) - intCount - (precision < 1 ? 0 : precision + 1);
        for (int i = 0; i < pad; ++i)
            out[n++] = u' ';
    }
    // The sign comes from v itself, so a negative value that rounds to zero is written as "-0.00".
    if (negative)
        out[n++] = u'-';
    for (int i = 0; i < intCount; ++i)
        out[n++] = intDigits[i];
    // With precision below 1 the scale stays 1, so the value is rounded to a whole number and no
    // dot is written.
    if (precision >= 1) {
        char16_t fracDigits[24];
        const int fracCount = decimalDigits(fpart, fracDigits);
        out[n++] = u'.';
        // Starting at 1 skips the leading 1 that the fraction carried.
        for (int i = 1; i < fracCount; ++i)
            out[n++] = fracDigits[i];
    }
    out[n] = 0;
    return n + 1;
}

int TXUString::vsnprintf(char16_t* out, unsigned size, const char16_t* format, va_list args)
{
    if (out == nullptr || size == 0)
        return 0;
    Sink sink {out, size};
    char spec[17] = {};
    int specLength = 0;
    bool inConversion = false;
    bool ok = true;
    for (const char16_t* f = format; ok && f != nullptr && *f != 0; ++f) {
        const char16_t c = *f;
        if (!inConversion) {
            // "%%" is recognized only outside a conversion and writes one '%'.
            if (c == u'%' && f[1] == u'%') {
                ok = sink.put(u'%');
                ++f;
            } else if (c == u'%') {
                inConversion = true;
            } else {
                ok = sink.put(c);
            }
            continue;
        }
        if ((c >= u'0' && c <= u'9') || c == u'.') {
            // A 17th digit or dot ends formatting as if the output were full, so the result is
            // size - 1.
            if (specLength == 16) {
                sink.full = true;
                break;
            }
            spec[specLength++] = static_cast<char>(c);
            continue;
        }
        // Upper-case letters are folded, so %D acts like %d.
        const char16_t letter = (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
        switch (letter) {
        case u'd':
        case u'i':
        case u'o':
        case u'u':
        case u'x':
            // %o, %u and %x also print signed decimal.
            ok = putInteger(sink, va_arg(args, int32_t));
            break;
        case u'e':
        case u'g':
            // %e and %g ignore the specification and always use precision 5 without padding.
            ok = putFloat(sink, va_arg(args, double), 0, 5);
            break;
        case u'f': {
            const double value = va_arg(args, double);
            const char* dot = std::find(spec, spec + specLength, '.');
            const int width = specNumber(spec);
            // Examples: no specification gives precision 5; "8.2" gives width 8 and precision 2;
            // "8" has no dot and gives precision 0.
            const int precision
                = specLength == 0 ? 5 : (dot == spec + specLength ? 0 : std::atoi(dot + 1));
            ok = putFloat(sink, value, width, precision);
            break;
        }
        case u'c':
            ok = sink.put(static_cast<char16_t>(va_arg(args, int) & 0xFF));
            break;
        case u's':
            // The limit applies only when a specification was given: "%3s" writes at most 3 units.
            ok = putString(sink, va_arg(args, const char16_t*), specLength > 0, specNumber(spec));
            break;
        default:
            // Letters such as the l of "%ld" are skipped while the conversion stays open, so the d
            // that follows still reads the argument.
            continue; // not a conversion letter: skipped, the conversion goes on
        }
        inConversion = false;
        specLength = 0;
        std::fill(spec, spec + sizeof spec, '\0');
    }
    // sink.pos never exceeds size - 1, so the terminator always fits.
    out[sink.pos] = 0;
    if (sink.full)
        return static_cast<int>(size) - 1;
    return static_cast<int>(sink.pos) + 1;
}

int TXUString::_snprintf(char16_t* out, unsigned size, const char16_t* format, ...)
{
    va_list args;
    va_start(args, format);
    const int n = vsnprintf(out, size, format, args);
    va_end(args);
    return n;
}

} // namespace tarnex
