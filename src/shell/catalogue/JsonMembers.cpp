/*
 * Drives a JsonReader over the text event by event. The document must open with one object, whose
 * members are read as a name and then a value; nested containers are skipped by counting depth.
 * Each member is handed to the visitor once its value has been fully read, and any other event
 * ends the walk with false.
 */
#include "shell/catalogue/JsonMembers.h"

#include "files/json/JsonReader.h"

#include <cstdint>

namespace Qorv::VantryDavivov {

namespace {

using Json::JsonReader;

// Reads up to the end of the container whose opening event was just read.
bool SkipContainer(JsonReader& reader)
{
    // Example: after an opening object the depth is 1. A nested array raises it to 2, its end
    // lowers it to 1, and the object's end reaches 0 and returns true.
    for (int depth = 1; depth > 0;) {
        switch (reader.Read()) {
        case JsonReader::kEventBeginObject:
        case JsonReader::kEventBeginArray:
            ++depth;
            break;
        case JsonReader::kEventEndObject:
        case JsonReader::kEventEndArray:
            --depth;
            break;
        // The text broke or ended before the container closed.
        case JsonReader::kEventError:
        case JsonReader::kEventEndDocument:
            return false;
        default:
            break;
        }
    }
    return true;
}

// The events that may stand as a member's value.
bool IsValueEvent(int event)
{
    switch (event) {
    case JsonReader::kEventInteger:
    case JsonReader::kEventDouble:
    case JsonReader::kEventBool:
    case JsonReader::kEventString:
    case JsonReader::kEventNull:
    case JsonReader::kEventBeginObject:
    case JsonReader::kEventBeginArray:
        return true;
    default:
        return false;
    }
}

} // namespace

bool ReadTopLevelMembers(const std::string& text, Allocator::ICoreAllocator* allocator,
    const std::function<void(const JsonMember&)>& visit)
{
    // SetString takes a 32-bit length, so a larger text is refused rather than cut.
    if (text.size() > UINT32_MAX)
        return false;
    JsonReader reader(allocator);
    if (!reader.SetString(text.data(), static_cast<uint32_t>(text.size()), false))
        return false;
    if (reader.Read() != JsonReader::kEventBeginDocument
        || reader.Read() != JsonReader::kEventBeginObject)
        return false;
    for (;;) {
        const int event = reader.Read();
        // After the closing brace only the end of the document may follow, so any trailing content
        // fails the walk.
        if (event == JsonReader::kEventEndObject)
            return reader.Read() == JsonReader::kEventEndDocument;
        if (event != JsonReader::kEventName)
            return false;
        // Kept in a std::string because visit receives the member only after further Reads.
        const std::string name = reader.GetName();
        const int value = reader.Read();
        if (!IsValueEvent(value))
            return false;
        // A string value's text is fetched with GetName.
        const std::string valueText = value == JsonReader::kEventString ? reader.GetName() : "";
        const bool nested
            = value == JsonReader::kEventBeginObject || value == JsonReader::kEventBeginArray;
        // The nested value is skipped before visit is called, so a member whose nested value is
        // damaged is never visited.
        if (nested && !SkipContainer(reader))
            return false;
        // The member's pointers point into local strings and are valid only during this call; a
        // visitor that keeps them must copy them.
        visit({name.c_str(), value, valueText.c_str()});
    }
}

} // namespace Qorv::VantryDavivov
