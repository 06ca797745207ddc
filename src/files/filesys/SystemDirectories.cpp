/*
 * Fills one file-scope SystemDirectories record from the host's storage paths, converting each
 * UTF-8 path to 16-bit text; a static object's constructor runs InitializePreMain during static
 * initialization, and GetSystemDirectories returns a reference to that same record.
 */
#include "files/filesys/SystemDirectories.h"

#include "core/stdc/StringConversion.h"
#include "platform/os/StoragePaths.h"

#include <string>

namespace tq::core::filesys {

namespace {

SystemDirectories sSystemDirectories;

void Store(char16_t* text, const std::string& value)
{
    if (Qorv::StdC::Strlcpy(text, value.c_str(), SystemDirectories::kTextCapacity, ~size_t(0)) < 0) {
        // A negative conversion result leaves the text empty.
        text[0] = 0;
    }
}

std::string BaseName(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    // Without a slash the whole path is the name; "/usr/bin/app" gives "app".
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Defined after sSystemDirectories in the same file, so the record is initialized before this
// constructor fills it.
struct PreMainInitializer {
    PreMainInitializer() { InitializePreMain(); }
} sPreMainInitializer;

} // namespace

void InitializePreMain()
{
    using Platform::Os::StoragePaths;
    Store(sSystemDirectories.m_TempDirectory, StoragePaths::TemporaryDirectory());
    Store(sSystemDirectories.m_HomeDirectory, StoragePaths::HomeDirectory());
    Store(sSystemDirectories.m_ExecutableName, BaseName(StoragePaths::ExecutablePath()));
}

const SystemDirectories& GetSystemDirectories()
{
    return sSystemDirectories;
}

} // namespace tq::core::filesys
