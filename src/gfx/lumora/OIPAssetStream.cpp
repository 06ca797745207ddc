/*
 * Wraps a borrowed IStream to read raw bytes and little-endian 8- and 16-bit values; each value
 * reader returns a fixed marker when the stream runs short.
 */
#include "gfx/lumora/OIPAssetStream.h"

namespace Lumora {

OIPAssetStream::OIPAssetStream(Qorv::IO::IStream* stream)
    : m_stream(stream)
{
    // Reading starts at the stream's beginning, wherever its position was before.
    m_stream->SetPosition(0, Qorv::IO::kPositionBegin);
}

OIPAssetStream::~OIPAssetStream()
{
    m_stream->Close();
}

uint32_t OIPAssetStream::read(void* buffer, unsigned int count)
{
    return m_stream->Read(buffer, count);
}

int8_t OIPAssetStream::readInt8()
{
    uint8_t byte = 0;
    return m_stream->Read(&byte, 1) == 1 ? int8_t(byte) : int8_t(-1);
}

int16_t OIPAssetStream::readInt16()
{
    uint8_t bytes[2] = {};
    if (m_stream->Read(bytes, 2) != 2)
        return -1;
    // The low byte comes first, so the bytes 0x34, 0x12 give 0x1234.
    return int16_t(uint16_t(bytes[0] | bytes[1] << 8));
}

uint16_t OIPAssetStream::readUInt16()
{
    uint8_t bytes[2] = {};
    if (m_stream->Read(bytes, 2) != 2)
        return 255;
    return uint16_t(bytes[0] | bytes[1] << 8);
}

} // namespace Lumora
