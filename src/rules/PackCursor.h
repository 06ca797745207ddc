#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Bounds-checked little-endian reader over a loaded rule pack. A read past the
// end, a negative text length or one above its bound marks the cursor failed;
// later reads then return 0 and leave the position unchanged.
class PackCursor {
public:
    PackCursor(const char* data, size_t size, size_t pos = 0)
        : m_pData(reinterpret_cast<const unsigned char*>(data))
        , m_uSize(size)
        , m_uPos(pos)
    {
    }

    int16_t readI16();
    uint16_t readU16() { return static_cast<uint16_t>(readI16()); }
    int32_t readI32();
    uint32_t readU32() { return static_cast<uint32_t>(readI32()); }
    uint8_t readU8();
    // str(n): i16 length L (0 <= L <= maxLen, or unbounded when maxLen < 0),
    // then L bytes.
    std::string readStr(int maxLen);
    void skip(size_t n);
    bool canRead(size_t n) const { return !m_bFailed && m_uSize - m_uPos >= n; }

    bool failed() const { return m_bFailed; }
    void fail() { m_bFailed = true; }
    size_t pos() const { return m_uPos; }
    size_t remaining() const { return m_uSize - m_uPos; }

private:
    const unsigned char* m_pData;
    size_t m_uSize;
    size_t m_uPos;
    bool m_bFailed = false;
};
