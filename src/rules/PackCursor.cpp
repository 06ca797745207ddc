/*
 * Reads little-endian integers and length-prefixed strings from a byte buffer. Each read checks
 * canRead before touching the bytes, and the position advances only when the read succeeds. A
 * short read sets the failed flag and yields 0 or an empty string; because canRead also checks
 * that flag, every later read fails too.
 */
#include "rules/PackCursor.h"

int16_t PackCursor::readI16()
{
    if (!canRead(2)) {
        m_bFailed = true;
        return 0;
    }
    const unsigned char* p = m_pData + m_uPos;
    m_uPos += 2;
    return static_cast<int16_t>(p[0] | (p[1] << 8));
}

int32_t PackCursor::readI32()
{
    if (!canRead(4)) {
        m_bFailed = true;
        return 0;
    }
    const unsigned char* p = m_pData + m_uPos;
    m_uPos += 4;
    return static_cast<int32_t>(
        uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24));
}

uint8_t PackCursor::readU8()
{
    if (!canRead(1)) {
        m_bFailed = true;
        return 0;
    }
    return m_pData[m_uPos++];
}

std::string PackCursor::readStr(int maxLen)
{
    const int len = readI16();
    // The two length bytes are already consumed when this check runs: a length of 10 with maxLen 8
    // fails at position + 2.
    if (m_bFailed || len < 0 || (maxLen >= 0 && len > maxLen) || !canRead(size_t(len))) {
        m_bFailed = true;
        return std::string();
    }
    std::string s(reinterpret_cast<const char*>(m_pData + m_uPos), size_t(len));
    m_uPos += size_t(len);
    return s;
}

void PackCursor::skip(size_t n)
{
    if (!canRead(n)) {
        m_bFailed = true;
        return;
    }
    m_uPos += n;
}
