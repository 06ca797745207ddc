/*
 * Converts between JSON text and Value in both directions. parse drives the pull reader event by
 * event. ParseValue dispatches on each event and recurses through ParseObject and ParseArray, with
 * a depth counter that refuses nesting beyond kMaxDepth. write builds text recursively through
 * WriteValue and WriteContainer, with WriteText escaping strings, and fails on any kind JSON
 * cannot hold.
 */
#include "sdk/foundation/Json.h"

#include "files/json/JsonReader.h"
#include "sdk/foundation/Dictionary.h"

#include <charconv>
#include <cinttypes>
#include <cmath>
#include <cstdio>

namespace Korrin::Foundation {

namespace {

using Qorv::Json::JsonReader;

// Declared ahead because ParseValue and the container parsers call each other.
bool ParseValue(JsonReader& reader, int event, int depth, Value& out);

bool ParseObject(JsonReader& reader, int depth, Value& out)
{
    Dictionary entries;
    for (;;) {
        const int event = reader.Read();
        // An empty object gives an empty dictionary; any event other than a name or the object's
        // end fails.
        if (event == JsonReader::kEventEndObject)
            break;
        if (event != JsonReader::kEventName)
            return false;
        const std::string key = reader.GetName();
        Value item;
        // The value's event is read right after its name.
        if (!ParseValue(reader, reader.Read(), depth, item))
            return false;
        entries.set(key, std::move(item));
    }
    out = Value(std::move(entries));
    return true;
}

bool ParseArray(JsonReader& reader, int depth, Value& out)
{
    Array items;
    // Every event up to the array's end is taken as a value; unexpected events fail in ParseValue.
    for (int event = reader.Read(); event != JsonReader::kEventEndArray; event = reader.Read()) {
        Value item;
        if (!ParseValue(reader, event, depth, item))
            return false;
        items.push_back(std::move(item));
    }
    out = Value(std::move(items));
    return true;
}

bool ParseValue(JsonReader& reader, int event, int depth, Value& out)
{
    switch (event) {
    case JsonReader::kEventInteger:
        out = Value::integer(reader.GetInteger());
        return true;
    case JsonReader::kEventDouble:
        out = Value::real(reader.GetDouble());
        return true;
    case JsonReader::kEventBool:
        // A boolean's value comes through GetInteger, with any nonzero value meaning true.
        out = Value::boolean(reader.GetInteger() != 0);
        return true;
    case JsonReader::kEventString:
        // A string's text is read through GetName, the same accessor used for keys.
        out = Value(std::string(reader.GetName()));
        return true;
    case JsonReader::kEventNull:
        out = Value();
        return true;
    case JsonReader::kEventBeginObject:
        // The top-level container is checked at depth 0 and its contents run at depth 1, so at
        // most kMaxDepth containers nest. With kMaxDepth 64, the 65th nested begin event arrives
        // at depth 64 and fails.
        return depth < Json::kMaxDepth && ParseObject(reader, depth + 1, out);
    case JsonReader::kEventBeginArray:
        return depth < Json::kMaxDepth && ParseArray(reader, depth + 1, out);
    default:
        return false;
    }
}

void WriteText(const std::string& text, std::string& out)
{
    out += '"';
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof(escape), "\\u%04x", byte);
            out += escape;
        } else {
            out += c;
        }
    }
    out += '"';
}

bool WriteValue(const Value& value, int depth, std::string& out);

bool WriteContainer(const Value& value, int depth, std::string& out)
{
    // The depth mirrors parsing: the top container is at depth 0, so at most kMaxDepth nested
    // containers are written.
    if (depth >= Json::kMaxDepth)
        return false;
    const bool isArray = value.kind() == Value::Kind::kArray;
    out += isArray ? '[' : '{';
    bool first = true;
    // Puts a comma before every item except the first.
    auto separate = [&] {
        if (!first)
            out += ',';
        first = false;
    };
    if (isArray) {
        for (const Value& item : value.array()) {
            separate();
            if (!WriteValue(item, depth + 1, out))
                return false;
        }
    } else {
        // Iterating the dictionary gives its keys in ascending order.
        for (const auto& [key, item] : value.dictionary()) {
            separate();
            WriteText(key, out);
            out += ':';
            if (!WriteValue(item, depth + 1, out))
                return false;
        }
    }
    out += isArray ? ']' : '}';
    return true;
}

bool WriteValue(const Value& value, int depth, std::string& out)
{
    char number[40];
    switch (value.kind()) {
    case Value::Kind::kNull:
        out += "null";
        return true;
    case Value::Kind::kBool:
        out += value.boolValue() ? "true" : "false";
        return true;
    case Value::Kind::kInteger:
        std::snprintf(number, sizeof(number), "%" PRId64, value.integerValue());
        out += number;
        return true;
    case Value::Kind::kReal:
        // NaN and the infinities have no JSON form and fail the whole write.
        if (!std::isfinite(value.realValue()))
            return false;
        {
            // Writes the shortest text that reads back to the same double. 2.0 gives "2", which
            // the next step turns into "2.0", while 1e20 gives "1e+20" and is left as is.
            const char* end = std::to_chars(number, number + sizeof(number), value.realValue()).ptr;
            const std::string text(static_cast<const char*>(number), end);
            // A real stays a real when read back.
            out += text.find_first_of(".e") == std::string::npos ? text + ".0" : text;
        }
        return true;
    case Value::Kind::kText:
        WriteText(value.text(), out);
        return true;
    case Value::Kind::kArray:
    case Value::Kind::kDictionary:
        return WriteContainer(value, depth, out);
    // Any other kind falls here and fails the whole write.
    default:
        return false;
    }
}

} // namespace

std::optional<Value> Json::parse(const std::string& text)
{
    // The reader takes a 32-bit length, so longer text is refused.
    if (text.size() > UINT32_MAX)
        return std::nullopt;
    JsonReader reader;
    if (!reader.SetString(text.data(), static_cast<uint32_t>(text.size()), false)
        || reader.Read() != JsonReader::kEventBeginDocument)
        return std::nullopt;
    const int top = reader.Read();
    Value value;
    // A top-level scalar such as "42" is refused, and anything after the top value other than the
    // document's end fails.
    if ((top != JsonReader::kEventBeginObject && top != JsonReader::kEventBeginArray)
        || !ParseValue(reader, top, 0, value) || reader.Read() != JsonReader::kEventEndDocument)
        return std::nullopt;
    return value;
}

std::optional<std::string> Json::write(const Value& value)
{
    std::string text;
    // On failure the partly written text is dropped.
    if (!WriteValue(value, 0, text))
        return std::nullopt;
    return text;
}

} // namespace Korrin::Foundation
