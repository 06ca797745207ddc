/*
 * Parses and prints dotted IPv4 addresses with an optional port, packing the four parts into one
 * host-order word.
 */
#include "app/LanAddress.h"

#include <cstdio>

namespace {

// A decimal number of 1 to `digits` digits, no leading zero, at most `high`;
// advances `at` past it.
bool ReadNumber(const char*& at, int digits, uint32_t high, uint32_t& value)
{
    const char* start = at;
    value = 0;
    // Stops at a non-digit or after `digits` digits; a digit still following marks the number too
    // long, so "0012" with 3 digits fails.
    while (*at >= '0' && *at <= '9' && at - start < digits) {
        value = value * 10 + uint32_t(*at - '0');
        ++at;
    }
    const bool leadingZero = at - start > 1 && *start == '0';
    const bool tooLong = *at >= '0' && *at <= '9';
    return at != start && !leadingZero && !tooLong && value <= high;
}

} // namespace

bool ParseLanAddress(const char* text, uint16_t defaultPort, LanAddress& out)
{
    if (text == nullptr)
        return false;
    const char* at = text;
    uint32_t ipv4 = 0;
    for (int part = 0; part < 4; ++part) {
        uint32_t value = 0;
        if (!ReadNumber(at, 3, 255, value))
            return false;
        ipv4 = ipv4 << 8 | value;
        if (part < 3 && *at++ != '.')
            return false;
    }
    uint32_t port = defaultPort;
    if (*at == ':') {
        ++at;
        if (!ReadNumber(at, 5, 65535, port))
            return false;
    }
    // Port 0 fails even when it comes from defaultPort; out is written only after every check
    // passes.
    if (*at != '\0' || port == 0)
        return false;
    out.ipv4 = ipv4;
    out.port = uint16_t(port);
    return true;
}

std::string FormatLanAddress(const LanAddress& address)
{
    char text[24];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u:%u", address.ipv4 >> 24,
        address.ipv4 >> 16 & 0xFF, address.ipv4 >> 8 & 0xFF, address.ipv4 & 0xFF,
        unsigned(address.port));
    return text;
}
