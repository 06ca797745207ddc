/*
 * Fixed-width fields, low byte first. put32(p, 0x01020304) writes 04 03 02 01, and get32 reads it
 * back. Negative values pass through unsigned, so -1 is FF FF FF FF both ways.
 */
#pragma once
// Little-endian fields of session payloads.

#include <cstdint>

namespace Qorv::VantryDavivov::SessionWire {

inline void put32(uint8_t* p, int32_t v)
{
    const auto u = uint32_t(v);
    p[0] = uint8_t(u);
    p[1] = uint8_t(u >> 8);
    p[2] = uint8_t(u >> 16);
    p[3] = uint8_t(u >> 24);
}

inline void put16(uint8_t* p, int16_t v)
{
    const auto u = uint16_t(v);
    p[0] = uint8_t(u);
    p[1] = uint8_t(u >> 8);
}

inline int32_t get32(const uint8_t* p)
{
    return int32_t(
        uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}

inline int16_t get16(const uint8_t* p)
{
    // The bytes combine as int without overflow; the casts to uint16_t and then int16_t turn FF FF
    // into -1.
    return int16_t(uint16_t(p[0] | p[1] << 8));
}

} // namespace Qorv::VantryDavivov::SessionWire
