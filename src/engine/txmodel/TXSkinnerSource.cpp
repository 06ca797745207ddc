/*
 * Reads skinner records and their joint references. The skinner header holds an id and a mesh
 * pose, followed by a run of joint records. Each joint reads its own index and weight streams and
 * copies them into flat vectors of vertex indices and weights. Any malformed or overrunning
 * sub-record fails the enclosing record.
 */
#include "engine/txmodel/TXSkinnerSource.h"

#include "engine/txmodel/TX3DFile.h"

namespace tarnex {

bool readAffineMatrix(TXStream& stream, TXMatrix44& m)
{
    // Starting from identity leaves the unread fourth row as 0 0 0 1; element column*4+row is
    // column-major, so the 12 floats fill columns 0 to 3 top to bottom.
    m.setIdentity();
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 3; ++row) {
            if (!stream.readF32(m.m[column * 4 + row]))
                return false;
        }
    }
    return true;
}

uint32_t TXJointRef::_read(TXStream& stream)
{
    TXRecordPrefix prefix;
    uint32_t count = 0;
    if (!prefix.read(stream, kHeaderSize) || !stream.readU32(jointId) || !stream.readU32(count)
        || !readAffineMatrix(stream, inverseBind))
        return 0;
    m_uTag = prefix.tag;
    // Only the low 16 bits are kept, and n below uses this truncated count: a stored 65537 gives
    // one influence.
    influenceCount = static_cast<uint16_t>(count);
    TXVertexData indices, weightData;
    uint32_t left = prefix.payloadSize();
    while (left > 0) {
        const uint32_t tag = TX3DFile::readTag(stream, 1);
        // Tags other than the two stream tags give consumed 0 and fail the record.
        TXVertexData* into = tag == kTagIndices ? &indices
            : tag == kTagWeights                ? &weightData
                                                : nullptr;
        const uint32_t consumed = into != nullptr ? into->_read(stream) : 0;
        // Rejecting consumed > left keeps left from wrapping when a stream overruns the joint
        // record.
        if (consumed == 0 || consumed > left)
            return 0;
        left -= consumed;
    }
    const uint32_t n = influenceCount;
    if (n == 0)
        return prefix.recordSize;
    // Both streams must carry their own payload (no data block is passed), with one 4-byte
    // component and room for n elements, so element() below stays inside each payload.
    const bool shapesOk = indices.getDataType() == TXVertexData::kTypeUnsignedInt
        && weightData.getDataType() == TXVertexData::kTypeFloat && indices.getComponentCount() == 1
        && weightData.getComponentCount() == 1 && indices.getPayload() != nullptr
        && weightData.getPayload() != nullptr && indices.fits(n, nullptr, 0)
        && weightData.fits(n, nullptr, 0);
    if (!shapesOk)
        return 0;
    vertexIndices.resize(n);
    weights.resize(n);
    for (uint32_t i = 0; i < n; ++i) {
        vertexIndices[i] = loadU32(indices.element(i, nullptr));
        weights[i] = loadF32(weightData.element(i, nullptr));
    }
    return prefix.recordSize;
}

TXSkinnerSource::~TXSkinnerSource()
{
    for (TXJointRef* j : joints)
        delete j;
}

uint32_t TXSkinnerSource::_read(TXStream& stream)
{
    TXRecordPrefix prefix;
    if (!prefix.read(stream, kHeaderSize) || !stream.readU32(skinId)
        || !readAffineMatrix(stream, meshPose))
        return 0;
    m_uTag = prefix.tag;
    uint32_t left = prefix.payloadSize();
    while (left > 0) {
        if (TX3DFile::readTag(stream, 1) != TXJointRef::kTag)
            return 0;
        auto* joint = new TXJointRef;
        const uint32_t consumed = joint != nullptr ? joint->_read(stream) : 0;
        // The joint being read is freed here; joints already pushed stay in the vector and are
        // freed by the destructor.
        if (consumed == 0 || consumed > left) {
            delete joint;
            return 0;
        }
        joints.push_back(joint);
        left -= consumed;
    }
    return prefix.recordSize;
}

} // namespace tarnex
