#pragma once
// Writes package files ("data.pak") as the 2-D framework mounts them: three
// header bytes, a 32-bit entry count, one record per entry (8 reserved bytes,
// name length, name, a reserved 32-bit word, offset, size) and then the
// entries' data back to back. Little-endian, packed.

#include <cstdint>
#include <string>
#include <vector>

namespace DataPak {

struct PakEntry {
    std::string name; // path inside the package, at most 255 bytes; '/' or '\'
    std::vector<uint8_t> data;
};

// The whole package as bytes; false with the reason when a name is empty or
// too long, or the package would pass 2 GiB.
bool BuildPak(const std::vector<PakEntry>& entries, std::vector<uint8_t>& out, std::string& error);

// Writes the package to `path` through a temporary file renamed into place.
bool WritePak(const std::vector<PakEntry>& entries, const std::string& path, std::string& error);

} // namespace DataPak
