#pragma once
// Byte streams that the record readers consume: a memory form
// (TXByteStream) and a window onto a file (TXFileStream).

#include "engine/txutility/TXRefObject.h"

#include <cstdint>

namespace Qorv::IO {
class FileStream;
}

namespace tarnex {

enum TXStreamSeekType : int { kSeekBegin = 0, kSeekCurrent = 1, kSeekEnd = 2 };

class TXStream : public TXRefObject {
public:
    virtual int seek(int offset, TXStreamSeekType type) = 0;
    // Bytes copied into `buffer`.
    virtual unsigned read(void* buffer, unsigned n) = 0;
    virtual unsigned write(const void* buffer, unsigned n) = 0;
    virtual unsigned getSize() const = 0;
    virtual unsigned getSizeRemaining() const = 0;

    // Little-endian field readers: true when every byte was there.
    bool readU8(uint8_t& v) { return read(&v, 1) == 1; }
    bool readU16(uint16_t& v);
    bool readU32(uint32_t& v);
    bool readI16(int16_t& v);
    bool readI32(int32_t& v);
    bool readF32(float& v);
};

class TXByteStream : public TXStream {
public:
    // Over `size` bytes at `data`; deletes them (array delete) when `owns`.
    TXByteStream(uint8_t* data, int size, bool owns);
    ~TXByteStream() override;
    TXByteStream(const TXByteStream&) = delete;
    TXByteStream& operator=(const TXByteStream&) = delete;

    // Clamps into [0, size]; returns the new position.
    int seek(int offset, TXStreamSeekType type) override;
    unsigned read(void* buffer, unsigned n) override;
    // Writes within the capacity (a growable stream enlarges it first).
    unsigned write(const void* buffer, unsigned n) override;
    unsigned getSize() const override { return static_cast<unsigned>(m_iSize); }
    unsigned getSizeRemaining() const override
    {
        return static_cast<unsigned>(m_iSize - m_iPosition);
    }

    const uint8_t* getData() const { return m_pData; }
    int getPosition() const { return m_iPosition; }

private:
    bool grow(int needed);

    uint8_t* m_pData;
    int32_t m_iCapacity;
    int32_t m_iSize;
    int32_t m_iPosition = 0;
    bool m_bGrowable = false;
    bool m_bOwnsData;
};

class TXFileStream : public TXStream {
public:
    // A window of `size` bytes from `start` in an open file stream, which this
    // stream takes over and closes.
    TXFileStream(Qorv::IO::FileStream* file, uint32_t start, uint32_t size);
    ~TXFileStream() override;
    TXFileStream(const TXFileStream&) = delete;
    TXFileStream& operator=(const TXFileStream&) = delete;

    // 0 on success; 1 (position unchanged) for a target outside the window,
    // its end included.
    int seek(int offset, TXStreamSeekType type) override;
    unsigned read(void* buffer, unsigned n) override;
    // Writes within the window; returns 0 and leaves the position.
    unsigned write(const void* buffer, unsigned n) override;
    unsigned getSize() const override { return m_uSize; }
    unsigned getSizeRemaining() const override { return m_uSize - m_uPosition; }

private:
    Qorv::IO::FileStream* m_pFile;
    uint32_t m_uStart;
    uint32_t m_uSize;
    uint32_t m_uPosition = 0;
};

} // namespace tarnex
