// Reads the input as the user-defaults file; an archive that reads must
// write back to the same bytes.
#include "FuzzScratchFile.h"
#include "platform/os/StoragePaths.h"
#include "sdk/foundation/Archiver.h"
#include "sdk/foundation/UserDefaults.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Korrin::Foundation;
    const std::string folder = FuzzSupport::ScratchFolder();
    if (!FuzzSupport::WriteScratchFile(UserDefaults::kFileName, data, size))
        return 0;
    // Another data folder first, so that the file is read anew.
    Platform::Os::StoragePaths::SetDataDirectory("/nonexistent-davivov-fuzz");
    UserDefaults::standardUserDefaults().objectForKey("k");
    Platform::Os::StoragePaths::SetDataDirectory(folder.c_str());
    UserDefaults::standardUserDefaults().objectForKey("k");

    const Bytes input(data, data + size);
    if (const auto value = Archiver::unarchive(input)) {
        const auto written = Archiver::archive(*value);
        if (!written || *written != input)
            std::abort();
    }
    return 0;
}
