/*
 * Picks the facts the application reads: an IDeviceFacts installed through an atomic pointer, else
 * one host instance made on first use. It also parses dotted IPv4 text.
 */
#include "platform/net/DeviceFacts.h"

#include "platform/net/HostDeviceFacts.h"

#include <arpa/inet.h>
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

bool DeviceFacts::ParseIPv4(const std::string& text, uint32_t& ipv4)
{
    in_addr parsed {};
    if (inet_pton(AF_INET, text.c_str(), &parsed) != 1)
        return false;
    ipv4 = ntohl(parsed.s_addr);
    return true;
}

} // namespace Platform::Net
