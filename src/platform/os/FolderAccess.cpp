/*
 * Checks folders given for reading or writing. The readable check stats the path and reports a
 * missing or non-folder path. The writable check makes missing parents, confirms a folder results,
 * and proves a file can be created there with a mkstemp probe. Each returns empty on success, else
 * a short reason.
 */
#include "platform/os/FolderAccess.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform::Os {
namespace {

bool IsFolder(const std::string& path)
{
    struct stat status { };
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// Makes the missing folders of `path` from the root down; errno tells why
// when false.
bool MakeFolders(const std::string& path)
{
    // The search starts at index 1 so a leading '/' gives no empty prefix; for "/a/b" the prefixes
    // are "/a", then the whole path once find returns npos.
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string prefix = path.substr(0, slash);
        // EEXIST passes even when a non-folder sits at the prefix; the next mkdir or the later
        // IsFolder check then fails.
        if (!IsFolder(prefix) && ::mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
        if (slash == std::string::npos)
            return true;
    }
}

} // namespace

std::string ReadableFolderProblem(const std::string& path)
{
    struct stat status { };
    if (path.empty() || ::stat(path.c_str(), &status) != 0)
        return errno == ENOENT || path.empty() ? "no such folder" : std::strerror(errno);
    return S_ISDIR(status.st_mode) ? std::string() : "not a folder";
}

std::string WritableFolderProblem(const std::string& path)
{
    if (path.empty())
        return "no such folder";
    if (!MakeFolders(path))
        return errno == ENOTDIR || errno == EEXIST ? "not a folder" : std::strerror(errno);
    if (!IsFolder(path))
        return "not a folder";
    std::string probe = path + "/.davivov-probe-XXXXXX";
    // mkstemp rewrites the six X's in place, so probe is a modifiable copy; unlink then removes
    // exactly the name it made.
    const int fd = ::mkstemp(probe.data());
    if (fd < 0)
        return std::strerror(errno);
    ::close(fd);
    ::unlink(probe.c_str());
    return {};
}

} // namespace Platform::Os
