#pragma once
// Walks the members of a JSON document whose top level is one object, the
// shape of the asset catalogue's definition and order files.

#include "core/allocator/ICoreAllocator.h"

#include <functional>
#include <string>

namespace Qorv::VantryDavivov {

// One member of the top-level object. `valueEvent` is the JsonReader event
// of its value (for an object or array the event that opened it; the nested
// value has been skipped). `text` is the string for a string value, else "".
struct JsonMember {
    const char* name;
    int valueEvent;
    const char* text;
};

// Calls `visit` for each member of the top-level object of `text`, in file
// order. False when the text is not exactly one well-formed JSON object; the
// members before the fault have been visited, so callers that must not keep
// half a file collect first and commit on true.
bool ReadTopLevelMembers(const std::string& text, Allocator::ICoreAllocator* allocator,
    const std::function<void(const JsonMember&)>& visit);

} // namespace Qorv::VantryDavivov
