#pragma once
// A particle effect's readable source (JSON) to the bytes of an effect file
// (".dat"). See main.cpp for the format.

#include <json/json.h>

#include <cstdint>
#include <string>
#include <vector>

namespace ParticleTool {

// False with `error` set on the first mistake, named by where it is.
bool CompileEffect(const Json::Value& source, std::vector<uint8_t>& bytes, std::string& error);

} // namespace ParticleTool
