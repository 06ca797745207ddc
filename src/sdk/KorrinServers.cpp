/*
 * Reads the server addresses from the bundle's information dictionary on every call. When they are
 * missing it returns empty results and logs a warning at most once per function.
 */
#include "sdk/KorrinServers.h"

#include "sdk/KorrinBase.h"
#include "sdk/KorrinLog.h"
#include "sdk/foundation/Bundle.h"

#include <atomic>

using Korrin::Foundation::Bundle;
using Korrin::Foundation::Value;

namespace KorrinServers {

namespace {

void WarnOnce(std::atomic<bool>& told, const char* message)
{
    // exchange sets the flag and returns its old value atomically, so only the first caller on any
    // thread logs.
    if (!told.exchange(true))
        KorrinLog::getComponent()->writeWithTitle(KorrinLog::kLevelWarn, "Servers", "%s", message);
}

} // namespace

std::string directorAddress(int configuration)
{
    static std::atomic<bool> told {false};
    const Value addresses = Bundle::objectForInfoDictionaryKey("KorrinDirectorAddresses");
    const Value& address
        = addresses.dictionary().get(KorrinBase::configurationToName(configuration));
    // Anything but a non-empty text at the configuration's name leads to the warning and the empty
    // text.
    if (address.isText() && !address.text().empty())
        return address.text();
    WarnOnce(told,
        "No director address is configured (KorrinDirectorAddresses): the service platform "
        "is not asked for its servers");
    return std::string();
}

std::vector<std::string> verificationAddresses()
{
    static std::atomic<bool> told {false};
    std::vector<std::string> list;
    const Value addresses = Bundle::objectForInfoDictionaryKey("KorrinVerificationAddresses");
    for (const Value& address : addresses.array()) {
        if (address.isText() && !address.text().empty())
            list.push_back(address.text());
    }
    // Non-text and empty entries were already skipped. One address is doubled and more than two
    // are cut: ["a"] gives ["a", "a"], and ["a", "b", "c"] gives ["a", "b"].
    if (list.size() == 1)
        list.push_back(list.front());
    if (list.empty())
        WarnOnce(told,
            "No network verification address is configured (KorrinVerificationAddresses): the "
            "network status is presumed from the interfaces and never checked");
    list.resize(std::min<size_t>(list.size(), 2));
    return list;
}

} // namespace KorrinServers
