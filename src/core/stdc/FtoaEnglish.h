#pragma once

namespace Qorv::StdC {

// Writes `value` as 16-bit English text (point '.', no grouping) with at most
// `precision` fraction digits, trailing fraction zeros removed. With
// `exponentEnabled`, a value whose decimal exponent E is at least `precision`
// or below -4 is written as mantissa, 'e', sign and |E| (1.5e+20, 2e-5).
// Returns `buffer`, or null when the text does not fit in `capacity` units
// with its NUL (the buffer then holds a NUL-terminated prefix) or capacity <= 0.
char16_t* FtoaEnglish(
    double value, char16_t* buffer, int capacity, int precision, bool exponentEnabled);

} // namespace Qorv::StdC
