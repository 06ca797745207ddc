/*
 * Reads node records and their bounding-volume sub-records. _read parses a stand-alone node. Light
 * and camera readers call readEmbeddedNode after their own header, and the mesh reader calls
 * readNode for its node sub-record. readNode keeps any tag already set, so the outer record's tag
 * survives.
 */
#include "engine/txmodel/TXBaseObject.h"

#include "engine/txmodel/TX3DFile.h"

namespace tarnex {

namespace {
bool readVector3(TXStream& s, TXVector3& v)
{
    // Evaluation stops at the first float that fails, leaving the remaining components unchanged.
    return s.readF32(v.x) && s.readF32(v.y) && s.readF32(v.z);
}
bool readVector4(TXStream& s, TXVector4& v)
{
    return s.readF32(v.x) && s.readF32(v.y) && s.readF32(v.z) && s.readF32(v.w);
}
uint32_t parameterCountOf(uint16_t type)
{
    switch (type) {
    case 1:
        return 3;
    case 2:
        return 1;
    case 3:
        return 2;
    default:
        return 0;
    }
}
} // namespace

uint32_t TXBoundingVolumeSource::_read(TXStream& stream)
{
    TXRecordPrefix prefix;
    if (!prefix.read(stream, kHeaderSize) || !stream.readU16(type) || !readVector3(stream, center)
        || !readVector4(stream, rotation))
        return 0;
    m_uTag = prefix.tag;
    parameterCount = parameterCountOf(type);
    // Example: type 1 needs a payload of exactly 12 bytes, and an unknown type needs an empty
    // payload.
    if (prefix.payloadSize() != parameterCount * 4)
        return 0;
    for (uint32_t i = 0; i < parameterCount; ++i) {
        if (!stream.readF32(parameters[i]))
            return 0;
    }
    return kHeaderSize + parameterCount * 4;
}

TXBaseObject::~TXBaseObject()
{
    delete[] m_pName;
    for (TXBoundingVolumeSource* v : m_boundingVolumes)
        delete v;
}

uint32_t TXBaseObject::_read(TXStream& stream)
{
    return readNode(stream);
}

bool TXBaseObject::readEmbeddedNode(TXStream& stream, uint32_t tag, const TXRecordPrefix& record)
{
    if (TX3DFile::readTag(stream, 1) != tag)
        return false;
    const uint32_t node = readNode(stream);
    // The embedded node must take exactly the outer payload: a camera payload of 80 bytes needs a
    // node record reporting 80.
    return node != 0 && node == record.payloadSize();
}

uint32_t TXBaseObject::readNode(TXStream& stream)
{
    TXRecordPrefix prefix;
    if (!prefix.read(stream, kHeaderSize) || !stream.readU32(localId)
        || !stream.readU32(animationLinkId) || !stream.readU32(parentId)
        || !readVector3(stream, translation) || !readVector3(stream, scale)
        || !readVector4(stream, rotation) || !stream.readU32(reserved))
        return 0;
    // Light, camera and mesh readers set m_uTag before they reach their embedded node, so only a
    // plain node takes its own tag here.
    if (m_uTag == 0)
        m_uTag = prefix.tag;
    uint32_t left = prefix.payloadSize();
    while (left > 0) {
        const uint32_t tag = TX3DFile::readTag(stream, 1);
        uint32_t consumed = 0;
        if (tag == kTagNameChunk) {
            // A name chunk must carry text.
            if (!readStringChunk(stream, left, m_pName, consumed) || m_pName == nullptr)
                return 0;
        } else if (tag == TXBoundingVolumeSource::kTag) {
            auto* volume = new TXBoundingVolumeSource;
            consumed = volume != nullptr ? volume->_read(stream) : 0;
            if (consumed == 0 || consumed > left) {
                delete volume;
                return 0;
            }
            m_boundingVolumes.push_back(volume);
        } else {
            // Any other sub-record tag fails the whole node.
            return 0;
        }
        left -= consumed;
    }
    return prefix.recordSize;
}

} // namespace tarnex
