/*
 * Gives each object its own folder under the system temporary directory, named by process id and a
 * shared counter. The folder is removed with all its contents on destruction. Write stores files
 * under it, creating parent folders first.
 */
#include "TempFolder.h"

#include <atomic>
#include <fstream>
#include <unistd.h>

namespace GfxTest {

TempFolder::TempFolder()
{
    // Atomic, so objects made on different threads still get different numbers.
    static std::atomic<int> counter {0};
    m_path = std::filesystem::temp_directory_path()
        / ("gfx-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    // Clears anything left under the same name by an earlier process with this id.
    std::filesystem::remove_all(m_path);
    std::filesystem::create_directories(m_path);
}

TempFolder::~TempFolder()
{
    // The error_code overload does not throw, so a failed removal cannot escape the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

std::string TempFolder::Write(
    const std::string& relative, const std::vector<unsigned char>& bytes) const
{
    const std::filesystem::path path = m_path / relative;
    std::filesystem::create_directories(path.parent_path());
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before the path is returned.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return path.string();
}

std::string TempFolder::Write(const std::string& relative, const std::string& text) const
{
    return Write(relative, std::vector<unsigned char>(text.begin(), text.end()));
}

} // namespace GfxTest
