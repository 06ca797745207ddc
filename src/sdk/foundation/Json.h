#pragma once
// JSON text and values: objects become dictionaries, arrays arrays, numbers
// integers (or reals when they have a fraction or exponent), strings texts,
// true and false booleans and null the null value. Thread-safe.

#include "sdk/foundation/Value.h"

#include <optional>
#include <string>

namespace Korrin::Foundation {

class Json {
public:
    static constexpr int kMaxDepth = 64;

    // The value of a JSON text whose top level is one object or array;
    // nothing when the text is not well-formed JSON or nests deeper than
    // kMaxDepth. A key given twice keeps its last value.
    static std::optional<Value> parse(const std::string& text);
    // Compact JSON text of the value (keys in order); nothing when it holds
    // bytes, a date, an object or a real that is not finite.
    static std::optional<std::string> write(const Value& value);
};

} // namespace Korrin::Foundation
