/*
 * Reads material records into passes of typed property records. The material reader accepts a name
 * chunk and pass records, and each pass reader accepts only property records. The property reader
 * copies the fixed data bytes for its type, which the getters then decode.
 */
#include "engine/txmodel/TXMaterialSource.h"

#include "engine/txmodel/TX3DFile.h"

namespace tarnex {

// Data bytes per property type, indexed by type 0 to 8.
const uint32_t TXMaterialPropSource::s_dataSizes[9] = {0, 3, 3, 3, 4, 4, 6, 2, 2};

uint32_t TXMaterialPropSource::_read(TXStream& stream)
{
    TXRecordPrefix prefix;
    // Types above 8 are refused before the table is indexed.
    if (!prefix.read(stream, kHeaderSize) || !stream.readU32(type) || type > kAlphaBlend)
        return 0;
    m_uTag = prefix.tag;
    const uint32_t payload = prefix.payloadSize();
    if (payload >= 1 && type != kNone) {
        const uint32_t n = s_dataSizes[type];
        // Example: type 6 with a payload of 8 reads 6 bytes and skips 2, while a payload of 4
        // fails. A type 0 payload is skipped whole.
        if (payload < n || stream.read(data, n) != n)
            return 0;
        if (payload > n)
            stream.seek(static_cast<int>(payload - n), kSeekCurrent);
    } else if (payload > 0) {
        stream.seek(static_cast<int>(payload), kSeekCurrent);
    }
    return prefix.recordSize;
}

bool TXMaterialPropSource::getColor(TXColor& color) const
{
    if (type != kBaseColor && type != kFurtherColor && type != kSpecularColor)
        return false;
    // The red, green and blue bytes scale to 0..1, and alpha is 1.
    color = {data[0] / 255.0f, data[1] / 255.0f, data[2] / 255.0f, 1.0f};
    return true;
}

bool TXMaterialPropSource::getShininess(float& shininess) const
{
    if (type != kShininess)
        return false;
    shininess = loadF32(data);
    return true;
}

bool TXMaterialPropSource::getTextureRef(TextureRef& ref) const
{
    if (type != kTextureRef)
        return false;
    ref.unit = loadU16(data);
    // The unit comes from bytes 0-1 and the texture id from bytes 2-5.
    ref.textureId = loadU32(data + 2);
    return true;
}

bool TXMaterialPropSource::getAlphaBlendMode(uint16_t& mode) const
{
    if (type != kAlphaBlend)
        return false;
    mode = loadU16(data);
    return true;
}

TXMaterialPassSource::~TXMaterialPassSource()
{
    for (TXMaterialPropSource* p : m_properties)
        delete p;
}

uint32_t TXMaterialPassSource::_read(TXStream& stream)
{
    TXRecordPrefix prefix;
    if (!prefix.read(stream, TXRecordPrefix::kSize))
        return 0;
    m_uTag = prefix.tag;
    uint32_t left = prefix.payloadSize();
    while (left > 0) {
        // Every sub-record of a pass must be a property; anything else fails the pass.
        if (TX3DFile::readTag(stream, 1) != TXMaterialPropSource::kTag)
            return 0;
        auto* property = new TXMaterialPropSource;
        const uint32_t consumed = property != nullptr ? property->_read(stream) : 0;
        if (consumed == 0 || consumed > left) {
            delete property;
            return 0;
        }
        m_properties.push_back(property);
        left -= consumed;
    }
    return prefix.recordSize;
}

TXMaterialSource::~TXMaterialSource()
{
    delete[] m_pName;
    for (TXMaterialPassSource* p : m_passes)
        delete p;
}

uint32_t TXMaterialSource::_read(TXStream& stream)
{
    TXRecordPrefix prefix;
    if (!prefix.read(stream, kHeaderSize) || !stream.readU32(keyValue)
        || !stream.readU32(materialId) || !stream.readU16(reserved))
        return 0;
    m_uTag = prefix.tag;
    uint32_t left = prefix.payloadSize();
    while (left > 0) {
        const uint32_t tag = TX3DFile::readTag(stream, 1);
        uint32_t consumed = 0;
        if (tag == kTagName) {
            // Unlike a node's name, the name here is not required to be non-null.
            if (!readStringChunk(stream, left, m_pName, consumed))
                return 0;
        } else if (tag == TXMaterialPassSource::kTag) {
            auto* pass = new TXMaterialPassSource;
            consumed = pass != nullptr ? pass->_read(stream) : 0;
            if (consumed == 0 || consumed > left) {
                delete pass;
                return 0;
            }
            m_passes.push_back(pass);
        } else {
            return 0;
        }
        left -= consumed;
    }
    return prefix.recordSize;
}

} // namespace tarnex
