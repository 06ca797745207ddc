/*
 * Measures the root of a path. A leading separator gives a one-character root, or a server prefix
 * when the separator is doubled; otherwise a prefix up to a colon is the root, together with one
 * separator that follows it.
 */
#include "files/filesys/PathRoot.h"

namespace tq::core::filesys {

const char DIRECTORY_SEPARATORS[3] = {'\\', '/', 0};

bool IsDirectorySeparator(char c)
{
    return c == '\\' || c == '/';
}

static unsigned long ServerRootLength(const char* path, unsigned long length)
{
    // A single leading separator is the whole root: "/a" gives 1.
    if (length == 1 || !IsDirectorySeparator(path[1])) {
        return 1;
    }
    // "//server/share/": the root ends at the second separator after the two.
    int found = 0;
    for (unsigned long i = 2; i < length; ++i) {
        // For "//srv/share/x" the separators at 5 and 11 are counted, and the result is 11, which
        // stops before the second one.
        if (IsDirectorySeparator(path[i]) && ++found == 2) {
            return i;
        }
    }
    return length;
}

unsigned long GetRootLength(const char* path, unsigned long length)
{
    if (length == 0) {
        return 0;
    }
    if (IsDirectorySeparator(path[0])) {
        return ServerRootLength(path, length);
    }
    if (length < 2) {
        return 0;
    }
    // The scan stops at a terminator inside the first length characters.
    for (unsigned long i = 0; i < length && path[i] != 0; ++i) {
        if (path[i] == ':') {
            bool separatorFollows = i + 1 < length && IsDirectorySeparator(path[i + 1]);
            // "data:/a" gives 6 and "data:a" gives 5.
            return separatorFollows ? i + 2 : i + 1;
        }
    }
    return 0;
}

} // namespace tq::core::filesys
