#pragma once
// A file under the temporary directory that fuzz targets write their input
// to, for readers that open files by path. One per process, removed at exit.

#include <cstddef>
#include <cstdint>
#include <string>

namespace FuzzSupport {

// The folder holding the scratch files, with a trailing '/'.
const std::string& ScratchFolder();
// Writes `data` to ScratchFolder() + name; false when it cannot.
bool WriteScratchFile(const std::string& name, const uint8_t* data, size_t size);

} // namespace FuzzSupport
