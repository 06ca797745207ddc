// Reads the input as the bundle's information file and as the SDK's log
// configuration; a value that reads must write to JSON that reads the same.
#include "FuzzScratchFile.h"
#include "platform/os/StoragePaths.h"
#include "sdk/KorrinLogImpl.h"
#include "sdk/foundation/Bundle.h"
#include "sdk/foundation/Json.h"
#include "sdk/foundation/MainQueue.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Korrin::Foundation;
    KorrinLog::getComponent()->setThresholdLevel(KorrinLog::kLevelSilent);
    const std::string folder = FuzzSupport::ScratchFolder();
    Platform::Os::StoragePaths::SetBundleDirectory(folder.c_str());
    Platform::Os::StoragePaths::SetDataDirectory(folder.c_str());
    if (!FuzzSupport::WriteScratchFile("Info.json", data, size)
        || !FuzzSupport::WriteScratchFile("KorrinLog.json", data, size))
        return 0;
    Bundle::objectForInfoDictionaryKey("KorrinConfiguration");
    const auto log = std::make_shared<KorrinLogImpl>();
    log->configure();
    log->setThresholdLevel(KorrinLog::kLevelSilent);
    log->flushCache();
    MainQueue::discard(); // the log's guard timer waits for a run loop that never comes

    if (const auto value = Json::parse(std::string(data, data + size))) {
        if (const auto text = Json::write(*value)) {
            const auto again = Json::parse(*text);
            if (!again || !(*again == *value))
                std::abort();
        }
    }
    return 0;
}
