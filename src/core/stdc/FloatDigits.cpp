#include "core/stdc/FloatDigits.h"

#include <cmath>
#include <cstring>

namespace Qorv::StdC {
namespace {

constexpr int kMaxComputedFraction = 16;
constexpr int kMaxLeadingZeros = 400; // beyond the smallest subnormal's 324

// Writes the digits of an integral value >= 0 (none for 0); returns the count.
// Each digit comes from the fraction of value / 10, nudged by 0.01f so that an
// inexact tenth still truncates to its digit.
int IntegerDigits(double value, char* buffer)
{
    int count = 0;
    while (value >= 1.0) {
        double whole;
        double fraction = std::modf(value / 10.0, &whole);
        int digit = int((fraction + double(0.01f)) * 10.0);
        buffer[count++] = char('0' + (digit > 9 ? 9 : digit));
        value = whole;
    }
    for (int i = 0; i < count / 2; ++i) {
        char swap = buffer[i];
        buffer[i] = buffer[count - 1 - i];
        buffer[count - 1 - i] = swap;
    }
    return count;
}

// Next fraction digit of `fraction` (in [0, 1)), which keeps the remainder.
int NextFractionDigit(double& fraction)
{
    fraction *= 10.0;
    int digit = int(fraction);
    fraction -= digit;
    return digit;
}

// Rounds up the last digit of buffer[0..count). When every digit was '9' the
// digits become a leading '1' and zeros: `grow` appends the extra digit
// (fixed fraction count), otherwise the count stays (fixed significant digits).
int RoundUp(char* buffer, int count, int* decimalPos, bool grow)
{
    int i = count - 1;
    for (; i >= 0 && buffer[i] == '9'; --i)
        buffer[i] = '0';
    if (i >= 0) {
        ++buffer[i];
        return count;
    }
    ++*decimalPos;
    if (grow) {
        std::memmove(buffer + 1, buffer, size_t(count));
        ++count;
    }
    if (count > 0)
        buffer[0] = '1';
    else
        buffer[count++] = '1';
    return count;
}

bool AllZero(const char* buffer, int count)
{
    for (int i = 0; i < count; ++i)
        if (buffer[i] != '0')
            return false;
    return true;
}

// Handles NaN and infinity; returns false for a finite value.
bool SpecialValue(double value, int* decimalPos, char* buffer)
{
    if (std::isfinite(value))
        return false;
    std::strcpy(buffer, std::isnan(value) ? "NAN" : "INF");
    *decimalPos = 0;
    return true;
}

void Finish(char* buffer, int count, int* sign)
{
    buffer[count] = 0;
    if (AllZero(buffer, count))
        *sign = 0;
}

// Skips the leading zeros of a fraction in (0, 1); returns its first digit.
int FirstSignificantDigit(double& fraction, int* decimalPos)
{
    for (int i = 0; i < kMaxLeadingZeros; ++i) {
        int digit = NextFractionDigit(fraction);
        if (digit != 0)
            return digit;
        --*decimalPos;
    }
    return 0;
}

// The first `digitCount` significant digits of whole + fraction (not both 0)
// into buffer; sets the decimal position and the digit after the last one.
int SignificantDigits(
    double whole, double fraction, int digitCount, int* decimalPos, char* buffer, int& next)
{
    int count = IntegerDigits(whole, buffer);
    *decimalPos = count;
    if (count > digitCount) {
        next = buffer[digitCount] - '0';
        return digitCount;
    }
    if (count == 0) {
        int first = FirstSignificantDigit(fraction, decimalPos);
        if (digitCount == 0) {
            next = first;
            return 0;
        }
        buffer[count++] = char('0' + first);
    }
    while (count < digitCount)
        buffer[count++] = char('0' + NextFractionDigit(fraction));
    next = NextFractionDigit(fraction);
    return count;
}

} // namespace

char* EcvtBuf(double value, int digitCount, int* decimalPos, int* sign, char* buffer)
{
    *sign = std::signbit(value) ? 1 : 0;
    if (SpecialValue(value, decimalPos, buffer))
        return buffer;
    digitCount = digitCount < 0 ? 0 : digitCount;
    double whole;
    double fraction = std::modf(std::fabs(value), &whole);
    int count = digitCount, next = 0;
    if (whole == 0.0 && fraction == 0.0) {
        std::memset(buffer, '0', size_t(digitCount));
        *decimalPos = 1;
    } else {
        count = SignificantDigits(whole, fraction, digitCount, decimalPos, buffer, next);
    }
    if (next >= 5)
        count = RoundUp(buffer, count, decimalPos, false);
    Finish(buffer, count, sign);
    return buffer;
}

char* FcvtBuf(double value, int fractionCount, int* decimalPos, int* sign, char* buffer)
{
    *sign = std::signbit(value) ? 1 : 0;
    if (SpecialValue(value, decimalPos, buffer))
        return buffer;
    fractionCount = fractionCount < 0 ? 0 : fractionCount;
    double whole;
    double fraction = std::modf(std::fabs(value), &whole);
    int count = IntegerDigits(whole, buffer);
    *decimalPos = count;
    int computed = fractionCount < kMaxComputedFraction ? fractionCount : kMaxComputedFraction;
    for (int i = 0; i < computed; ++i)
        buffer[count++] = char('0' + NextFractionDigit(fraction));
    int next = fractionCount < kMaxComputedFraction ? NextFractionDigit(fraction) : 0;
    std::memset(buffer + count, '0', size_t(fractionCount - computed));
    count += fractionCount - computed;
    if (next >= 5)
        count = RoundUp(buffer, count, decimalPos, true);
    Finish(buffer, count, sign);
    return buffer;
}

} // namespace Qorv::StdC
