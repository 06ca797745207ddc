/*
 * Reads a texture record: the fixed header values and five 16-bit parameters, then string chunks
 * selected by tag.
 */
#include "engine/txmodel/TXTextureSource.h"

#include "engine/txmodel/TX3DFile.h"

namespace tarnex {

TXTextureSource::~TXTextureSource()
{
    for (char* s : m_pStrings)
        delete[] s;
}

uint32_t TXTextureSource::_read(TXStream& stream)
{
    TXRecordPrefix prefix;
    if (!prefix.read(stream, kHeaderSize) || !stream.readU32(reservedValue)
        || !stream.readU32(textureId))
        return 0;
    m_uTag = prefix.tag;
    for (uint32_t& p : parameters) {
        uint16_t v = 0;
        if (!stream.readU16(v))
            return 0;
        p = v;
    }
    uint32_t left = prefix.payloadSize();
    while (left > 0) {
        const uint32_t tag = TX3DFile::readTag(stream, 1);
        // Only the three string tags are accepted; tag - kTagFirstString picks slot 0 to 2, and a
        // repeated tag replaces that slot's string.
        if (tag < kTagFirstString || tag > kTagThirdString)
            return 0;
        uint32_t consumed = 0;
        // Passing left as the limit keeps a chunk from claiming bytes beyond this record.
        if (!readStringChunk(stream, left, m_pStrings[tag - kTagFirstString], consumed))
            return 0;
        left -= consumed;
    }
    return prefix.recordSize;
}

} // namespace tarnex
