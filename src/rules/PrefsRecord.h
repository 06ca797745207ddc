#pragma once
// Little-endian field writer and bounds-checked reader for the records that
// the saved-game, quick-game and tally managers keep in the preference store.

#include <cstddef>
#include <cstdint>
#include <string>

class PrefsRecordWriter {
public:
    PrefsRecordWriter(unsigned char* buf, size_t capacity)
        : m_pBuf(buf)
        , m_uCapacity(capacity)
    {
    }

    void u8(unsigned v);
    void i16(int v);
    void i32(int64_t v);
    void f64(double v);
    // `size` bytes: the text cut to `size`, zero padded.
    void text(const std::string& s, size_t size);

    // False once a field did not fit (nothing written past the capacity).
    bool ok() const { return !m_bFailed; }
    int length() const { return static_cast<int>(m_uPos); }

private:
    bool room(size_t n);

    unsigned char* m_pBuf;
    size_t m_uCapacity;
    size_t m_uPos = 0;
    bool m_bFailed = false;
};

class PrefsRecordReader {
public:
    PrefsRecordReader(const unsigned char* data, size_t size)
        : m_pData(data)
        , m_uSize(size)
    {
    }

    // Each read past the end fails the reader and returns 0.
    unsigned u8();
    int16_t i16();
    int32_t i32();
    uint32_t u32() { return static_cast<uint32_t>(i32()); }
    double f64();
    // `size` bytes; the text ends at the first zero byte.
    std::string text(size_t size);

    bool ok() const { return !m_bFailed; }
    size_t remaining() const { return m_uSize - m_uPos; }

private:
    const unsigned char* take(size_t n);

    const unsigned char* m_pData;
    size_t m_uSize;
    size_t m_uPos = 0;
    bool m_bFailed = false;
};
