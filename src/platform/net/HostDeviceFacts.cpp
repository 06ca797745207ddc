/*
 * Answers the device facts from the Linux host. Reachability comes from the IPv4 route table and
 * the interface list, and an IPv6 default route also counts for the internet at large. Change
 * notices come from a netlink route socket: the first WatchReachability starts one thread that
 * polls that socket and an eventfd. Each route message calls every registered watcher, and the
 * last UnwatchReachability signals the eventfd and joins the thread. m_lock guards the watcher
 * map, thread and eventfd, while m_callLock is held through each round of calls so that removing a
 * watcher waits for the round.
 */
#include "platform/net/HostDeviceFacts.h"

#include "platform/net/IPAddress.h"
#include "platform/os/HostFacts.h"

#include <arpa/inet.h>
#include <cstdio>
#include <cstring>
#include <ifaddrs.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <net/route.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace Platform::Net {

namespace {

// Any address whose top byte is 127 counts as loopback.
constexpr uint32_t kLoopbackNet = 0x7F000000u;

// A missing file gives no lines. A line longer than 511 characters arrives as several entries.
std::vector<std::string> ReadLines(const char* path)
{
    std::vector<std::string> lines;
    std::FILE* file = std::fopen(path, "r");
    if (file == nullptr)
        return lines;
    char line[512];
    while (std::fgets(line, sizeof line, file) != nullptr)
        lines.emplace_back(line);
    std::fclose(file);
    return lines;
}

// Lines that fail to parse are dropped, such as the table's header, whose "Destination" is not
// hexadecimal.
std::vector<HostDeviceFacts::Route> ReadRoutes()
{
    std::vector<HostDeviceFacts::Route> routes;
    for (const std::string& line : ReadLines("/proc/net/route")) {
        HostDeviceFacts::Route route;
        if (HostDeviceFacts::ParseRouteLine(line, route))
            routes.push_back(route);
    }
    return routes;
}

// A default route ("::/0") in the IPv6 table on a device other than loopback.
bool HasIPv6DefaultRoute()
{
    // Reads the 32-digit destination, the hexadecimal prefix length and the device name in the
    // tenth field.
    for (const std::string& line : ReadLines("/proc/net/ipv6_route")) {
        char destination[33] = {};
        unsigned prefix = 0;
        char device[IFNAMSIZ + 1] = {};
        if (std::sscanf(line.c_str(), "%32s %x %*s %*s %*s %*s %*s %*s %*s %16s", destination,
                &prefix, device)
            != 3)
            continue;
        // Prefix length 0 with an all-zero destination is the default route.
        if (prefix == 0 && std::strspn(destination, "0") == 32 && std::strcmp(device, "lo") != 0)
            return true;
    }
    return false;
}

bool WideAreaInterface(const std::string& name)
{
    // Names starting with these prefixes count as cellular or point-to-point links.
    for (const char* prefix : {"ppp", "wwan", "wwp", "rmnet"}) {
        if (name.compare(0, std::strlen(prefix), prefix) == 0)
            return true;
    }
    return false;
}

int OpenRouteSocket()
{
    // A netlink route socket joined to the link, address and route change groups of both families.
    // On any failure it returns -1 and closes what it opened.
    const int fd = socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE);
    if (fd < 0)
        return -1;
    sockaddr_nl address {};
    address.nl_family = AF_NETLINK;
    address.nl_groups = RTMGRP_LINK | RTMGRP_IPV4_IFADDR | RTMGRP_IPV4_ROUTE | RTMGRP_IPV6_IFADDR
        | RTMGRP_IPV6_ROUTE;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

} // namespace

HostDeviceFacts::~HostDeviceFacts()
{
    StopWatcher();
}

bool HostDeviceFacts::ParseRouteLine(const std::string& line, Route& route)
{
    char name[IFNAMSIZ + 1] = {};
    unsigned destination = 0;
    unsigned gateway = 0;
    unsigned flags = 0;
    unsigned mask = 0;
    // The three skipped integers are the reference count, use count and metric; the mask follows
    // them.
    if (std::sscanf(line.c_str(), "%16s %x %x %x %*d %*d %*d %x", name, &destination, &gateway,
            &flags, &mask)
        != 5)
        return false;
    // The table prints each address as the hexadecimal of its stored bytes.
    route.interfaceName = name;
    // On a little-endian host, the text "0001A8C0" reads as 0x0001A8C0, and ntohl turns it into
    // 0xC0A80100, or 192.168.1.0.
    route.destination = ntohl(destination);
    route.gateway = ntohl(gateway);
    route.mask = ntohl(mask);
    route.up = (flags & RTF_UP) != 0;
    return true;
}

uint32_t HostDeviceFacts::FlagsFor(uint32_t ipv4, const std::vector<Route>& routes,
    const std::vector<InterfaceAddress>& addresses, bool ipv6DefaultRoute)
{
    if ((ipv4 & 0xFF000000u) == kLoopbackNet)
        return kReachabilityReachable | kReachabilityIsLocalAddress | kReachabilityIsDirect;
    for (const InterfaceAddress& own : addresses) {
        // The ipv4 != 0 check keeps the internet at large from matching an interface whose address
        // is 0.
        if (ipv4 != 0 && own.ipv4 == ipv4)
            return kReachabilityReachable | kReachabilityIsLocalAddress | kReachabilityIsDirect;
    }
    const Route* best = nullptr;
    for (const Route& route : routes) {
        if (!route.up || (ipv4 & route.mask) != (route.destination & route.mask))
            continue;
        if (best == nullptr || route.mask > best->mask)
            best = &route;
    }
    if (best == nullptr)
        return ipv4 == 0 && ipv6DefaultRoute ? uint32_t(kReachabilityReachable) : 0u;
    uint32_t flags = kReachabilityReachable;
    // A zero gateway means the destination is on the link itself.
    if (best->gateway == 0)
        flags |= kReachabilityIsDirect;
    if (WideAreaInterface(best->interfaceName))
        flags |= kReachabilityIsWWAN;
    return flags;
}

bool HostDeviceFacts::ReachabilityFlags(uint32_t ipv4, uint32_t& flags)
{
    // The IPv6 table is read only for ipv4 == 0. The flags are always computed, so this always
    // returns true.
    flags = FlagsFor(ipv4, ReadRoutes(), IPv4Addresses(), ipv4 == 0 && HasIPv6DefaultRoute());
    return true;
}

int HostDeviceFacts::WatchReachability(std::function<void()> onChange)
{
    // An empty function gets 0, the token meaning that changes cannot be watched.
    if (!onChange)
        return 0;
    std::lock_guard<std::mutex> guard(m_lock);
    // When the start fails, m_stopEvent stays -1 and nothing is registered, so the next call tries
    // again.
    if (m_watchers.empty())
        StartWatcher();
    if (m_stopEvent < 0)
        return 0;
    // Tokens count up from 1, so none equals the failure value 0.
    const int token = ++m_lastToken;
    // Kept in a shared_ptr so that Notify can call its copy after an unwatch has erased the entry.
    m_watchers[token] = std::make_shared<std::function<void()>>(std::move(onChange));
    return token;
}

void HostDeviceFacts::UnwatchReachability(int token)
{
    bool last = false;
    {
        // Locks are taken in the same order as in Notify, m_callLock first. Holding m_callLock
        // makes the erase wait for a round of calls under way.
        std::lock_guard<std::mutex> calls(m_callLock);
        std::lock_guard<std::mutex> guard(m_lock);
        last = m_watchers.erase(token) != 0 && m_watchers.empty();
    }
    // StopWatcher runs with no lock held. It joins the thread, which may be waiting for m_callLock
    // inside Notify.
    if (last)
        StopWatcher();
}

// Called with m_lock held.
void HostDeviceFacts::StartWatcher()
{
    if (m_thread.joinable())
        return;
    const int socket = OpenRouteSocket();
    const int stop = eventfd(0, EFD_CLOEXEC);
    // If either descriptor fails, the other is closed and no thread starts.
    if (socket < 0 || stop < 0) {
        if (socket >= 0)
            close(socket);
        if (stop >= 0)
            close(stop);
        return;
    }
    m_stopEvent = stop;
    // The thread closes the socket when it ends; StopWatcher closes the eventfd after the join.
    m_thread = std::thread([this, socket, stop] { Watch(socket, stop); });
}

void HostDeviceFacts::StopWatcher()
{
    std::thread thread;
    int stop = -1;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // Re-checked under the lock, because a WatchReachability after the erase may have added a
        // watcher.
        if (!m_watchers.empty() || !m_thread.joinable())
            return;
        // The thread and the eventfd are taken under the lock, but the signal and join happen
        // outside it, so the thread can still take m_lock while ending.
        thread.swap(m_thread);
        stop = m_stopEvent;
        m_stopEvent = -1;
    }
    const uint64_t one = 1;
    // Writing 1 makes the eventfd readable, which wakes poll.
    if (write(stop, &one, sizeof one) < 0) { }
    thread.join();
    close(stop);
}

void HostDeviceFacts::Watch(int socket, int stop)
{
    pollfd waits[2] = {{socket, POLLIN, 0}, {stop, POLLIN, 0}};
    char buffer[8192];
    // Waits without a time limit, and a signal interruption simply polls again. The stop event is
    // checked first, so it wins over pending route messages.
    while (poll(waits, 2, -1) >= 0 || errno == EINTR) {
        if ((waits[1].revents & POLLIN) != 0)
            break;
        if ((waits[0].revents & POLLIN) == 0)
            continue;
        // One non-blocking receive per wake-up. Any message notifies the watchers, and its content
        // is not examined.
        if (recv(socket, buffer, sizeof buffer, MSG_DONTWAIT) > 0)
            Notify();
    }
    close(socket);
}

void HostDeviceFacts::Notify()
{
    // The list is copied under m_lock and called after it is released, so a watcher may call
    // WatchReachability, which takes only m_lock.
    std::lock_guard<std::mutex> calls(m_callLock);
    std::vector<std::shared_ptr<std::function<void()>>> watchers;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        for (const auto& entry : m_watchers)
            watchers.push_back(entry.second);
    }
    for (const auto& watcher : watchers)
        (*watcher)();
}

bool HostDeviceFacts::HardwareAddress(const std::string& interfaceName, uint8_t (&bytes)[6])
{
    // A named interface is handed to GetInterfaceMACAddress.
    if (!interfaceName.empty())
        return Qorv::Sockets::GetInterfaceMACAddress(interfaceName.c_str(), bytes);
    // The first interface on a device, as the host's facts have always told.
    std::memset(bytes, 0, sizeof bytes);
    const std::string text = Platform::Os::HostFacts::HardwareAddress();
    unsigned values[6] = {};
    // Expects six two-digit hexadecimal groups separated by hyphens. Any other text returns false
    // with the bytes left zeroed.
    if (std::sscanf(text.c_str(), "%2x-%2x-%2x-%2x-%2x-%2x", &values[0], &values[1], &values[2],
            &values[3], &values[4], &values[5])
        != 6)
        return false;
    for (int i = 0; i < 6; ++i)
        bytes[i] = uint8_t(values[i]);
    return true;
}

std::vector<InterfaceAddress> HostDeviceFacts::IPv4Addresses()
{
    std::vector<InterfaceAddress> list;
    ifaddrs* head = nullptr;
    // When getifaddrs fails, the list is empty.
    if (getifaddrs(&head) != 0)
        return list;
    for (const ifaddrs* e = head; e != nullptr; e = e->ifa_next) {
        // Entries without an address or not IPv4 are skipped. An interface with several IPv4
        // addresses appears once for each.
        if (e->ifa_addr == nullptr || e->ifa_addr->sa_family != AF_INET)
            continue;
        sockaddr_in in {};
        std::memcpy(&in, e->ifa_addr, sizeof in);
        // A missing interface name is stored as empty.
        list.push_back({e->ifa_name != nullptr ? e->ifa_name : "", ntohl(in.sin_addr.s_addr)});
    }
    // The names were copied into strings, so the list outlives the freed chain.
    freeifaddrs(head);
    return list;
}

std::string HostDeviceFacts::MachineId()
{
    return Platform::Os::HostFacts::MachineId();
}

} // namespace Platform::Net
