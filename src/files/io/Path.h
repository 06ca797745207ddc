#pragma once
// Small helpers over path strings. The separator is '/'; a path beginning
// with two backslashes is taken as a server path whose first component is
// the server.

#include "files/io/PathString.h"

namespace Qorv::IO {

// Copies 16-bit text into a wide path string; false when it cannot grow.
bool ConvertPath(Path::PathStringW& out, const char16_t* path);

namespace Path {

// Appends [begin, end) (end null: up to the NUL): nothing leaves `path`;
// text beginning with '/' replaces it; otherwise a '/' is added to a
// non-empty path that does not end with one, then the text.
void Append(PathStringW& path, const char16_t* begin, const char16_t* end = nullptr);
void Append(PathString8& path, const char* begin, const char* end = nullptr);

// Start of the file-name part (right after the last '/'); `end` when the
// path ends with '/' or is a bare server name. End null: up to the NUL.
const char16_t* GetFileName(const char16_t* begin, const char16_t* end = nullptr);
const char* GetFileName(const char* begin, const char* end = nullptr);

// The last '.' of the file-name part (the extension with its dot), or `end`
// when the name has none or the path ends with '/'.
const char16_t* GetFileExtension(const char16_t* begin, const char16_t* end = nullptr);
const char* GetFileExtension(const char* begin, const char* end = nullptr);

// Appends '/' unless the path is non-empty and already ends with one.
void EnsureTrailingSeparator(PathString8& path);
void EnsureTrailingSeparator(PathStringW& path);

// PathStringNormalize(path, true).
void Normalize(PathString8& path);
// Rewrites in place: a leading run of '\' becomes as many '/' (with
// forwardSlash); then "./" is dropped, runs of '/' become one, and "../"
// removes the component before it. "../" stays when there is no component
// before it, when that one is "../" too, and in a server path when it would
// remove the server. A root '/' is never removed.
void PathStringNormalize(PathString8& path, bool forwardSlash);

} // namespace Path
} // namespace Qorv::IO
