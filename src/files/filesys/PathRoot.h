#pragma once
// Root part of a path: "/" or "\\", a "//server/" prefix, or a device prefix
// "name:" with an optional separator after the colon.

namespace tq::core::filesys {

// The two directory separators, '\\' and '/'.
extern const char DIRECTORY_SEPARATORS[3];

bool IsDirectorySeparator(char c);

// Length of the root of the first `length` characters of `path`; 0 when the
// path is relative.
unsigned long GetRootLength(const char* path, unsigned long length);

} // namespace tq::core::filesys
