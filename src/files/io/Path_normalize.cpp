#include "files/io/Path.h"

#include <cstring>
#include <utility>

namespace Qorv::IO::Path {

namespace {

bool Equals(const char* text, size_t length, const char* word)
{
    return length == std::strlen(word) && std::memcmp(text, word, length) == 0;
}

// Removes the component written last (with its separator) for a "../";
// false when the "../" must stay. `base` is where components begin.
bool RemovePrevious(PathString8& out, size_t base, bool server)
{
    if (out.size() <= base) {
        return false;
    }
    size_t start = out.size() - 1; // out ends with the previous component's '/'
    while (start > base && out[start - 1] != '/') {
        --start;
    }
    const size_t length = out.size() - 1 - start;
    if (Equals(out.c_str() + start, length, "..") || (server && start == base)) {
        return false;
    }
    out.Truncate(start);
    return true;
}

// Copies the leading run of '\' (as '/' when asked) and a root '/'; returns
// the index of the first component.
size_t CopyPrefix(const PathString8& path, bool forwardSlash, PathString8& out)
{
    size_t i = 0;
    while (i < path.size() && path[i] == '\\') {
        out.push_back(forwardSlash ? '/' : '\\');
        ++i;
    }
    if (i < path.size() && path[i] == '/') {
        if (out.empty()) {
            out.push_back('/');
        }
        while (i < path.size() && path[i] == '/') {
            ++i;
        }
    }
    return i;
}

} // namespace

void PathStringNormalize(PathString8& path, bool forwardSlash)
{
    PathString8 out;
    size_t i = CopyPrefix(path, forwardSlash, out);
    const bool server = path.size() >= 2 && path[0] == '\\' && path[1] == '\\';
    const size_t base = out.size();
    while (i < path.size()) {
        const size_t start = i;
        while (i < path.size() && path[i] != '/') {
            ++i;
        }
        const size_t length = i - start;
        const bool separated = i < path.size();
        while (i < path.size() && path[i] == '/') {
            ++i;
        }
        const char* component = path.c_str() + start;
        if (separated && Equals(component, length, ".")) {
            continue;
        }
        if (separated && Equals(component, length, "..") && RemovePrevious(out, base, server)) {
            continue;
        }
        out.append(component, length);
        if (separated) {
            out.push_back('/');
        }
    }
    path = std::move(out);
}

} // namespace Qorv::IO::Path
