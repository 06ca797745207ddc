/*
 * Writes frames as sequentially numbered PNG files. Open creates and remembers the directory.
 * WriteFrame reads the context's framebuffer into a reused scratch image, and WriteImage stores it
 * under the next number, which advances only after a successful write.
 */
#include "platform/gl/PngFrameWriter.h"

#include "platform/gl/GlContext.h"
#include "platform/gl/PngFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

namespace Platform::Gl {
namespace {

// Creates each prefix ending before a slash, then the full path, like mkdir -p, accepting EEXIST.
// The search starts at index 1 so that a leading slash yields no empty prefix. The final stat
// rejects a path that exists as a non-directory.
bool MakeDirectories(const std::string& path)
{
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string prefix = path.substr(0, slash);
        if (::mkdir(prefix.c_str(), 0777) != 0 && errno != EEXIST)
            return false;
        if (slash == std::string::npos)
            break;
    }
    struct stat status { };
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

} // namespace

bool PngFrameWriter::Open(const std::string& directory, std::string* error)
{
    std::string path = directory;
    // Trailing slashes are dropped, but a lone "/" is kept.
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    if (path.empty() || !MakeDirectories(path)) {
        if (error)
            *error
                = "cannot make the frame directory \"" + directory + "\": " + std::strerror(errno);
        return false;
    }
    m_directory = path;
    m_next = 0;
    return true;
}

std::string PngFrameWriter::FramePath(unsigned index) const
{
    char name[32];
    std::snprintf(name, sizeof name, "frame_%06u.png", index);
    return m_directory + "/" + name;
}

bool PngFrameWriter::WriteFrame(IGlContext& context, std::string* error)
{
    if (!context.ReadPixels(m_scratch)) {
        if (error)
            *error = "cannot read the frame back from GL";
        return false;
    }
    return WriteImage(m_scratch, error);
}

bool PngFrameWriter::WriteImage(const FrameImage& image, std::string* error)
{
    if (!IsOpen()) {
        if (error)
            *error = "no frame directory is open";
        return false;
    }
    if (!WritePngFile(FramePath(m_next), image, error))
        return false;
    ++m_next;
    return true;
}

} // namespace Platform::Gl
