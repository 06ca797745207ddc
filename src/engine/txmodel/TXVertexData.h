#pragma once
// One stream of vertex or key data in a model file (record kind 13): bits
// 10-20 of its tag hold 3; the other bits name the stream. Element i lies at
// offset + stride * i inside the record's own payload when it has one, else
// inside the data block of the record that contains it.
//
// Data types: 0 none, 1 and 2 one byte, 3 unsigned byte, 4 short, 5
// unsigned short, 6 int, 7 unsigned int, 8 float, 9 three bytes, 10 and 11
// four bytes (s_dataSizes gives each element's size).

#include "engine/txmodel/TXRecord.h"

#include <cstdint>

namespace tarnex {

class TXVertexData : public TXRecord {
public:
    static constexpr uint32_t kTagMask = 0x1FFC00;
    static constexpr uint32_t kTagKind = 0xC00;
    static constexpr uint16_t kHeaderSize = 26;
    static constexpr uint32_t kTypeUnsignedByte = 3;
    static constexpr uint32_t kTypeUnsignedShort = 5;
    static constexpr uint32_t kTypeUnsignedInt = 7;
    static constexpr uint32_t kTypeFloat = 8;
    static const uint32_t s_dataSizes[12];

    TXVertexData() = default;
    ~TXVertexData() override;
    // Copies everything but the tag, duplicating the payload.
    TXVertexData& operator=(const TXVertexData& other);
    TXVertexData(const TXVertexData& other) { *this = other; }

    int WhichObject() const override { return kVertexData; }
    uint32_t _read(TXStream& stream) override;

    void setTag(uint32_t tag) { m_uTag = tag; }
    uint32_t getDataType() const { return m_uDataType; }
    uint32_t getStride() const { return m_uStride; }
    uint32_t getOffset() const { return m_uOffset; }
    uint16_t getComponentCount() const { return m_uComponents; }
    uint32_t getPayloadLength() const { return m_uPayloadLength; }
    const uint8_t* getPayload() const { return m_pPayload; }
    uint32_t getElementSize() const;
    // The bytes of `count` elements inside `block` (the payload when this
    // stream has one, else the given data block) are all there.
    bool fits(uint32_t count, const uint8_t* block, uint32_t blockSize) const;
    // Element i in the payload, or in `block` when there is no payload.
    const uint8_t* element(uint32_t i, const uint8_t* block) const;

private:
    uint32_t m_uDataType = 0;
    uint32_t m_uStride = 0;
    uint32_t m_uOffset = 0;
    uint32_t m_uPayloadLength = 0;
    uint8_t* m_pPayload = nullptr;
    uint16_t m_uComponents = 0;
};

} // namespace tarnex
