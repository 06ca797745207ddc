/*
 * Inline helpers that write and read 16- and 32-bit little-endian integers at a raw byte pointer,
 * with no bounds checks of their own.
 */
#pragma once

#include <cstdint>

// Little-endian fields of game command payloads. Callers check the length first.
namespace NetPayload {

inline void put16(uint8_t* p, int v)
{
    p[0] = static_cast<uint8_t>(v);
    // Shifting the unsigned value keeps a negative v well defined, so -2 is stored as bytes FE FF.
    p[1] = static_cast<uint8_t>(static_cast<unsigned>(v) >> 8);
}

inline void put32(uint8_t* p, int v)
{
    const uint32_t u = static_cast<uint32_t>(v);
    for (int b = 0; b < 4; ++b)
        p[b] = static_cast<uint8_t>(u >> (8 * b));
}

inline int16_t get16(const uint8_t* p)
{
    // The int16_t cast turns bytes FE FF back into -2.
    return static_cast<int16_t>(p[0] | (p[1] << 8));
}

inline int32_t get32(const uint8_t* p)
{
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8)
        | (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24));
}

} // namespace NetPayload
