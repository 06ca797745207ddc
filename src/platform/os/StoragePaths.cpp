/*
 * Resolves storage locations from, in order, the values set at start-up, environment variables and
 * the executable's own path. The overrides sit in function-local statics. The documents and caches
 * getters create their directories and missing parents on every call.
 */
#include "platform/os/StoragePaths.h"

#include "platform/os/Environment.h"

#include <sys/stat.h>
#include <unistd.h>

namespace Platform::Os {

namespace {

std::string& BundleOverride()
{
    static std::string value;
    return value;
}

std::string& DataOverride()
{
    static std::string value;
    return value;
}

// A lone "/" is kept so the root stays a path; "/a//" becomes "/a".
std::string WithoutTrailingSeparators(std::string path)
{
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

// Joins a directory and a relative name with one separator.
std::string Join(const std::string& directory, const char* name)
{
    const std::string base = WithoutTrailingSeparators(directory);
    // The root would otherwise give "//x": "/" with "x" gives "/x", and "/home/u/" with "x" gives
    // "/home/u/x".
    return (base == "/" ? std::string() : base) + "/" + name;
}

std::string Variable(const char* name)
{
    const char* value = Environment::Get(name);
    return value != nullptr ? std::string(value) : std::string();
}

// Creates the directory and its missing parents (mode 0700); failures show
// later as failed opens, so they are not reported here.
void EnsureDirectories(const std::string& path)
{
    // Starts at 1 to skip the leading root slash; "/a/b/c" makes "/a", then "/a/b", then "/a/b/c",
    // and a directory that already exists just makes mkdir fail.
    for (size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        ::mkdir(path.substr(0, slash).c_str(), 0700);
    }
    ::mkdir(path.c_str(), 0700);
}

std::string DataSubdirectory(const char* name)
{
    const std::string root = StoragePaths::DataDirectory();
    // An unknown data root yields an empty path and nothing is created.
    if (root.empty()) {
        return root;
    }
    const std::string path = Join(root, name);
    EnsureDirectories(path);
    return path;
}

} // namespace

void StoragePaths::SetBundleDirectory(const char* directory)
{
    // Stripping an empty text leaves it empty, which BundleDirectory and DataDirectory read as no
    // override.
    BundleOverride() = directory != nullptr ? WithoutTrailingSeparators(directory) : "";
}

void StoragePaths::SetDataDirectory(const char* directory)
{
    DataOverride() = directory != nullptr ? WithoutTrailingSeparators(directory) : "";
}

std::string StoragePaths::BundleDirectory()
{
    if (!BundleOverride().empty()) {
        return BundleOverride();
    }
    const std::string executable = ExecutablePath();
    const size_t slash = executable.rfind('/');
    if (slash == std::string::npos) {
        return "bundle";
    }
    // "/opt/app/run" gives "/opt/app/bundle"; an executable path without a slash gives the
    // relative "bundle".
    return executable.substr(0, slash + 1) + "bundle";
}

std::string StoragePaths::DataDirectory()
{
    if (!DataOverride().empty()) {
        return DataOverride();
    }
    // The base-directory convention ignores relative values.
    const std::string xdg = Variable("XDG_DATA_HOME");
    if (!xdg.empty() && xdg[0] == '/') {
        return Join(xdg, "davivov");
    }
    const std::string home = HomeDirectory();
    if (home.empty()) {
        return home;
    }
    return Join(home, ".local/share/davivov");
}

std::string StoragePaths::DocumentsDirectory()
{
    return DataSubdirectory("Documents");
}

std::string StoragePaths::CachesDirectory()
{
    return DataSubdirectory("Caches");
}

std::string StoragePaths::TemporaryDirectory()
{
    const std::string value = Variable("TMPDIR");
    return value.empty() ? std::string("/tmp") : WithoutTrailingSeparators(value);
}

std::string StoragePaths::HomeDirectory()
{
    return WithoutTrailingSeparators(Variable("HOME"));
}

std::string StoragePaths::ExecutablePath()
{
    char buffer[4096];
    const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof(buffer));
    // readlink does not end the text with a null; a result that fills the whole buffer may be cut
    // short, so it counts as a failure.
    if (length <= 0 || static_cast<size_t>(length) >= sizeof(buffer)) {
        return std::string();
    }
    return std::string(buffer, static_cast<size_t>(length));
}

} // namespace Platform::Os
