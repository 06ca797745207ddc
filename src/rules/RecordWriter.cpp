/*
 * Encodes fields little-endian into a fixed buffer, in the same layouts RecordReader decodes. Each
 * write asks room first; once a write does not fit, every later write and patchU32 do nothing.
 */
#include "rules/RecordWriter.h"

#include <cstring>

bool RecordWriter::room(size_t n)
{
    // A null buffer gets capacity 0 in the constructor, so its first write fails here.
    if (m_bFailed || m_uCapacity - m_uPos < n) {
        m_bFailed = true;
        return false;
    }
    return true;
}

void RecordWriter::u8(unsigned v)
{
    if (room(1))
        m_pBuf[m_uPos++] = static_cast<unsigned char>(v);
}

void RecordWriter::i16(int v)
{
    if (!room(2))
        return;
    m_pBuf[m_uPos++] = static_cast<unsigned char>(v);
    m_pBuf[m_uPos++] = static_cast<unsigned char>(static_cast<unsigned>(v) >> 8);
}

void RecordWriter::i32(int64_t v)
{
    if (!room(4))
        return;
    // Only the low 32 bits are kept, so -1 and 0xFFFFFFFF both write FF FF FF FF.
    const uint32_t u = static_cast<uint32_t>(v);
    for (int b = 0; b < 4; ++b)
        m_pBuf[m_uPos++] = static_cast<unsigned char>(u >> (8 * b));
}

void RecordWriter::f64(double v)
{
    uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof(bits));
    i32(static_cast<int64_t>(bits & 0xFFFFFFFFu));
    i32(static_cast<int64_t>(bits >> 32));
}

void RecordWriter::bytes(const void* data, size_t n)
{
    // A zero-length write returns before room, leaving the failure flag as it was.
    if (n == 0 || !room(n))
        return;
    std::memcpy(m_pBuf + m_uPos, data, n);
    m_uPos += n;
}

void RecordWriter::terminatedText(const std::string& s, size_t size)
{
    if (size == 0)
        return;
    // "hello" with size 4 is cut to "hel" and written as those three bytes plus one zero byte.
    paddedText(s.substr(0, size - 1), size);
}

void RecordWriter::paddedText(const std::string& s, size_t size)
{
    if (size == 0 || !room(size))
        return;
    const size_t n = s.size() < size ? s.size() : size;
    std::memset(m_pBuf + m_uPos, 0, size);
    std::memcpy(m_pBuf + m_uPos, s.data(), n);
    m_uPos += size;
}

void RecordWriter::patchU32(size_t pos, uint32_t v)
{
    // Only bytes already written may be patched; an out-of-range position is ignored without
    // failing the writer.
    if (m_bFailed || pos + 4 > m_uPos)
        return;
    for (int b = 0; b < 4; ++b)
        m_pBuf[pos + size_t(b)] = static_cast<unsigned char>(v >> (8 * b));
}
