#pragma once
// What the device tells of its network and identity: the reachability of an
// address (flags as the phone's reachability service reports them) with
// notices of changes, hardware and IPv4 addresses of the interfaces, the
// installation's machine id and the cellular carrier. The host's facts
// answer unless a stand-in is installed (tests flip its answers).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Platform::Net {

enum ReachabilityFlag : uint32_t {
    kReachabilityTransientConnection = 1u << 0,
    kReachabilityReachable = 1u << 1,
    kReachabilityConnectionRequired = 1u << 2,
    kReachabilityConnectionOnTraffic = 1u << 3,
    kReachabilityInterventionRequired = 1u << 4,
    kReachabilityConnectionOnDemand = 1u << 5,
    kReachabilityIsLocalAddress = 1u << 16,
    kReachabilityIsDirect = 1u << 17,
    kReachabilityIsWWAN = 1u << 18,
};

struct InterfaceAddress {
    std::string interfaceName;
    uint32_t ipv4 = 0; // host byte order
};

// Codes of the subscriber's cellular provider; each may be missing.
struct CarrierFacts {
    std::optional<std::string> mobileCountryCode;
    std::optional<std::string> mobileNetworkCode;
    std::optional<std::string> carrierName;
};

class IDeviceFacts {
public:
    virtual ~IDeviceFacts() = default;

    // The flags of the way to an IPv4 address (host byte order; 0 stands for
    // the internet at large); false when they cannot be read.
    virtual bool ReachabilityFlags(uint32_t ipv4, uint32_t& flags) = 0;
    // `onChange` is called, on a thread of the facts', after interfaces,
    // addresses or routes changed, until the token is unwatched (which waits
    // for a call under way to end). 0 when changes cannot be watched.
    virtual int WatchReachability(std::function<void()> onChange) = 0;
    virtual void UnwatchReachability(int token) = 0;

    // The link-layer address of the named interface, or with an empty name
    // the first non-zero one; false (bytes zeroed) when there is none.
    virtual bool HardwareAddress(const std::string& interfaceName, uint8_t (&bytes)[6]) = 0;
    // The IPv4 addresses of the interfaces, in the host's order.
    virtual std::vector<InterfaceAddress> IPv4Addresses() = 0;
    // 32 hexadecimal digits; empty when unknown.
    virtual std::string MachineId() = 0;
    // Nothing when the device has no cellular provider.
    virtual std::optional<CarrierFacts> Carrier() = 0;
};

class DeviceFacts {
public:
    // The installed stand-in, else the host's facts.
    static IDeviceFacts& Current();
    // Not owned; null restores the host's facts. Tests, before the facts are used.
    static void Install(IDeviceFacts* facts);
    // A dotted IPv4 text ("192.0.2.1") in host byte order; false when it is
    // not one.
    static bool ParseIPv4(const std::string& text, uint32_t& ipv4);
};

} // namespace Platform::Net
