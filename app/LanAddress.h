#pragma once
// The host a LAN game joins, as given on the command line: a dotted IPv4
// address with an optional ":port".

#include <cstdint>
#include <string>

struct LanAddress {
    uint32_t ipv4 = 0; // host order: 127.0.0.1 is 0x7F000001
    uint16_t port = 0;
};

// "192.168.1.20" (port `defaultPort`) or "192.168.1.20:5003". False, with
// `out` untouched, for anything else: host names, IPv6, parts out of range,
// leading zeros, port 0, stray characters.
bool ParseLanAddress(const char* text, uint16_t defaultPort, LanAddress& out);

// "a.b.c.d:port".
std::string FormatLanAddress(const LanAddress& address);
