#pragma once
// Reads the packed little-endian fields of the 2-D particle files one by
// one from a byte range, never past its end: a read that does not fit, or
// a float that is not finite, fails the reader for good and gives 0. The
// cursor is the offset of the next field.

#include <cstddef>
#include <cstdint>

class ParticleFileReader {
public:
    ParticleFileReader(const uint8_t* bytes, size_t size)
        : m_pBytes(bytes)
        , m_uSize(bytes != nullptr ? size : 0)
    {
    }

    uint16_t u16();
    int16_t i16();
    uint32_t u32();
    int32_t i32();
    float f32();
    // Copies `length` bytes into `out` (which holds length + 1) and
    // terminates it.
    bool text(char* out, size_t length);
    // Fails the reader unless `condition` holds.
    bool check(bool condition);

    bool ok() const { return m_bOk; }
    size_t cursor() const { return m_uCursor; }
    void setCursor(size_t cursor) { m_uCursor = cursor <= m_uSize ? cursor : m_uSize; }
    size_t remaining() const { return m_uSize - m_uCursor; }

private:
    // The next `count` bytes, or null (and failed) when they do not fit.
    const uint8_t* take(size_t count);

    const uint8_t* m_pBytes;
    size_t m_uSize;
    size_t m_uCursor = 0;
    bool m_bOk = true;
};
