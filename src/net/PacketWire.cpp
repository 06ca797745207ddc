/*
 * Implements bounded little-endian cursors: every accessor of the reader and the writer goes
 * through take. take either hands out n bytes at the cursor and advances it, or latches the cursor
 * into failure. After a failure, reads yield zeros or empty strings and writes store nothing, so a
 * caller can run a whole sequence and check ok() once at the end. consumed and written count from
 * the start position given to the constructor.
 */
#include "net/PacketWire.h"

#include <cstring>

// A null buffer, a negative length or a start past the end marks the cursor failed from the
// outset, so no byte is ever touched.
PacketReader::PacketReader(const char* buffer, int length, unsigned position)
    : m_pBuffer(reinterpret_cast<const unsigned char*>(buffer))
    , m_iLength(length)
    , m_iStart(int(position))
    , m_iPos(int(position))
    , m_bOk(buffer != nullptr && length >= 0 && position <= unsigned(length))
{
}

const unsigned char* PacketReader::take(int n)
{
    // Comparing against length minus position cannot overflow, because position never passes
    // length; a negative count also fails.
    if (!m_bOk || n < 0 || m_iLength - m_iPos < n) {
        m_bOk = false;
        return nullptr;
    }
    const unsigned char* at = m_pBuffer + m_iPos;
    m_iPos += n;
    return at;
}

uint8_t PacketReader::u8()
{
    const unsigned char* p = take(1);
    return p != nullptr ? p[0] : 0;
}

int32_t PacketReader::i32()
{
    const unsigned char* p = take(4);
    if (p == nullptr)
        return 0;
    // Byte 0 is the lowest: 0x01 0x00 0x00 0x80 gives 0x80000001, a negative int32.
    return int32_t(
        uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}

void PacketReader::bytes(void* out, int n)
{
    const unsigned char* p = take(n);
    if (p != nullptr && n > 0)
        std::memcpy(out, p, size_t(n));
}

void PacketReader::units(char16_t* out, int units)
{
    // When take fails, the loop still runs and fills out with zeros, so out must hold units + 1
    // elements either way.
    const unsigned char* p = take(2 * units);
    for (int i = 0; i < units; ++i)
        out[i] = p != nullptr ? char16_t(p[2 * i] | p[2 * i + 1] << 8) : u'\0';
    out[units] = u'\0';
}

std::string PacketReader::text(int size)
{
    const unsigned char* p = take(size);
    if (p == nullptr)
        return std::string();
    // A field of size 8 holding "ab" followed by zeros yields "ab"; a field with no zero byte
    // yields all size bytes.
    const void* zero = std::memchr(p, 0, size_t(size));
    const size_t n
        = zero != nullptr ? size_t(static_cast<const unsigned char*>(zero) - p) : size_t(size);
    return std::string(reinterpret_cast<const char*>(p), n);
}

PacketWriter::PacketWriter(char* buffer, int length, unsigned position)
    : m_pBuffer(reinterpret_cast<unsigned char*>(buffer))
    , m_iLength(length)
    , m_iStart(int(position))
    , m_iPos(int(position))
    , m_bOk(buffer != nullptr && length >= 0 && position <= unsigned(length))
{
}

unsigned char* PacketWriter::take(int n)
{
    if (!m_bOk || n < 0 || m_iLength - m_iPos < n) {
        m_bOk = false;
        return nullptr;
    }
    unsigned char* at = m_pBuffer + m_iPos;
    m_iPos += n;
    return at;
}

void PacketWriter::u8(unsigned value)
{
    if (unsigned char* p = take(1))
        p[0] = static_cast<unsigned char>(value);
}

void PacketWriter::i32(int32_t value)
{
    if (unsigned char* p = take(4)) {
        for (int b = 0; b < 4; ++b)
            p[b] = static_cast<unsigned char>(uint32_t(value) >> (8 * b));
    }
}

void PacketWriter::bytes(const void* data, int n)
{
    unsigned char* p = take(n);
    if (p != nullptr && n > 0)
        std::memcpy(p, data, size_t(n));
}

void PacketWriter::units(const char16_t* text, int units)
{
    if (unsigned char* p = take(2 * units)) {
        for (int i = 0; i < units; ++i) {
            // Low byte first, the order PacketReader::units reads.
            p[2 * i] = static_cast<unsigned char>(text[i]);
            p[2 * i + 1] = static_cast<unsigned char>(text[i] >> 8);
        }
    }
}

void PacketWriter::text(const std::string& value, int size)
{
    // A size of zero or less writes nothing and leaves the writer's state as it was.
    if (size <= 0)
        return;
    if (unsigned char* p = take(size)) {
        std::memset(p, 0, size_t(size));
        // At most size - 1 bytes are copied, so the memset zero in the last byte survives: a
        // 5-letter string in a field of 4 keeps its first 3 letters.
        const size_t n = value.size() < size_t(size - 1) ? value.size() : size_t(size - 1);
        std::memcpy(p, value.data(), n);
    }
}
