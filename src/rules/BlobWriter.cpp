/*
 * Serialises values little-endian into the caller's fixed buffer. Every write first asks room(),
 * which sets a sticky failed flag, so a record that overflows stops growing at the last whole
 * field. patchU32 later fills in a 4-byte value at a position already written.
 */
#include "rules/BlobWriter.h"

#include <cstring>

bool BlobWriter::room(size_t n)
{
    // Comparing capacity - pos with n cannot overflow because pos never passes capacity; once
    // failed, even a write that would fit is refused.
    if (m_bFailed || m_uCapacity - m_uPos < n) {
        m_bFailed = true;
        return false;
    }
    return true;
}

void BlobWriter::u8(unsigned v)
{
    if (room(1))
        m_pBuf[m_uPos++] = static_cast<unsigned char>(v);
}

void BlobWriter::i16(int v)
{
    if (!room(2))
        return;
    m_pBuf[m_uPos++] = static_cast<unsigned char>(v);
    m_pBuf[m_uPos++] = static_cast<unsigned char>(static_cast<unsigned>(v) >> 8);
}

void BlobWriter::i32(int64_t v)
{
    if (!room(4))
        return;
    const uint32_t u = static_cast<uint32_t>(v);
    for (int b = 0; b < 4; ++b)
        m_pBuf[m_uPos++] = static_cast<unsigned char>(u >> (8 * b));
}

void BlobWriter::text(const std::string& s, size_t size)
{
    if (size == 0 || !room(size))
        return;
    // For example size 4 and "hello" store "hel" and one zero byte, so a field always ends in a
    // zero.
    const size_t n = s.size() < size - 1 ? s.size() : size - 1;
    std::memset(m_pBuf + m_uPos, 0, size);
    std::memcpy(m_pBuf + m_uPos, s.data(), n);
    m_uPos += size;
}

void BlobWriter::bytes(const void* data, size_t n)
{
    if (n == 0 || !room(n))
        return;
    std::memcpy(m_pBuf + m_uPos, data, n);
    m_uPos += n;
}

void BlobWriter::patchU32(size_t pos, uint32_t v)
{
    if (m_bFailed || pos + 4 > m_uPos)
        return;
    for (int b = 0; b < 4; ++b)
        m_pBuf[pos + size_t(b)] = static_cast<unsigned char>(v >> (8 * b));
}
