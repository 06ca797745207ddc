#pragma once
// The JSON reader's own decimal-to-double conversion, independent of the
// locale: digits accumulated as value * 10 + digit, fraction digits weighted
// by powers of 0.1, an exponent applied from a table of exact powers of ten.
// Exponents above 308 give infinity (positive) or 0 (negative).

namespace Qorv::Json {

// Converts the number at the start of `text` (leading white space and one
// sign allowed); stops at the first character that does not belong to it.
double ParseJsonDecimal(const char* text);

} // namespace Qorv::Json
