#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Little-endian field writer into a caller buffer of fixed capacity (saved-game
// blobs and preference-store records). A write that does not fit marks the
// writer failed and nothing further is written.
class RecordWriter {
public:
    RecordWriter(void* buf, size_t capacity)
        : m_pBuf(static_cast<unsigned char*>(buf))
        , m_uCapacity(buf == nullptr ? 0 : capacity)
    {
    }

    void u8(unsigned v);
    void i16(int v);
    void i32(int64_t v);
    // The IEEE bits as two i32, low word first.
    void f64(double v);
    void bytes(const void* data, size_t n);
    // A field of `size` bytes holding a C string: the text cut to size - 1 so
    // a zero always ends it, zero padded.
    void terminatedText(const std::string& s, size_t size);
    // A field of `size` bytes: the text cut to `size`, zero padded (a full
    // field has no terminator).
    void paddedText(const std::string& s, size_t size);
    // Overwrites 4 bytes at `pos` (already written).
    void patchU32(size_t pos, uint32_t v);

    bool ok() const { return !m_bFailed; }
    bool failed() const { return m_bFailed; }
    size_t pos() const { return m_uPos; }
    int length() const { return static_cast<int>(m_uPos); }
    const unsigned char* data() const { return m_pBuf; }

private:
    bool room(size_t n);

    unsigned char* m_pBuf;
    size_t m_uCapacity;
    size_t m_uPos = 0;
    bool m_bFailed = false;
};
