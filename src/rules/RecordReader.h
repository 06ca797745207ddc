#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Bounds-checked little-endian reader over a loaded record (rule packs,
// saved-game blobs, preference-store records). A read past the end, or a
// prefixed text whose length is negative or above its bound, fails the
// reader; that read and every later one return 0 and leave the position
// unchanged.
class RecordReader {
public:
    RecordReader(const void* data, size_t size, size_t pos = 0)
        : m_pData(static_cast<const unsigned char*>(data))
        , m_uSize(size)
        , m_uPos(pos)
    {
    }

    uint8_t u8();
    int16_t i16();
    uint16_t u16() { return static_cast<uint16_t>(i16()); }
    int32_t i32();
    uint32_t u32() { return static_cast<uint32_t>(i32()); }
    // The IEEE bits as two i32, low word first.
    double f64();
    // A field of `size` bytes; the text ends at the first zero byte.
    std::string paddedText(size_t size);
    // A field of `size` bytes holding a C string: the text ends at the first
    // zero byte, a field without one is cut at size - 1 (as the writer does).
    std::string terminatedText(size_t size);
    // i16 length L (0 <= L <= maxLen, or unbounded when maxLen < 0), then L
    // bytes.
    std::string prefixedText(int maxLen);
    void skip(size_t n);
    bool canRead(size_t n) const { return !m_bFailed && m_uSize - m_uPos >= n; }

    void fail() { m_bFailed = true; }
    bool ok() const { return !m_bFailed; }
    bool failed() const { return m_bFailed; }
    size_t pos() const { return m_uPos; }
    size_t remaining() const { return m_uSize - m_uPos; }

private:
    const unsigned char* take(size_t n);

    const unsigned char* m_pData;
    size_t m_uSize;
    size_t m_uPos;
    bool m_bFailed = false;
};
