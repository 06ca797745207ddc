/*
 * Decodes little-endian integers, doubles and text fields from a byte range. Every read goes
 * through take, so a short or refused read fails the reader for good. After that, later reads
 * yield 0 or empty text and the position stays where the failure happened.
 */
#include "rules/RecordReader.h"

#include <cstring>

const unsigned char* RecordReader::take(size_t n)
{
    // canRead also refuses once the reader has failed, which keeps the failure sticky. Comparing
    // against size minus position avoids overflowing pos + n.
    if (!canRead(n)) {
        m_bFailed = true;
        return nullptr;
    }
    const unsigned char* p = m_pData + m_uPos;
    m_uPos += n;
    return p;
}

uint8_t RecordReader::u8()
{
    const unsigned char* p = take(1);
    return p == nullptr ? 0 : p[0];
}

int16_t RecordReader::i16()
{
    const unsigned char* p = take(2);
    // Bytes 34 12 give 0x1234, and bytes 00 FF give -256 after the cast.
    return p == nullptr ? 0 : static_cast<int16_t>(p[0] | (p[1] << 8));
}

int32_t RecordReader::i32()
{
    const unsigned char* p = take(4);
    if (p == nullptr)
        return 0;
    return static_cast<int32_t>(
        uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24));
}

double RecordReader::f64()
{
    // The low word is read in its own statement so it is taken first. Inside one expression the
    // two u32 calls would be unsequenced.
    const uint64_t low = u32();
    const uint64_t bits = low | (static_cast<uint64_t>(u32()) << 32);
    double v = 0;
    std::memcpy(&v, &bits, sizeof(v));
    return ok() ? v : 0.0;
}

std::string RecordReader::paddedText(size_t size)
{
    const unsigned char* p = take(size);
    if (p == nullptr)
        return {};
    // The whole field is consumed whatever the text length, so an 8-byte field holding "abc" still
    // moves the position by 8.
    const void* zero = std::memchr(p, 0, size);
    const size_t n
        = zero == nullptr ? size : static_cast<size_t>(static_cast<const unsigned char*>(zero) - p);
    return std::string(reinterpret_cast<const char*>(p), n);
}

std::string RecordReader::terminatedText(size_t size)
{
    if (size == 0)
        return {};
    std::string s = paddedText(size);
    // When the field has no zero byte, its last character is dropped: a 4-byte "abcd" yields
    // "abc", matching the writer's cut to size - 1.
    if (s.size() == size)
        s.pop_back();
    return s;
}

std::string RecordReader::prefixedText(int maxLen)
{
    const int len = i16();
    // Bytes 03 00 'a' 'b' 'c' with maxLen 63 yield "abc" and move 5 bytes. Bytes FF FF read as -1
    // and fail the reader.
    if (failed() || len < 0 || (maxLen >= 0 && len > maxLen) || !canRead(size_t(len))) {
        m_bFailed = true;
        return std::string();
    }
    const unsigned char* p = take(size_t(len));
    return std::string(reinterpret_cast<const char*>(p), size_t(len));
}

void RecordReader::skip(size_t n)
{
    take(n);
}
