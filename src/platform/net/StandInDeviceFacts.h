#pragma once
// Device facts that tests set: reachability flags per address (or one set
// for all), hardware addresses per interface, IPv4 addresses, the machine id
// and the carrier. Changes are announced when the test says so, on its
// thread. Thread-safe.

#include "platform/net/DeviceFacts.h"

#include <array>
#include <map>
#include <memory>
#include <mutex>

namespace Platform::Net {

class StandInDeviceFacts final : public IDeviceFacts {
public:
    using Mac = std::array<uint8_t, 6>;

    // Flags for any address without flags of its own; `readable` false makes
    // ReachabilityFlags fail.
    void SetReachability(uint32_t flags, bool readable = true);
    void SetReachabilityFor(uint32_t ipv4, uint32_t flags);
    void SetHardwareAddress(const std::string& interfaceName, const Mac& bytes);
    void SetIPv4Addresses(std::vector<InterfaceAddress> addresses);
    void SetMachineId(std::string id);
    void SetCarrier(std::optional<CarrierFacts> carrier);
    // Calls every watcher now.
    void AnnounceReachabilityChange();
    size_t WatcherCount() const;

    bool ReachabilityFlags(uint32_t ipv4, uint32_t& flags) override;
    int WatchReachability(std::function<void()> onChange) override;
    void UnwatchReachability(int token) override;
    bool HardwareAddress(const std::string& interfaceName, uint8_t (&bytes)[6]) override;
    std::vector<InterfaceAddress> IPv4Addresses() override;
    std::string MachineId() override;
    std::optional<CarrierFacts> Carrier() override;

private:
    mutable std::mutex m_lock;
    uint32_t m_flags = 0;
    bool m_readable = true;
    std::map<uint32_t, uint32_t> m_flagsFor;
    std::map<std::string, Mac> m_hardware; // "" for the first interface
    std::vector<InterfaceAddress> m_addresses;
    std::string m_machineId;
    std::optional<CarrierFacts> m_carrier;
    std::map<int, std::shared_ptr<std::function<void()>>> m_watchers;
    int m_lastToken = 0;
};

} // namespace Platform::Net
