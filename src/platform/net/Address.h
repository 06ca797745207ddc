#pragma once
// The socket address record every socket call takes: 28 bytes, IPv4 in the
// first 16 (length, family, port and address in network byte order, 8 zero
// bytes), IPv6 in all 28 (flow information, 16-byte address, scope id).

#include "platform/net/SocketTypes.h"

#include <cstdint>

struct sockaddr;

namespace Qorv::Sockets {

struct Address {
    uint8_t mLength = 16;
    uint8_t mFamily = kFamilyIPv4;
    uint16_t mPort = 0; // network byte order
    uint32_t mAddress = 0; // IPv4 address in network byte order; IPv6 flow information
    uint8_t mRest[20] = {}; // zero for IPv4; IPv6 address (16) and scope id (4)

    // Copies 28 bytes from an IPv6 host record, else the 16 bytes of IPv4.
    void SetAddress(const sockaddr& address);
    bool IsIPv6() const { return mFamily == kFamilyIPv6; }
    // The port and IPv4 address in host byte order.
    uint16_t GetPortHost() const;
    uint32_t GetIPv4Host() const;
    void SetPortHost(uint16_t port);
    void SetIPv4Host(uint32_t address);

    // All 28 bytes equal.
    bool operator==(const Address& other) const;
};

static_assert(sizeof(Address) == 28, "the address record is 28 bytes");

} // namespace Qorv::Sockets
