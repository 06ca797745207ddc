/*
 * Appends fixed-width little-endian values, keeping only the low 16 or 32 bits: i16(-1) writes FF
 * FF, and i32(0x100000001) writes 01 00 00 00.
 */
#include "PackWriter.h"

void PackWriter::i16(int v)
{
    const auto u = static_cast<uint16_t>(v);
    m_Bytes.push_back(static_cast<uint8_t>(u));
    m_Bytes.push_back(static_cast<uint8_t>(u >> 8));
}

void PackWriter::i32(int64_t v)
{
    const auto u = static_cast<uint32_t>(v);
    for (int b = 0; b < 4; ++b)
        m_Bytes.push_back(static_cast<uint8_t>(u >> (8 * b)));
}

bool PackWriter::str(const std::string& s, int maxLen)
{
    // On failure nothing is appended.
    if ((maxLen >= 0 && s.size() > size_t(maxLen)) || s.size() > 32767)
        return false;
    i16(static_cast<int>(s.size()));
    m_Bytes.insert(m_Bytes.end(), s.begin(), s.end());
    return true;
}
