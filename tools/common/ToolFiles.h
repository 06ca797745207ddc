#pragma once
// File reading and writing shared by the bundle builders.

#include <json/json.h>

#include <string>

namespace ToolFiles {

// Parses `path` as a JSON object; false with the reason in `error`.
bool ReadJsonObject(const char* path, Json::Value& root, std::string& error);

// Writes `bytes` to `path` through a temporary file renamed into place, so a
// failed build leaves no partial output.
bool WriteAtomically(const std::string& path, const std::string& bytes);

} // namespace ToolFiles
