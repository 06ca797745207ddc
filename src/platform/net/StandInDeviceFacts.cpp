/*
 * Keeps test-set device facts in maps and fields behind one mutex. Setters write them, the
 * IDeviceFacts overrides read copies of them, and watchers registered by token are called only
 * when AnnounceReachabilityChange runs. Every member takes the lock, so a test and the code under
 * test may use it from different threads.
 */
#include "platform/net/StandInDeviceFacts.h"

#include <cstring>

namespace Platform::Net {

void StandInDeviceFacts::SetReachability(uint32_t flags, bool readable)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_flags = flags;
    m_readable = readable;
}

void StandInDeviceFacts::SetReachabilityFor(uint32_t ipv4, uint32_t flags)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_flagsFor[ipv4] = flags;
}

void StandInDeviceFacts::SetHardwareAddress(const std::string& interfaceName, const Mac& bytes)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_hardware[interfaceName] = bytes;
}

void StandInDeviceFacts::SetIPv4Addresses(std::vector<InterfaceAddress> addresses)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_addresses = std::move(addresses);
}

void StandInDeviceFacts::SetMachineId(std::string id)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_machineId = std::move(id);
}

void StandInDeviceFacts::SetCarrier(std::optional<CarrierFacts> carrier)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_carrier = std::move(carrier);
}

void StandInDeviceFacts::AnnounceReachabilityChange()
{
    // Watchers are copied out under the lock and called after it is released. A watcher can
    // therefore call WatchReachability or UnwatchReachability without blocking on the
    // non-recursive mutex, and each shared_ptr keeps its callback alive even if it is removed
    // meanwhile.
    std::vector<std::shared_ptr<std::function<void()>>> watchers;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        for (const auto& entry : m_watchers)
            watchers.push_back(entry.second);
    }
    for (const auto& watcher : watchers)
        (*watcher)();
}

size_t StandInDeviceFacts::WatcherCount() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_watchers.size();
}

bool StandInDeviceFacts::ReachabilityFlags(uint32_t ipv4, uint32_t& flags)
{
    std::lock_guard<std::mutex> guard(m_lock);
    const auto found = m_flagsFor.find(ipv4);
    // An address with flags of its own overrides the shared flags. `flags` is written even when
    // the result is false.
    flags = found != m_flagsFor.end() ? found->second : m_flags;
    return m_readable;
}

int StandInDeviceFacts::WatchReachability(std::function<void()> onChange)
{
    // An empty callback is refused with 0. Tokens start at 1, so 0 never names a watcher.
    if (!onChange)
        return 0;
    std::lock_guard<std::mutex> guard(m_lock);
    m_watchers[++m_lastToken] = std::make_shared<std::function<void()>>(std::move(onChange));
    return m_lastToken;
}

void StandInDeviceFacts::UnwatchReachability(int token)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_watchers.erase(token);
}

bool StandInDeviceFacts::HardwareAddress(const std::string& interfaceName, uint8_t (&bytes)[6])
{
    std::lock_guard<std::mutex> guard(m_lock);
    // The bytes are zeroed first, so a missing interface leaves six zero bytes as well as
    // returning false.
    std::memset(bytes, 0, sizeof bytes);
    const auto found = m_hardware.find(interfaceName);
    if (found == m_hardware.end())
        return false;
    std::memcpy(bytes, found->second.data(), sizeof bytes);
    return true;
}

std::vector<InterfaceAddress> StandInDeviceFacts::IPv4Addresses()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_addresses;
}

std::string StandInDeviceFacts::MachineId()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_machineId;
}

std::optional<CarrierFacts> StandInDeviceFacts::Carrier()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_carrier;
}

} // namespace Platform::Net
