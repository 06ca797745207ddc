#pragma once
// Where the application's storage locations lie on a Linux host, standing in
// for the phone's bundle, documents, caches and temporary folders:
//   bundle     the directory set with SetBundleDirectory (--bundle), else
//              "bundle" beside the executable (the build folder's bundle);
//   data root  the directory set with SetDataDirectory (--data), else
//              $XDG_DATA_HOME/davivov, else $HOME/.local/share/davivov;
//   documents  <data root>/Documents, caches <data root>/Caches (created on
//              first use, as the phone guarantees they exist);
//   temporary  $TMPDIR, else /tmp.
// Paths are UTF-8 without a trailing '/'; an empty text means "unknown".
// The environment is read on every call. Setters are for start-up and tests
// (main thread, before other threads ask).

#include <string>

namespace Platform::Os {

class StoragePaths {
public:
    // An empty or null directory restores the default.
    static void SetBundleDirectory(const char* directory);
    static void SetDataDirectory(const char* directory);

    static std::string BundleDirectory();
    static std::string DataDirectory();
    static std::string DocumentsDirectory();
    static std::string CachesDirectory();
    static std::string TemporaryDirectory();
    static std::string HomeDirectory();
    // Absolute path of the running executable (/proc/self/exe); empty on failure.
    static std::string ExecutablePath();
};

} // namespace Platform::Os
