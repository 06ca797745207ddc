/*
 * Wraps the platform's whole-file replacement and the removal of its leftover temporary file,
 * turning the platform's negative errno results into trace messages and a bool.
 */
#include "files/ini/FileReplacement.h"

#include "core/trace/TracePoint.h"
#include "platform/os/PosixFile.h"
#include "platform/os/ReplaceFile.h"

#include <cerrno>
#include <string>

namespace Qorv::IO {

namespace {

constexpr unsigned kPermissions = 0666;

} // namespace

bool ReplaceFileContents(const char* path, const void* data, uint32_t size)
{
    const int result = Platform::Os::ReplaceFileContents(path, data, size, kPermissions);
    // -EINVAL gets its own message because it reports bad arguments rather than a filesystem
    // failure; other errors print the positive errno.
    if (result == -EINVAL) {
        QORV_TRACE_ERROR("Files", "file replacement refused: bad path or data");
        return false;
    }
    if (result != 0) {
        QORV_TRACE_ERROR("Files", "cannot replace %s (error %d)", path, -result);
        return false;
    }
    return true;
}

bool RemoveLeftoverReplacement(const char* path)
{
    if (path == nullptr || path[0] == 0) {
        return false;
    }
    // The leftover's name is the path followed by the platform's replacement suffix.
    const std::string temporary = std::string(path) + Platform::Os::kReplacementSuffix;
    const int removed = Platform::Os::PosixFile::Remove(temporary.c_str());
    if (removed == 0) {
        QORV_TRACE("Files", ::Qorv::Trace::kLevelInfo,
            "removed %s left by an interrupted replacement", temporary.c_str());
    }
    // A missing temporary file (-ENOENT) counts as success because nothing is left either way; any
    // other removal error returns false.
    return removed == 0 || removed == -ENOENT;
}

} // namespace Qorv::IO
