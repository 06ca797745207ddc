/*
 * Each field first reserves its bytes through room or take. A failure latches, so every later
 * field also fails and nothing is written or read past the end. Values are little-endian, and f64
 * is split into the two 32-bit halves of its bits, low half first.
 */
#include "rules/PrefsRecord.h"

#include <cstring>

bool PrefsRecordWriter::room(size_t n)
{
    // The check uses capacity minus position so a large n cannot wrap a sum; the position never
    // exceeds the capacity.
    if (m_bFailed || m_uCapacity - m_uPos < n) {
        m_bFailed = true;
        return false;
    }
    return true;
}

void PrefsRecordWriter::u8(unsigned v)
{
    if (room(1)) {
        m_pBuf[m_uPos++] = static_cast<unsigned char>(v);
    }
}

void PrefsRecordWriter::i16(int v)
{
    if (room(2)) {
        // Low byte first: 0x1234 is written as 34 12.
        m_pBuf[m_uPos++] = static_cast<unsigned char>(v);
        m_pBuf[m_uPos++] = static_cast<unsigned char>(v >> 8);
    }
}

void PrefsRecordWriter::i32(int64_t v)
{
    if (room(4)) {
        for (int shift = 0; shift < 32; shift += 8) {
            // Only the low 32 bits of v are written.
            m_pBuf[m_uPos++] = static_cast<unsigned char>(v >> shift);
        }
    }
}

void PrefsRecordWriter::f64(double v)
{
    uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof(bits));
    i32(static_cast<int64_t>(bits & 0xFFFFFFFFu));
    i32(static_cast<int64_t>(bits >> 32));
}

void PrefsRecordWriter::text(const std::string& s, size_t size)
{
    // Exactly size bytes are always written. Longer text is cut, shorter text is zero padded, and
    // text that fills the field gets no zero byte.
    if (room(size)) {
        const size_t n = s.size() < size ? s.size() : size;
        std::memcpy(m_pBuf + m_uPos, s.data(), n);
        std::memset(m_pBuf + m_uPos + n, 0, size - n);
        m_uPos += size;
    }
}

const unsigned char* PrefsRecordReader::take(size_t n)
{
    if (m_bFailed || m_uSize - m_uPos < n) {
        m_bFailed = true;
        return nullptr;
    }
    const unsigned char* p = m_pData + m_uPos;
    m_uPos += n;
    return p;
}

unsigned PrefsRecordReader::u8()
{
    const unsigned char* p = take(1);
    return p == nullptr ? 0 : p[0];
}

int16_t PrefsRecordReader::i16()
{
    const unsigned char* p = take(2);
    // The cast restores the sign, so bytes FF FF read as -1.
    return p == nullptr ? 0 : static_cast<int16_t>(p[0] | (p[1] << 8));
}

int32_t PrefsRecordReader::i32()
{
    const unsigned char* p = take(4);
    if (p == nullptr) {
        return 0;
    }
    // The top byte is widened to unsigned before the shift, so nothing is shifted into the sign
    // bit of int.
    return static_cast<int32_t>(
        p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24));
}

double PrefsRecordReader::f64()
{
    // The low half is read in its own statement so it is taken before the high half. Both reads
    // happen even after a failure, and 0.0 is returned then.
    const uint64_t low = u32();
    const uint64_t bits = low | (static_cast<uint64_t>(u32()) << 32);
    double v = 0;
    std::memcpy(&v, &bits, sizeof(v));
    return ok() ? v : 0.0;
}

std::string PrefsRecordReader::text(size_t size)
{
    const unsigned char* p = take(size);
    if (p == nullptr) {
        return {};
    }
    // The text ends at the first zero byte, or spans all size bytes when there is none.
    const void* zero = std::memchr(p, 0, size);
    const size_t n
        = zero == nullptr ? size : static_cast<size_t>(static_cast<const unsigned char*>(zero) - p);
    return std::string(reinterpret_cast<const char*>(p), n);
}
