#include "platform/net/DeviceFacts.h"

#include "platform/net/HostDeviceFacts.h"

#include <atomic>

namespace Platform::Net {

namespace {

std::atomic<IDeviceFacts*> g_Installed {nullptr};

// Never destroyed: watcher threads may still be asked at exit.
HostDeviceFacts& Host()
{
    static auto* host = new HostDeviceFacts();
    return *host;
}

} // namespace

IDeviceFacts& DeviceFacts::Current()
{
    IDeviceFacts* installed = g_Installed.load();
    return installed != nullptr ? *installed : Host();
}

void DeviceFacts::Install(IDeviceFacts* facts)
{
    g_Installed.store(facts);
}

} // namespace Platform::Net
