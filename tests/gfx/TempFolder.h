#pragma once
// A fresh folder under the temporary directory, removed with the object.

#include <filesystem>
#include <string>
#include <vector>

namespace GfxTest {

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    // The folder with a trailing '/', as a base path.
    std::string Base() const { return m_path.string() + "/"; }
    // Writes `bytes` to `relative` (making folders); returns the full path.
    std::string Write(const std::string& relative, const std::vector<unsigned char>& bytes) const;
    std::string Write(const std::string& relative, const std::string& text) const;

private:
    std::filesystem::path m_path;
};

} // namespace GfxTest
