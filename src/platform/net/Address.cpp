/*
 * Converts the 28-byte address record to and from the host's sockaddr_in and sockaddr_in6. It also
 * gives host-byte-order access to the record's port and IPv4 address. Ports and addresses pass
 * between the record and the native structures unchanged, because both hold them in network byte
 * order.
 */
#include "platform/net/Address.h"

#include "platform/net/NativeAddress.h"

#include <arpa/inet.h>
#include <cstring>
#include <netinet/in.h>

namespace Qorv::Sockets {

// The record's family, style and protocol numbers must equal the host's, so that they can be
// handed to socket calls as they are.
static_assert(kFamilyIPv4 == AF_INET && kFamilyIPv6 == AF_INET6);
static_assert(kStyleStream == SOCK_STREAM && kStyleDatagram == SOCK_DGRAM);
static_assert(kProtocolTcp == IPPROTO_TCP && kProtocolUdp == IPPROTO_UDP);

void Address::SetAddress(const sockaddr& address)
{
    *this = FromNative(&address);
}

uint16_t Address::GetPortHost() const
{
    return ntohs(mPort);
}

uint32_t Address::GetIPv4Host() const
{
    return ntohl(mAddress);
}

// SetPortHost(80) stores htons(80), and GetPortHost then gives 80 back.
void Address::SetPortHost(uint16_t port)
{
    mPort = htons(port);
}

void Address::SetIPv4Host(uint32_t address)
{
    mAddress = htonl(address);
}

bool Address::operator==(const Address& other) const
{
    // Compares field by field, including the length and the 20 trailing bytes, so an IPv4 record
    // with non-zero bytes in mRest differs from one with zeroes.
    return mLength == other.mLength && mFamily == other.mFamily && mPort == other.mPort
        && mAddress == other.mAddress && std::memcmp(mRest, other.mRest, sizeof mRest) == 0;
}

socklen_t ToNative(const Address& address, sockaddr_storage& out)
{
    std::memset(&out, 0, sizeof out);
    // Any family other than IPv6 is written as IPv4. Flow information is copied without a byte
    // swap.
    if (address.mFamily == kFamilyIPv6) {
        auto& in6 = reinterpret_cast<sockaddr_in6&>(out);
        in6.sin6_family = AF_INET6;
        in6.sin6_port = address.mPort;
        in6.sin6_flowinfo = address.mAddress;
        std::memcpy(&in6.sin6_addr, address.mRest, 16);
        std::memcpy(&in6.sin6_scope_id, address.mRest + 16, 4);
        return sizeof(sockaddr_in6);
    }
    auto& in = reinterpret_cast<sockaddr_in&>(out);
    in.sin_family = AF_INET;
    in.sin_port = address.mPort;
    in.sin_addr.s_addr = address.mAddress;
    return sizeof(sockaddr_in);
}

Address FromNative(const sockaddr* address)
{
    Address out;
    if (address == nullptr)
        return out;
    if (address->sa_family == AF_INET6) {
        sockaddr_in6 in6;
        std::memcpy(&in6, address, sizeof in6);
        out.mLength = 28;
        out.mFamily = kFamilyIPv6;
        out.mPort = in6.sin6_port;
        out.mAddress = in6.sin6_flowinfo;
        std::memcpy(out.mRest, &in6.sin6_addr, 16);
        std::memcpy(out.mRest + 16, &in6.sin6_scope_id, 4);
    } else if (address->sa_family == AF_INET) {
        sockaddr_in in;
        std::memcpy(&in, address, sizeof in);
        // IPv4 keeps the default length of 16 and a zeroed mRest.
        out.mPort = in.sin_port;
        out.mAddress = in.sin_addr.s_addr;
    }
    return out;
}

} // namespace Qorv::Sockets
