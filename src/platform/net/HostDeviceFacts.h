#pragma once
// The Linux host's device facts. Reachability: the way to an address is the
// best matching route of the kernel's IPv4 routing table (the internet is
// the default route, also an IPv6 one); an interface of a wide-area modem
// (PPP, wwan) marks it wide-area, a route without a gateway direct; loopback
// and the host's own addresses are local. Changes come from a routing
// netlink socket, read by one thread while anyone watches. Without a name,
// the hardware address is that of the first interface on a device (by
// name). No cellular provider.

#include "platform/net/DeviceFacts.h"

#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace Platform::Net {

class HostDeviceFacts final : public IDeviceFacts {
public:
    HostDeviceFacts() = default;
    ~HostDeviceFacts() override;
    HostDeviceFacts(const HostDeviceFacts&) = delete;
    HostDeviceFacts& operator=(const HostDeviceFacts&) = delete;

    bool ReachabilityFlags(uint32_t ipv4, uint32_t& flags) override;
    int WatchReachability(std::function<void()> onChange) override;
    void UnwatchReachability(int token) override;
    bool HardwareAddress(const std::string& interfaceName, uint8_t (&bytes)[6]) override;
    std::vector<InterfaceAddress> IPv4Addresses() override;
    std::string MachineId() override;
    std::optional<CarrierFacts> Carrier() override { return std::nullopt; }

    // One line of /proc/net/route read into a route; false for the header or
    // a malformed line. Addresses in host byte order.
    struct Route {
        std::string interfaceName;
        uint32_t destination = 0;
        uint32_t gateway = 0;
        uint32_t mask = 0;
        bool up = false;
    };
    static bool ParseRouteLine(const std::string& line, Route& route);
    // The flags of the way to `ipv4` over these routes and addresses.
    static uint32_t FlagsFor(uint32_t ipv4, const std::vector<Route>& routes,
        const std::vector<InterfaceAddress>& addresses, bool ipv6DefaultRoute);

private:
    void StartWatcher();
    void StopWatcher();
    void Watch(int socket, int stop);
    void Notify();

    std::mutex m_lock;
    std::mutex m_callLock; // held while watchers are called
    std::map<int, std::shared_ptr<std::function<void()>>> m_watchers;
    int m_lastToken = 0;
    std::thread m_thread;
    int m_stopEvent = -1;
};

} // namespace Platform::Net
