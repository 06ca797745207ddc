/*
 * Gives each fuzzing process its own folder under the temporary directory, created on first use
 * and removed by an exit handler, and writes an input's bytes there as a named file.
 */
#include "FuzzScratchFile.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace FuzzSupport {
namespace {

void RemoveFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(ScratchFolder(), ignored);
}

} // namespace

const std::string& ScratchFolder()
{
    // Kept alive until the exit handler that removes the folder has run.
    static const std::string* folder = [] {
        // The process id in the name keeps parallel fuzzing processes apart.
        auto* path = new std::string(
            (std::filesystem::temp_directory_path() / ("fuzz-" + std::to_string(getpid()))).string()
            + "/");
        std::filesystem::create_directories(*path);
        std::atexit(RemoveFolder);
        return path;
    }();
    return *folder;
}

bool WriteScratchFile(const std::string& name, const uint8_t* data, size_t size)
{
    std::FILE* file = std::fopen((ScratchFolder() + name).c_str(), "wb");
    if (file == nullptr)
        return false;
    const bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
    // Zero bytes skip fwrite and leave an empty file; a short write or a failed close both give
    // false.
    return std::fclose(file) == 0 && written;
}

} // namespace FuzzSupport
