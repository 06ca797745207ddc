#pragma once
// An address record with the library's helpers for this device's interfaces
// and name. The interface list is the host's (getifaddrs), in its order.

#include "platform/net/Address.h"

#include <cstddef>
#include <cstdint>

namespace Qorv::Sockets {

struct IPAddress : Address {
    // The entry of `family` at position `index` (-1 counts as 0) of the
    // interface list, copied into `address`; false when there is none.
    static bool GetCurrentMachineAddress(Address& address, int index, int family);
    // How many entries of `family` come before the first entry of that family
    // named `name` (all of them when no such entry exists).
    static int GetInterfaceIndex(const char* name, int family);
    // The IPv4 address of the interface `name`, or with an empty or null name
    // of the first interface that is up, not loopback and has IPv4. False
    // (and `address` left alone) when there is none.
    static bool GetLocalNetworkAddress(const char* name, Address& address);
    // Dotted text ("192.0.2.1") when `dotted`, else the decimal value of the
    // address as stored; always terminated within `size`.
    static void ConvertAddressToString(
        const Address& address, char* text, size_t size, bool dotted);
    // The host name, else "IP:" with the first IPv4 address and "MAC:" with the
    // first link-layer address, else "(unknown machine name)"; cut to size - 1.
    static void GetCurrentMachineName(char* text, size_t size);
};

// The first non-zero link-layer (MAC) address, at most 6 bytes. Only index 0
// and -1 are served; otherwise, or when there is none, false with `bytes` zeroed.
bool GetMACAddress(uint8_t (&bytes)[6], int index);
// The non-zero link-layer address of the interface `name`; false, with
// `bytes` zeroed, when it has none.
bool GetInterfaceMACAddress(const char* name, uint8_t (&bytes)[6]);

} // namespace Qorv::Sockets
