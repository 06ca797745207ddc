#pragma once
// Records of the engine's model files. Every record and sub-record begins
// with a 12-byte prefix: tag (u32), reserved (u16), record size (u32, the
// whole record with everything nested), header size (u16, this record's own
// header, prefix included). Each record class reads itself and returns the
// bytes it consumed; 0 means failure, which fails the whole file.

#include "engine/txfile/TXStream.h"

#include <cstdint>

namespace tarnex {

class TX3DFile;

struct TXRecordPrefix {
    static constexpr uint32_t kSize = 12;
    uint32_t tag = 0;
    uint16_t reserved = 0;
    uint32_t recordSize = 0;
    uint16_t headerSize = 0;

    // Reads the prefix; false on a short read, a header size other than
    // `expectedHeader`, or a record smaller than its header.
    bool read(TXStream& stream, uint16_t expectedHeader);
    uint32_t payloadSize() const { return recordSize - headerSize; }
};

class TXRecord {
public:
    // Record kinds (WhichObject).
    enum Kind : int {
        kMesh = 1,
        kAnimation = 2,
        kAnimChannel = 3,
        kNode = 4,
        kBoundingVolume = 5,
        kJointRef = 6,
        kMaterialPass = 7,
        kMaterialProp = 8,
        kMaterialRef = 9,
        kMaterial = 10,
        kSkinner = 11,
        kTexture = 12,
        kVertexData = 13,
        kCamera = 14,
        kLight = 15
    };

    TXRecord() = default;
    virtual ~TXRecord() = default;
    TXRecord(const TXRecord&) = delete;
    TXRecord& operator=(const TXRecord&) = delete;

    virtual int WhichObject() const = 0;
    // Reads the record at the stream position; the bytes consumed, 0 on failure.
    virtual uint32_t _read(TXStream& stream) = 0;

    uint32_t getTag() const { return m_uTag; }

protected:
    uint32_t m_uTag = 0;
};

// Little-endian values at a byte address (no alignment needed).
inline uint16_t loadU16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
inline uint32_t loadU32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8)
        | (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
inline float loadF32(const uint8_t* p)
{
    const uint32_t bits = loadU32(p);
    float f;
    __builtin_memcpy(&f, &bits, 4);
    return f;
}

// A string chunk: a prefix and record size - 12 bytes of text. The text is
// kept with a terminator added; `consumed` is 12 + its bytes. False on a
// damaged prefix, a chunk larger than `limit` or a short read.
bool readStringChunk(TXStream& stream, uint32_t limit, char*& text, uint32_t& consumed);

} // namespace tarnex
