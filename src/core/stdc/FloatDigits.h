#pragma once
// Decimal digits of a double for the floating conversions.
//
// Both write the digits of |value| NUL-terminated into `buffer` (at least 350
// characters plus the digits asked for), the position of the decimal point
// relative to the first digit into *decimalPos and 1 into *sign for a negative
// value (cleared when the digits round to all zeros). Infinity gives "INF" and
// NaN "NAN". Digits come from double arithmetic and round half up on the next
// digit. Both return `buffer`.

namespace Qorv::StdC {

// `digitCount` significant digits; leading fraction zeros are skipped (a
// negative position counts them). Zero gives zeros at position 1.
char* EcvtBuf(double value, int digitCount, int* decimalPos, int* sign, char* buffer);
// Every integer digit (position = their count, 0 when none) followed by
// `fractionCount` fraction digits, of which at most 16 are computed and the
// rest are '0'.
char* FcvtBuf(double value, int fractionCount, int* decimalPos, int* sign, char* buffer);

} // namespace Qorv::StdC
