/*
 * Reads packed fields through take, which hands out the next bytes only when they all fit. Any
 * failure (a short read, a non-finite float or a false check) sticks, and the reads after it give
 * 0 or false. Multi-byte values are put together little-endian.
 */
#include "boardart/particle2d/ParticleFileReader.h"

#include <cmath>
#include <cstring>

const uint8_t* ParticleFileReader::take(size_t count)
{
    // Once failed, every take fails and the cursor stays put. Comparing against remaining() avoids
    // overflowing cursor + count.
    if (!m_bOk || count > remaining()) {
        m_bOk = false;
        return nullptr;
    }
    const uint8_t* at = m_pBytes + m_uCursor;
    m_uCursor += count;
    return at;
}

bool ParticleFileReader::check(bool condition)
{
    m_bOk = m_bOk && condition;
    return m_bOk;
}

uint16_t ParticleFileReader::u16()
{
    const uint8_t* b = take(2);
    // Little-endian: the bytes 0x34 0x12 give 0x1234.
    return b == nullptr ? 0 : uint16_t(b[0] | b[1] << 8);
}

int16_t ParticleFileReader::i16()
{
    // The bits are reinterpreted, so 0xFFFF gives -1.
    return int16_t(u16());
}

uint32_t ParticleFileReader::u32()
{
    const uint8_t* b = take(4);
    return b == nullptr
        ? 0
        : uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

int32_t ParticleFileReader::i32()
{
    return int32_t(u32());
}

float ParticleFileReader::f32()
{
    const uint32_t bits = u32();
    float value = 0.0f;
    // The four bytes are copied bit for bit as an IEEE float.
    std::memcpy(&value, &bits, sizeof value);
    // NaN or infinity fails the reader, and the read gives 0.
    return check(std::isfinite(value)) ? value : 0.0f;
}

bool ParticleFileReader::text(char* out, size_t length)
{
    const uint8_t* b = take(length);
    if (b == nullptr)
        return false;
    std::memcpy(out, b, length);
    // Writes the terminator at out[length], so out must hold length + 1 bytes.
    out[length] = '\0';
    return true;
}
