/*
 * Holds one typed vertex stream. _read fills type, component count, stride, offset and an owned
 * copy of any payload. fits checks that a run of elements lies inside the payload or a caller's
 * data block, and element then addresses one of them without further checks.
 */
#include "engine/txmodel/TXVertexData.h"

#include <cstring>

namespace tarnex {

const uint32_t TXVertexData::s_dataSizes[12] = {0, 1, 1, 1, 2, 2, 4, 4, 4, 3, 4, 4};

TXVertexData::~TXVertexData()
{
    delete[] m_pPayload;
}

TXVertexData& TXVertexData::operator=(const TXVertexData& o)
{
    if (&o == this)
        return *this;
    // The early return above matters because the payload is freed before copying from other; the
    // tag is not copied.
    delete[] m_pPayload;
    m_pPayload = nullptr;
    m_uPayloadLength = 0;
    if (o.m_uPayloadLength != 0) {
        m_pPayload = new uint8_t[o.m_uPayloadLength];
        if (m_pPayload != nullptr) {
            std::memcpy(m_pPayload, o.m_pPayload, o.m_uPayloadLength);
            m_uPayloadLength = o.m_uPayloadLength;
        }
    }
    m_uDataType = o.m_uDataType;
    m_uStride = o.m_uStride;
    m_uOffset = o.m_uOffset;
    m_uComponents = o.m_uComponents;
    return *this;
}

uint32_t TXVertexData::getElementSize() const
{
    // Size is the type's byte size times components, e.g. type 8 with 3 components gives 12; type
    // 0 and types 12 and up give 0, which makes fits fail.
    return m_uDataType < 12 ? s_dataSizes[m_uDataType] * m_uComponents : 0;
}

bool TXVertexData::fits(uint32_t count, const uint8_t* block, uint32_t blockSize) const
{
    if (count == 0 || m_uComponents == 0)
        return true;
    const uint8_t* base = m_pPayload != nullptr ? m_pPayload : block;
    const uint64_t size = m_pPayload != nullptr ? m_uPayloadLength : blockSize;
    // Computed in 64 bits: offset 4, stride 12, count 3 and a 12-byte element give 4 + 24 + 12 =
    // 40, which must not exceed the size.
    const uint64_t end
        = m_uOffset + static_cast<uint64_t>(m_uStride) * (count - 1) + getElementSize();
    return base != nullptr && getElementSize() != 0 && end <= size;
}

const uint8_t* TXVertexData::element(uint32_t i, const uint8_t* block) const
{
    const uint8_t* base = m_pPayload != nullptr ? m_pPayload : block;
    // Unchecked: only indices proved by fits stay in range.
    return base + m_uOffset + static_cast<size_t>(m_uStride) * i;
}

uint32_t TXVertexData::_read(TXStream& stream)
{
    TXRecordPrefix prefix;
    if (!prefix.read(stream, kHeaderSize) || !stream.readU32(m_uDataType)
        || !stream.readU16(m_uComponents) || !stream.readU32(m_uStride)
        || !stream.readU32(m_uOffset))
        return 0;
    m_uTag = prefix.tag;
    delete[] m_pPayload;
    m_pPayload = nullptr;
    m_uPayloadLength = prefix.payloadSize();
    if (m_uPayloadLength != 0) {
        m_pPayload = new uint8_t[m_uPayloadLength];
        if (m_pPayload == nullptr
            || stream.read(m_pPayload, m_uPayloadLength) != m_uPayloadLength) {
            delete[] m_pPayload;
            m_pPayload = nullptr;
            m_uPayloadLength = 0;
            return 0;
        }
    }
    // This equals prefix.recordSize, since the payload length is recordSize - headerSize and
    // headerSize equals kHeaderSize.
    return kHeaderSize + m_uPayloadLength;
}

} // namespace tarnex
