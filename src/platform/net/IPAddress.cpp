/*
 * Answers questions about this host's interfaces by walking the list from getifaddrs, which
 * InterfaceList owns for one lookup and frees afterwards. Each lookup builds a fresh list, so
 * results follow the host's current interfaces and their order. ForEach hands every entry of one
 * address family to a callback that returns false to stop the walk; the address and MAC lookups
 * stop at the first match. The machine name falls back on those lookups when the host name is
 * unavailable.
 */
#include "platform/net/IPAddress.h"

#include "platform/net/NativeAddress.h"

#include <arpa/inet.h>
#include <cstdio>
#include <cstring>
#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <netinet/in.h>
#include <unistd.h>

namespace Qorv::Sockets {

namespace {

// The host's interface list for the duration of one lookup.
class InterfaceList {
public:
    InterfaceList()
    {
        // A failed getifaddrs leaves an empty list, so every lookup then finds nothing instead of
        // failing.
        if (getifaddrs(&m_pHead) != 0)
            m_pHead = nullptr;
    }
    ~InterfaceList()
    {
        if (m_pHead != nullptr)
            freeifaddrs(m_pHead);
    }
    InterfaceList(const InterfaceList&) = delete;
    InterfaceList& operator=(const InterfaceList&) = delete;

    template <typename Visit> void ForEach(int family, Visit visit) const
    {
        for (const ifaddrs* e = m_pHead; e != nullptr; e = e->ifa_next) {
            // Entries with no address are skipped before their family is read.
            if (e->ifa_addr != nullptr && e->ifa_addr->sa_family == family && !visit(*e))
                return;
        }
    }

private:
    ifaddrs* m_pHead = nullptr;
};

bool NonZeroMac(const sockaddr_ll& link)
{
    if (link.sll_halen == 0)
        return false;
    // sll_addr holds at most 8 bytes, so a larger reported length is never read past it.
    for (int i = 0; i < link.sll_halen && i < 8; ++i) {
        if (link.sll_addr[i] != 0)
            return true;
    }
    return false;
}

} // namespace

bool IPAddress::GetCurrentMachineAddress(Address& address, int index, int family)
{
    // Any negative index counts as 0; e.g. index 2 skips two entries of the family and takes the
    // third.
    int position = index < 0 ? 0 : index;
    bool found = false;
    InterfaceList().ForEach(family, [&](const ifaddrs& e) {
        if (position-- > 0)
            return true;
        address = FromNative(e.ifa_addr);
        found = true;
        return false;
    });
    return found;
}

int IPAddress::GetInterfaceIndex(const char* name, int family)
{
    int count = 0;
    // With a null name nothing matches, so the result is the count of every entry of the family.
    InterfaceList().ForEach(family, [&](const ifaddrs& e) {
        if (name != nullptr && e.ifa_name != nullptr && std::strcmp(e.ifa_name, name) == 0)
            return false;
        ++count;
        return true;
    });
    return count;
}

bool IPAddress::GetLocalNetworkAddress(const char* name, Address& address)
{
    const bool any = name == nullptr || name[0] == '\0';
    bool found = false;
    InterfaceList().ForEach(AF_INET, [&](const ifaddrs& e) {
        const bool match = any ? (e.ifa_flags & IFF_UP) != 0 && (e.ifa_flags & IFF_LOOPBACK) == 0
                               : e.ifa_name != nullptr && std::strcmp(e.ifa_name, name) == 0;
        if (!match)
            return true;
        address = FromNative(e.ifa_addr);
        // Clearing the port leaves only the interface's address in the record.
        address.mPort = 0;
        found = true;
        return false;
    });
    return found;
}

void IPAddress::ConvertAddressToString(const Address& address, char* text, size_t size, bool dotted)
{
    if (text == nullptr || size == 0)
        return;
    if (dotted) {
        in_addr in {address.mAddress};
        if (inet_ntop(AF_INET, &in, text, socklen_t(size)) == nullptr)
            text[0] = '\0';
        return;
    }
    std::snprintf(text, size, "%u", address.mAddress);
}

void IPAddress::GetCurrentMachineName(char* text, size_t size)
{
    if (text == nullptr || size == 0)
        return;
    char name[256] = {};
    // One byte is held back and the buffer starts zeroed, so the name stays terminated even if
    // gethostname truncates without terminating it.
    if (gethostname(name, sizeof name - 1) != 0 || name[0] == '\0') {
        Address first;
        const bool haveIp = GetCurrentMachineAddress(first, 0, kFamilyIPv4);
        uint8_t mac[6];
        const bool haveMac = GetMACAddress(mac, 0);
        int at = 0;
        if (haveIp) {
            char dotted[INET_ADDRSTRLEN];
            ConvertAddressToString(first, dotted, sizeof dotted, true);
            at = std::snprintf(name, sizeof name, "IP:%s", dotted);
        }
        if (haveMac) {
            std::snprintf(name + at, sizeof name - size_t(at), "%sMAC:%02x%02x%02x%02x%02x%02x",
                haveIp ? " " : "", mac[0], mac[1], mac[2], mac[3], mac[4], mac[5]);
        }
        if (!haveIp && !haveMac)
            std::snprintf(name, sizeof name, "(unknown machine name)");
    }
    std::snprintf(text, size, "%s", name);
}

bool GetMACAddress(uint8_t (&bytes)[6], int index)
{
    std::memset(bytes, 0, sizeof bytes);
    // Only the first address is served, and index 0 and -1 both mean it.
    if (index != 0 && index != -1)
        return false;
    bool found = false;
    // Loopback reports an all-zero address, which identifies nothing.
    InterfaceList().ForEach(AF_PACKET, [&](const ifaddrs& e) {
        sockaddr_ll link;
        // For AF_PACKET entries the address is a sockaddr_ll, copied out to read its link-layer
        // fields.
        std::memcpy(&link, e.ifa_addr, sizeof link);
        if (!NonZeroMac(link))
            return true;
        // An address shorter than six bytes leaves the rest zero from the memset above.
        std::memcpy(bytes, link.sll_addr, link.sll_halen < 6 ? link.sll_halen : 6);
        found = true;
        return false;
    });
    return found;
}

bool GetInterfaceMACAddress(const char* name, uint8_t (&bytes)[6])
{
    std::memset(bytes, 0, sizeof bytes);
    bool found = false;
    InterfaceList().ForEach(AF_PACKET, [&](const ifaddrs& e) {
        // A null name matches nothing, so the result is false with zeroed bytes.
        if (name == nullptr || e.ifa_name == nullptr || std::strcmp(e.ifa_name, name) != 0)
            return true;
        sockaddr_ll link;
        std::memcpy(&link, e.ifa_addr, sizeof link);
        if (!NonZeroMac(link))
            return true;
        std::memcpy(bytes, link.sll_addr, link.sll_halen < 6 ? link.sll_halen : 6);
        found = true;
        return false;
    });
    return found;
}

} // namespace Qorv::Sockets
