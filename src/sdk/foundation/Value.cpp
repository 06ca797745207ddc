/*
 * Implements a variant value: null, bool, 64-bit integer, double, text, bytes, date, array,
 * dictionary or object. Arrays and dictionaries sit behind shared const pointers. Typed accessors
 * never throw: for the wrong kind they return a shared empty constant, a default Date or null.
 * integerValue and realValue convert between numbers and parse text, and description renders each
 * kind, recursing into arrays.
 */
#include "sdk/foundation/Value.h"

#include "platform/os/Clock.h"
#include "sdk/foundation/Dictionary.h"

#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace Korrin::Foundation {

namespace {

// Shared empties let the reference-returning accessors answer a wrong kind without allocating.
const std::string kNoText;
const Bytes kNoData;
const Array kNoArray;
const Dictionary kNoDictionary;

std::string Hex(const Bytes& bytes)
{
    static const char kDigits[] = "0123456789abcdef";
    std::string text;
    for (size_t i = 0; i < bytes.size(); ++i) {
        // A space every four bytes: six bytes print as "01020304 0506".
        if (i != 0 && i % 4 == 0)
            text += ' ';
        text += kDigits[bytes[i] >> 4];
        text += kDigits[bytes[i] & 15];
    }
    return text;
}

std::string Number(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Number(const char* format, ...)
{
    // 64 bytes hold any int64 or %.17g double; vsnprintf cuts anything longer.
    char buffer[64];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);
    return buffer;
}

} // namespace

Date Date::now()
{
    return Date {double(Platform::Os::WallClockNanoseconds()) * 1e-9};
}

Value::Value(const char* text)
{
    // A null pointer leaves the value null, not empty text.
    if (text != nullptr)
        m_value = std::string(text);
}

Value::Value(std::string text)
    : m_value(std::move(text))
{
}

Value::Value(Bytes data)
    : m_value(std::move(data))
{
}

Value::Value(Date date)
    : m_value(date)
{
}

// Held through a shared const pointer, so copies of the Value share one array.
Value::Value(Array array)
    : m_value(std::make_shared<const Array>(std::move(array)))
{
}

Value::Value(Dictionary dictionary)
    : m_value(std::make_shared<const Dictionary>(std::move(dictionary)))
{
}

Value::Value(std::shared_ptr<const Object> object)
{
    // A null object leaves the value null.
    if (object != nullptr)
        m_value = std::move(object);
}

Value Value::boolean(bool value)
{
    Value result;
    result.m_value = value;
    return result;
}

Value Value::integer(int64_t value)
{
    Value result;
    result.m_value = value;
    return result;
}

Value Value::real(double value)
{
    Value result;
    result.m_value = value;
    return result;
}

bool Value::isNumber() const
{
    return kind() == Kind::kBool || kind() == Kind::kInteger || kind() == Kind::kReal;
}

int64_t Value::integerValue() const
{
    switch (kind()) {
    case Kind::kBool:
        return std::get<bool>(m_value) ? 1 : 0;
    case Kind::kInteger:
        return std::get<int64_t>(m_value);
    case Kind::kReal: {
        const double real = std::get<double>(m_value);
        // The test is also false for NaN, which then gives 0. So 1e19 gives INT64_MAX, -1e19 gives
        // INT64_MIN, and 3.9 truncates to 3.
        if (!(real > -9.2e18 && real < 9.2e18))
            return real > 0 ? INT64_MAX : real < 0 ? INT64_MIN : 0;
        return static_cast<int64_t>(real);
    }
    case Kind::kText:
        // Parsed base 10 by strtoll: "42abc" gives 42, "abc" gives 0.
        return std::strtoll(text().c_str(), nullptr, 10);
    default:
        return 0;
    }
}

double Value::realValue() const
{
    switch (kind()) {
    case Kind::kReal:
        return std::get<double>(m_value);
    case Kind::kText:
        return std::strtod(text().c_str(), nullptr);
    default:
        // Bools and integers go through integerValue; other kinds give 0.
        return static_cast<double>(integerValue());
    }
}

const std::string& Value::text() const
{
    const auto* text = std::get_if<std::string>(&m_value);
    return text != nullptr ? *text : kNoText;
}

const Bytes& Value::data() const
{
    const auto* data = std::get_if<Bytes>(&m_value);
    return data != nullptr ? *data : kNoData;
}

Date Value::date() const
{
    const auto* date = std::get_if<Date>(&m_value);
    return date != nullptr ? *date : Date {};
}

const Array& Value::array() const
{
    const auto* array = std::get_if<std::shared_ptr<const Array>>(&m_value);
    return array != nullptr ? **array : kNoArray;
}

const Dictionary& Value::dictionary() const
{
    const auto* dictionary = std::get_if<std::shared_ptr<const Dictionary>>(&m_value);
    return dictionary != nullptr ? **dictionary : kNoDictionary;
}

std::shared_ptr<const Object> Value::object() const
{
    const auto* object = std::get_if<std::shared_ptr<const Object>>(&m_value);
    return object != nullptr ? *object : nullptr;
}

bool Value::operator==(const Value& other) const
{
    // Kinds must match, so integer 1 and real 1.0 are unequal.
    if (kind() != other.kind())
        return false;
    switch (kind()) {
    case Kind::kArray:
        // Arrays and dictionaries compare by content, not by the shared pointers the variant
        // holds.
        return array() == other.array();
    case Kind::kDictionary:
        return dictionary() == other.dictionary();
    default:
        return m_value == other.m_value;
    }
}

std::string Value::description() const
{
    switch (kind()) {
    case Kind::kNull:
        return "<null>";
    case Kind::kBool:
        return std::get<bool>(m_value) ? "1" : "0";
    case Kind::kInteger:
        return Number("%" PRId64, std::get<int64_t>(m_value));
    case Kind::kReal:
        // 17 significant digits are enough to read any double back unchanged.
        return Number("%.17g", std::get<double>(m_value));
    case Kind::kText:
        return text();
    case Kind::kData:
        return "<" + Hex(data()) + ">";
    case Kind::kDate:
        // Dates print as seconds with three decimals.
        return Number("%.3f", date().seconds);
    case Kind::kArray: {
        std::string text = "(";
        for (size_t i = 0; i < array().size(); ++i)
            text += (i ? ", " : "") + array()[i].description();
        return text + ")";
    }
    case Kind::kDictionary:
        return dictionary().description();
    case Kind::kObject:
        return object()->description();
    }
    return std::string();
}

} // namespace Korrin::Foundation
