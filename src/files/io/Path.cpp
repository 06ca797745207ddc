/*
 * Implements path helpers for 8-bit and 16-bit strings through templates, with thin overloads on
 * top. Each helper first turns a null `end` into the position of the terminating NUL, then scans
 * with '/' as the separator. FileNameOf and ExtensionOf skip the server part of a path that begins
 * with two backslashes, and ExtensionOf searches only within the name FileNameOf finds. Append and
 * EnsureTrailingSeparator edit the string in place.
 */
#include "files/io/Path.h"

namespace Qorv::IO {

bool ConvertPath(Path::PathStringW& out, const char16_t* path)
{
    return out.assign(path);
}

namespace Path {

namespace {

template <typename Char> const Char* EndOf(const Char* begin, const Char* end)
{
    // A null `end` means the text runs to its NUL, measured by the string type's Length.
    return end != nullptr ? end : begin + BasicPathString<Char>::Length(begin);
}

template <typename Char> bool IsServerPath(const Char* begin, const Char* end)
{
    // Two leading backslashes mark a server path; the text after them may still use '/'.
    return end - begin >= 2 && begin[0] == '\\' && begin[1] == '\\';
}

// Start of the part that may hold a file name: after the server part of a
// server path, else the whole text; `end` for a bare server name.
template <typename Char> const Char* SearchStart(const Char* begin, const Char* end)
{
    if (!IsServerPath(begin, end)) {
        return begin;
    }
    // For \\srv/share the search starts at the '/' and gives "share"; with no '/' the file name is
    // empty.
    for (const Char* p = begin + 2; p != end; ++p) {
        if (*p == '/') {
            return p;
        }
    }
    return end;
}

template <typename Char> const Char* FileNameOf(const Char* begin, const Char* end)
{
    end = EndOf(begin, end);
    const Char* name = SearchStart(begin, end);
    for (const Char* p = name; p != end; ++p) {
        if (*p == '/') {
            name = p + 1;
        }
    }
    return name;
}

template <typename Char> const Char* ExtensionOf(const Char* begin, const Char* end)
{
    end = EndOf(begin, end);
    const Char* dot = end;
    // The scan starts at the file name, so a dot in a directory never counts: "d.x/file" has no
    // extension, and "a.tar.gz" gives ".gz".
    for (const Char* p = FileNameOf(begin, end); p != end; ++p) {
        if (*p == '.') {
            dot = p;
        }
    }
    return dot;
}

template <typename Char>
void AppendText(BasicPathString<Char>& path, const Char* begin, const Char* end)
{
    end = EndOf(begin, end);
    if (begin == end) {
        return;
    }
    // Text that begins with '/' replaces the whole path.
    if (*begin == '/') {
        path.assign(begin, static_cast<size_t>(end - begin));
        return;
    }
    // No separator is added to an empty path: appending "b" to "" gives "b", and to "a" gives
    // "a/b".
    if (!path.empty() && path.back() != '/') {
        path.push_back('/');
    }
    path.append(begin, static_cast<size_t>(end - begin));
}

template <typename Char> void EnsureSeparator(BasicPathString<Char>& path)
{
    // An empty path becomes "/".
    if (path.empty() || path.back() != '/') {
        path.push_back('/');
    }
}

} // namespace

void Append(PathStringW& path, const char16_t* begin, const char16_t* end)
{
    AppendText(path, begin, end);
}

void Append(PathString8& path, const char* begin, const char* end)
{
    AppendText(path, begin, end);
}

const char16_t* GetFileName(const char16_t* begin, const char16_t* end)
{
    return FileNameOf(begin, end);
}

const char* GetFileName(const char* begin, const char* end)
{
    return FileNameOf(begin, end);
}

const char16_t* GetFileExtension(const char16_t* begin, const char16_t* end)
{
    return ExtensionOf(begin, end);
}

const char* GetFileExtension(const char* begin, const char* end)
{
    return ExtensionOf(begin, end);
}

void EnsureTrailingSeparator(PathString8& path)
{
    EnsureSeparator(path);
}

void EnsureTrailingSeparator(PathStringW& path)
{
    EnsureSeparator(path);
}

void Normalize(PathString8& path)
{
    // Normalize always asks for forward slashes.
    PathStringNormalize(path, true);
}

} // namespace Path
} // namespace Qorv::IO
