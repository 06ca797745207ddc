#pragma once
// File helpers shared by the bundle builders.

#include <json/json.h>

#include <cstdint>
#include <string>
#include <vector>

// Parses the JSON file at `path`; false (with the reason in `error`) when it
// cannot be read or is not valid JSON.
bool ReadJsonFile(const char* path, Json::Value& out, std::string& error);

// Writes `bytes` to "<path>.tmp" and renames it over `path`, so an
// interrupted build never leaves half a file under the final name.
bool WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes);
