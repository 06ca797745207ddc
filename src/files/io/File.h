#pragma once
// Tests and removal of single files by path (UTF-8).

namespace Qorv::IO::File {

// True for a non-empty path whose status can be read and that is a regular
// file (type bits 0x8000) or of type 0xE000.
bool Exists(const char* path);
// Removes the file; false for a null or empty path or when removal fails.
bool Remove(const char* path);

} // namespace Qorv::IO::File
