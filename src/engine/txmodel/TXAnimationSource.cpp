/*
 * Reads an animation record as a list of channel records, each holding a raw data block followed
 * by vertex-data streams. Both readers fill their lists until the prefix's payload is used
 * exactly, then return the prefix's record size.
 */
#include "engine/txmodel/TXAnimationSource.h"

#include "engine/txmodel/TX3DFile.h"

namespace tarnex {

TXAnimChannelSource::~TXAnimChannelSource()
{
    for (TXVertexData* s : m_streams)
        delete s;
}

uint32_t TXAnimChannelSource::_read(TXStream& stream)
{
    TXRecordPrefix prefix;
    uint32_t dataSize = 0;
    if (!prefix.read(stream, kHeaderSize) || !stream.readU16(value1) || !stream.readU16(value2)
        || !stream.readU16(frameCount) || !stream.readU32(dataSize))
        return 0;
    m_uTag = prefix.tag;
    uint32_t left = prefix.payloadSize();
    // The data block must fit the payload, and all bytes after it must be streams.
    if (dataSize > left)
        return 0;
    m_dataBlock.resize(dataSize);
    if (dataSize != 0 && stream.read(m_dataBlock.data(), dataSize) != dataSize)
        return 0;
    left -= dataSize;
    while (left > 0) {
        // Only the masked tag bits are compared, so a stream of any component passes here.
        if ((TX3DFile::readTag(stream, 1) & TXVertexData::kTagMask) != TXVertexData::kTagKind)
            return 0;
        auto* data = new TXVertexData;
        const uint32_t consumed = data != nullptr ? data->_read(stream) : 0;
        // Example: with 60 bytes left, streams of 24 and then 40 bytes fail on the second. Streams
        // pushed before a failure stay and are freed by the destructor.
        if (consumed == 0 || consumed > left) {
            delete data;
            return 0;
        }
        m_streams.push_back(data);
        left -= consumed;
    }
    return prefix.recordSize;
}

TXAnimationSource::~TXAnimationSource()
{
    for (TXAnimChannelSource* c : m_channels)
        delete c;
}

uint32_t TXAnimationSource::_read(TXStream& stream)
{
    TXRecordPrefix prefix;
    if (!prefix.read(stream, kHeaderSize) || !stream.readU32(frameCount)
        || !stream.readU32(targetNodeId))
        return 0;
    m_uTag = prefix.tag;
    uint32_t left = prefix.payloadSize();
    while (left > 0) {
        // The channel kind sits in the low tag bits, so only bits 10-20 are compared.
        if ((TX3DFile::readTag(stream, 1) & TXAnimChannelSource::kTagMask)
            != TXAnimChannelSource::kTagKind)
            return 0;
        auto* channel = new TXAnimChannelSource;
        const uint32_t consumed = channel != nullptr ? channel->_read(stream) : 0;
        if (consumed == 0 || consumed > left) {
            delete channel;
            return 0;
        }
        m_channels.push_back(channel);
        left -= consumed;
    }
    return prefix.recordSize;
}

} // namespace tarnex
