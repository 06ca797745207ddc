#pragma once
// Renders the events a JsonReader gives for an input as one line, e.g.
// "7 9 11[a] 2[1] 10 8": names and simple values carry their text in
// brackets, an error its cause ("1:end", "1:char", "1:utf8", "1:internal").

#include "files/json/JsonReader.h"
#include "files/json/JsonTestAllocator.h"

#include <string>

namespace JsonTest {

using Qorv::Json::JsonReader;

inline std::string ErrorName(int result)
{
    switch (result) {
    case 0:
        return "none";
    case JsonReader::kResultUnexpectedEnd:
        return "end";
    case JsonReader::kResultBadCharacter:
        return "char";
    case JsonReader::kResultBadUtf8:
        return "utf8";
    case JsonReader::kResultInternal:
        return "internal";
    default:
        return "other";
    }
}

inline std::string DescribeEvent(JsonReader& reader, int event)
{
    std::string text = std::to_string(event);
    switch (event) {
    case JsonReader::kEventError:
        return text + ":" + ErrorName(reader.GetResultCode());
    case JsonReader::kEventName:
        return text + "[" + reader.GetName() + "]";
    case JsonReader::kEventInteger:
    case JsonReader::kEventDouble:
    case JsonReader::kEventBool:
    case JsonReader::kEventString:
        return text + "[" + reader.GetString() + "]";
    default:
        return text;
    }
}

// Reads until end of document or error (or a bound, reported as "...").
inline std::string Trace(JsonReader& reader, size_t bound = 100000)
{
    std::string out;
    for (size_t i = 0; i < bound; ++i) {
        const int event = reader.Read();
        out += DescribeEvent(reader, event);
        if (event == JsonReader::kEventError || event == JsonReader::kEventEndDocument)
            return out;
        out += ' ';
    }
    return out + "...";
}

inline std::string Trace(const std::string& input, uint32_t blockSize = 0)
{
    TestAllocator allocator;
    JsonReader reader(&allocator, blockSize);
    reader.SetString(input.data(), uint32_t(input.size()), false);
    return Trace(reader);
}

} // namespace JsonTest
