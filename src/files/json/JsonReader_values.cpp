// Value access of the JSON reader. Numbers are converted once per value and
// cached; strings are scanned afresh on each call.

#include "files/json/JsonReader.h"

#include "files/json/JsonDecimal.h"

#include <cerrno>
#include <cstdlib>
#include <limits>

namespace Qorv::Json {

namespace {

// Truncates toward zero, clamping to the int64 range (NaN gives 0).
int64_t TruncateToInt64(double value)
{
    constexpr double kLimit = 9223372036854775808.0; // 2^63
    if (value != value)
        return 0;
    if (value >= kLimit)
        return std::numeric_limits<int64_t>::max();
    if (value < -kLimit)
        return std::numeric_limits<int64_t>::min();
    return int64_t(value);
}

// Signed decimal with leading white space; out-of-range values clamp and set
// errno to ERANGE.
int64_t ScanInteger(const char* text)
{
    char* end = nullptr;
    const long long value = std::strtoll(text, &end, 10);
    return end == text ? 0 : int64_t(value);
}

double ScanDouble(const char* text)
{
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    return end == text ? 0.0 : value;
}

} // namespace

const char* JsonReader::GetString()
{
    switch (m_event) {
    case kEventInteger:
    case kEventDouble:
    case kEventString:
        return m_text;
    case kEventBool:
        return m_bool ? "true" : "false";
    default:
        m_text = "";
        m_textLength = 0;
        return m_text;
    }
}

int64_t JsonReader::GetInteger()
{
    switch (m_event) {
    case kEventInteger:
    case kEventDouble:
        ConvertNumber();
        return m_integer;
    case kEventBool:
        return m_bool ? 1 : 0;
    case kEventString:
        return ScanInteger(m_text);
    default:
        return 0;
    }
}

double JsonReader::GetDouble()
{
    switch (m_event) {
    case kEventInteger:
    case kEventDouble:
        ConvertNumber();
        return m_double;
    case kEventBool:
        return m_bool ? 1.0 : 0.0;
    case kEventString:
        return ScanDouble(m_text);
    default:
        return 0.0;
    }
}

void JsonReader::ConvertNumber()
{
    if (!m_needsConversion)
        return;
    m_needsConversion = false;
    if (m_event == kEventInteger) {
        m_integer = ScanInteger(m_text);
        m_double = double(m_integer);
    } else {
        m_double = ParseJsonDecimal(m_text);
        m_integer = TruncateToInt64(m_double);
    }
}

} // namespace Qorv::Json
