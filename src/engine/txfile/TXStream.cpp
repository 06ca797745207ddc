/*
 * Implements the stream types: little-endian field readers built on the virtual read, a memory
 * stream over a byte array, and a bounded window onto a reference-counted file stream. The memory
 * stream keeps its position within [0, size] and its size within its capacity. The file stream
 * keeps its position relative to the window start.
 */
#include "engine/txfile/TXStream.h"

#include "files/io/FileStream.h"

#include <algorithm>
#include <cstring>

namespace tarnex {

bool TXStream::readU16(uint16_t& v)
{
    uint8_t b[2];
    if (read(b, 2) != 2)
        return false;
    // Low byte first: bytes 0x34, 0x12 give 0x1234.
    v = static_cast<uint16_t>(b[0] | (b[1] << 8));
    return true;
}

bool TXStream::readU32(uint32_t& v)
{
    uint8_t b[4];
    if (read(b, 4) != 4)
        return false;
    v = static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8)
        | (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24);
    return true;
}

bool TXStream::readI16(int16_t& v)
{
    uint16_t u;
    if (!readU16(u))
        return false;
    v = static_cast<int16_t>(u);
    return true;
}

bool TXStream::readI32(int32_t& v)
{
    uint32_t u;
    if (!readU32(u))
        return false;
    v = static_cast<int32_t>(u);
    return true;
}

bool TXStream::readF32(float& v)
{
    uint32_t u;
    if (!readU32(u))
        return false;
    // Copies the raw bits, so the 32-bit pattern is read as a float rather than converted from an
    // integer.
    std::memcpy(&v, &u, 4);
    return true;
}

TXByteStream::TXByteStream(uint8_t* data, int size, bool owns)
    : m_pData(data)
    , m_iCapacity(std::max(size, 0))
    , m_iSize(std::max(size, 0))
    , m_bOwnsData(owns)
{
}

TXByteStream::~TXByteStream()
{
    if (m_bOwnsData)
        delete[] m_pData;
}

int TXByteStream::seek(int offset, TXStreamSeekType type)
{
    int64_t target;
    switch (type) {
    case kSeekBegin:
        target = offset;
        break;
    case kSeekCurrent:
        target = static_cast<int64_t>(m_iPosition) + offset;
        break;
    case kSeekEnd:
        target = static_cast<int64_t>(m_iSize) + offset;
        break;
    default:
        return m_iPosition;
    }
    // The target is computed in 64 bits, so adding the offset cannot overflow, and then clamped.
    // With size 10 and position 4, seek(-8, kSeekCurrent) lands on 0 and seek(20, kSeekCurrent)
    // lands on 10.
    m_iPosition = static_cast<int32_t>(std::clamp<int64_t>(target, 0, m_iSize));
    return m_iPosition;
}

unsigned TXByteStream::read(void* buffer, unsigned n)
{
    const unsigned count = std::min(n, getSizeRemaining());
    if (count != 0)
        std::memcpy(buffer, m_pData + m_iPosition, count);
    m_iPosition += static_cast<int32_t>(count);
    return count;
}

bool TXByteStream::grow(int needed)
{
    // Capacity grows by a quarter until it exceeds needed. From 4 with needed 10 it goes 4, 5, 6,
    // 7, 8, 10, 12. The 64-bit count lets the INT32_MAX check catch a result too large for the
    // field.
    int64_t capacity = std::max(m_iCapacity, 4);
    while (capacity <= needed)
        capacity += capacity / 4;
    if (capacity > INT32_MAX)
        return false;
    auto* data = new uint8_t[static_cast<size_t>(capacity)];
    if (data == nullptr)
        return false;
    // Only the used bytes are copied. Afterwards the stream owns the new array, even if it wrapped
    // a caller's buffer before.
    if (m_iSize != 0)
        std::memcpy(data, m_pData, static_cast<size_t>(m_iSize));
    if (m_bOwnsData)
        delete[] m_pData;
    m_pData = data;
    m_bOwnsData = true;
    m_iCapacity = static_cast<int32_t>(capacity);
    return true;
}

unsigned TXByteStream::write(const void* buffer, unsigned n)
{
    const int64_t room = static_cast<int64_t>(m_iCapacity) - m_iPosition;
    int64_t count = n;
    // Without growth the write is cut to the room before the capacity. The room is never negative,
    // because the position never passes the size.
    if (room < count) {
        if (!m_bGrowable
            || !grow(static_cast<int>(std::min<int64_t>(m_iPosition + count, INT32_MAX))))
            count = room;
    }
    if (count <= 0)
        return 0;
    std::memcpy(m_pData + m_iPosition, buffer, static_cast<size_t>(count));
    m_iPosition += static_cast<int32_t>(count);
    // A write past the end extends the size. A write inside it leaves the size unchanged.
    m_iSize = std::max(m_iSize, m_iPosition);
    return static_cast<unsigned>(count);
}

TXFileStream::TXFileStream(Qorv::IO::FileStream* file, uint32_t start, uint32_t size)
    : m_pFile(file)
    , m_uStart(start)
    , m_uSize(size)
{
    if (m_pFile != nullptr) {
        m_pFile->AddRef();
        if (start != 0xFFFFFFFFu && size > 0)
            m_pFile->SetPosition(static_cast<int32_t>(start), Qorv::IO::kPositionBegin);
    }
}

TXFileStream::~TXFileStream()
{
    if (m_pFile != nullptr) {
        m_pFile->Close();
        m_pFile->Release();
    }
}

int TXFileStream::seek(int offset, TXStreamSeekType type)
{
    int64_t base;
    switch (type) {
    case kSeekBegin:
        base = m_uStart;
        break;
    case kSeekCurrent:
        base = static_cast<int64_t>(m_uStart) + m_uPosition;
        break;
    case kSeekEnd:
        base = static_cast<int64_t>(m_uStart) + m_uSize;
        break;
    default:
        return 1;
    }
    const int64_t target = base + offset;
    // The window is [start, start + size). With start 100 and size 50, seek(10, kSeekBegin) moves
    // to 110 and returns 0, while seek(0, kSeekEnd) targets 150 and returns 1.
    if (target < m_uStart || target >= static_cast<int64_t>(m_uStart) + m_uSize
        || target > INT32_MAX)
        return 1;
    if (m_pFile == nullptr
        || !m_pFile->SetPosition(static_cast<int32_t>(target), Qorv::IO::kPositionBegin))
        return 1;
    m_uPosition = static_cast<uint32_t>(target - m_uStart);
    return 0;
}

unsigned TXFileStream::read(void* buffer, unsigned n)
{
    const unsigned count = std::min(n, getSizeRemaining());
    if (count == 0 || m_pFile == nullptr)
        return 0;
    const uint32_t got = m_pFile->Read(buffer, count);
    // On a read error nothing is counted and the position stays.
    if (got == Qorv::IO::kSizeTypeError)
        return 0;
    m_uPosition += got;
    return got;
}

unsigned TXFileStream::write(const void* buffer, unsigned n)
{
    const unsigned count = std::min(n, getSizeRemaining());
    if (count != 0 && m_pFile != nullptr)
        m_pFile->Write(buffer, count);
    return 0;
}

} // namespace tarnex
