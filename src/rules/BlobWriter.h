#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Little-endian writer into a caller buffer of fixed capacity. A write that
// does not fit marks the writer failed and writes nothing further.
class BlobWriter {
public:
    BlobWriter(char* buf, size_t capacity)
        : m_pBuf(reinterpret_cast<unsigned char*>(buf))
        , m_uCapacity(buf == nullptr ? 0 : capacity)
    {
    }

    void u8(unsigned v);
    void i16(int v);
    void i32(int64_t v);
    // A fixed field of `size` bytes: the text cut to size - 1, zero padded.
    void text(const std::string& s, size_t size);
    void bytes(const void* data, size_t n);
    // Overwrites 4 bytes at `pos` (already written).
    void patchU32(size_t pos, uint32_t v);

    bool failed() const { return m_bFailed; }
    size_t pos() const { return m_uPos; }
    const unsigned char* data() const { return m_pBuf; }

private:
    bool room(size_t n);

    unsigned char* m_pBuf;
    size_t m_uCapacity;
    size_t m_uPos = 0;
    bool m_bFailed = false;
};
