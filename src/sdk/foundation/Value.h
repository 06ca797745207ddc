#pragma once
// The values the SDK keeps, stores and posts: null, a boolean, a 64-bit
// integer, a real number, a text (UTF-8), bytes, a date, an array, a
// dictionary with text keys, or an object of the SDK (an error, for
// instance) that can be passed along but not archived. Values are immutable
// and cheap to copy (arrays, dictionaries and objects are shared), so they
// may be handed between threads.

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace Korrin::Foundation {

class Dictionary;
class Value;
using Bytes = std::vector<uint8_t>;
using Array = std::vector<Value>;

// A moment as seconds since 1970-01-01 UTC.
struct Date {
    double seconds = 0;

    // The wall clock's now.
    static Date now();
    bool operator==(const Date& other) const = default;
};

// An SDK object carried in a value.
class Object {
public:
    virtual ~Object() = default;
    virtual std::string description() const = 0;
};

class Value {
public:
    enum class Kind {
        kNull,
        kBool,
        kInteger,
        kReal,
        kText,
        kData,
        kDate,
        kArray,
        kDictionary,
        kObject
    };

    Value() = default;
    Value(std::nullptr_t) { }
    // A null text gives the null value.
    Value(const char* text);
    Value(std::string text);
    Value(Bytes data);
    Value(Date date);
    Value(Array array);
    Value(Dictionary dictionary);
    Value(std::shared_ptr<const Object> object);
    static Value boolean(bool value);
    static Value integer(int64_t value);
    static Value real(double value);

    Kind kind() const { return static_cast<Kind>(m_value.index()); }
    bool isNull() const { return kind() == Kind::kNull; }
    bool isText() const { return kind() == Kind::kText; }
    bool isNumber() const;

    // Numbers as they are (a real truncated), a text's leading decimal
    // number; 0 (false) for anything else.
    bool boolValue() const { return integerValue() != 0 || realValue() != 0; }
    int64_t integerValue() const;
    double realValue() const;
    // Empty ones for a value of another kind.
    const std::string& text() const;
    const Bytes& data() const;
    Date date() const;
    const Array& array() const;
    const Dictionary& dictionary() const;
    std::shared_ptr<const Object> object() const;

    // Deep comparison; objects compare by identity, numbers of different
    // kinds are different values.
    bool operator==(const Value& other) const;
    // Readable text of the value, for log lines.
    std::string description() const;

private:
    std::variant<std::monostate, bool, int64_t, double, std::string, Bytes, Date,
        std::shared_ptr<const Array>, std::shared_ptr<const Dictionary>,
        std::shared_ptr<const Object>>
        m_value;
};

} // namespace Korrin::Foundation
