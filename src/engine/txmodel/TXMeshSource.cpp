/*
 * Reads mesh records: header counts, a word table and a shared data block, then typed sub-records
 * for vertex streams, faces, an embedded node, material references and skipped records. After
 * parsing, streamsAreValid checks each present stream against the vertex count and the data block.
 * The getters decode one vertex at a time and return zeros for absent streams or out-of-range
 * indices.
 */
#include "engine/txmodel/TXMeshSource.h"

#include "engine/txmodel/TX3DFile.h"

#include <algorithm>
#include <cstring>

namespace tarnex {

uint32_t TXMaterialRef::_read(TXStream& stream)
{
    TXRecordPrefix prefix;
    // A material reference has no payload: its record size must equal its header size.
    if (!prefix.read(stream, kHeaderSize) || prefix.recordSize != kHeaderSize
        || !stream.readU32(materialId))
        return 0;
    m_uTag = prefix.tag;
    return kHeaderSize;
}

TXMeshSource::~TXMeshSource() = default;

bool TXMeshSource::readStream(TXStream& stream, TXVertexData& into, uint32_t& consumed)
{
    consumed = into._read(stream);
    return consumed != 0;
}

bool TXMeshSource::readFaces(TXStream& stream, uint32_t& consumed)
{
    TXVertexData faces;
    // The stream is parsed into a local record, and only the decoded indices are kept.
    if (!readStream(stream, faces, consumed))
        return false;
    // faceCount is capped at 0x7FFFFFF, so three indices per face still fit in 32 bits for the
    // casts below.
    const uint64_t count = static_cast<uint64_t>(faceCount) * 3;
    // One 16-bit index per element, in the sub-record's own payload.
    if (faces.getDataType() != TXVertexData::kTypeUnsignedShort || faces.getComponentCount() != 1
        || faces.getPayload() == nullptr || !faces.fits(static_cast<uint32_t>(count), nullptr, 0))
        return count == 0;
    m_faces.resize(count);
    for (uint64_t i = 0; i < count; ++i) {
        m_faces[i] = loadU16(faces.element(static_cast<uint32_t>(i), nullptr));
        // Example: with vertexCount 4, an index of 4 fails the mesh.
        if (m_faces[i] >= vertexCount)
            return false;
    }
    return true;
}

uint32_t TXMeshSource::_read(TXStream& stream)
{
    TXRecordPrefix prefix;
    uint32_t tableCount = 0, dataSize = 0;
    if (!prefix.read(stream, kHeaderSize) || !stream.readU32(vertexCount)
        || !stream.readU32(faceCount) || !stream.readU16(reservedField)
        || !stream.readU32(tableCount) || !stream.readU16(uvSetCount) || !stream.readU32(meshFlags)
        || !stream.readU32(cullingMode) || !stream.readU32(dataSize))
        return 0;
    m_uTag = prefix.tag;
    uint64_t left = prefix.payloadSize();
    // Computed in 64 bits so that a huge table count plus data size cannot wrap past the payload
    // check.
    const uint64_t fixed = static_cast<uint64_t>(tableCount) * 4 + dataSize;
    // 16-bit indices address at most 65536 vertices.
    if (fixed > left || vertexCount > 65536 || faceCount > 0x7FFFFFF || uvSetCount > kMaxUVSets)
        return 0;
    m_table.resize(tableCount);
    for (uint32_t& v : m_table) {
        if (!stream.readU32(v))
            return 0;
    }
    m_dataBlock.resize(dataSize);
    if (dataSize != 0 && stream.read(m_dataBlock.data(), dataSize) != dataSize)
        return 0;
    left -= fixed;
    while (left > 0) {
        const uint32_t tag = TX3DFile::readTag(stream, 1);
        uint32_t consumed = 0;
        bool ok = false;
        switch (tag) {
        case kTagPositions:
            ok = readStream(stream, m_positions, consumed);
            break;
        case kTagNormals:
            ok = readStream(stream, m_normals, consumed);
            break;
        case kTagColors:
            ok = readStream(stream, m_colors, consumed);
            break;
        case kTagFurther:
            ok = readStream(stream, m_further, consumed);
            break;
        case kTagTangents:
            ok = readStream(stream, m_tangents, consumed);
            break;
        case kTagUVs:
            // UV streams fill the sets in order, and one more than uvSetCount fails the mesh.
            ok = m_iUVsRead < uvSetCount && readStream(stream, m_uvs[m_iUVsRead++], consumed);
            break;
        case kTagFaces:
            ok = readFaces(stream, consumed);
            break;
        case kTagNode:
            // The mesh's tag is already set, so readNode keeps it.
            consumed = readNode(stream);
            ok = consumed != 0;
            break;
        case TXMaterialRef::kTag: {
            TXMaterialRef ref;
            consumed = ref._read(stream);
            ok = consumed != 0;
            if (ok)
                m_materialIds.push_back(ref.materialId);
            break;
        }
        case kTagSkipped: {
            // Only the prefix is read; the payload is skipped by seeking.
            TXRecordPrefix skipped;
            ok = skipped.read(stream, TXRecordPrefix::kSize);
            consumed = skipped.recordSize;
            if (ok)
                stream.seek(static_cast<int>(skipped.payloadSize()), kSeekCurrent);
            break;
        }
        default:
            // Unknown tags leave ok false and fail the mesh.
            break;
        }
        if (!ok || consumed == 0 || consumed > left)
            return 0;
        left -= consumed;
    }
    if (!streamsAreValid())
        return 0;
    return prefix.recordSize;
}

const uint8_t* TXMeshSource::element(const TXVertexData& s, uint32_t i) const
{
    // Absent streams have zero components, and a null result makes the getters return zeros.
    if (s.getComponentCount() == 0 || i >= vertexCount)
        return nullptr;
    return s.element(i, m_dataBlock.data());
}

void TXMeshSource::readFloats(const TXVertexData& s, uint32_t i, float* out, int n) const
{
    const uint8_t* e = element(s, i);
    for (int k = 0; k < n; ++k)
        out[k] = e != nullptr ? loadF32(e + 4 * k) : 0.0f;
}

bool TXMeshSource::streamsAreValid() const
{
    auto fits = [&](const TXVertexData& s, uint32_t type, uint16_t components) {
        if (s.getComponentCount() == 0)
            return true;
        return s.getDataType() == type && s.getComponentCount() == components
            && s.fits(vertexCount, m_dataBlock.data(), static_cast<uint32_t>(m_dataBlock.size()));
    };
    // Positions are required unless the mesh has no vertices; other streams are checked only when
    // present.
    const bool positions = m_positions.getComponentCount() != 0 || vertexCount == 0;
    return positions && fits(m_positions, TXVertexData::kTypeFloat, 3)
        && fits(m_normals, TXVertexData::kTypeFloat, 3)
        && fits(m_tangents, TXVertexData::kTypeFloat, 3)
        && fits(m_colors, TXVertexData::kTypeUnsignedByte, 4)
        && fits(m_uvs[0], TXVertexData::kTypeFloat, 2)
        && fits(m_uvs[1], TXVertexData::kTypeFloat, 2)
        && (faceCount == 0 || m_faces.size() == static_cast<size_t>(faceCount) * 3);
}

TXVector3 TXMeshSource::getVertexPosition(uint32_t i) const
{
    TXVector3 v;
    readFloats(m_positions, i, &v.x, 3);
    return v;
}

TXVector3 TXMeshSource::getVertexNormal(uint32_t i) const
{
    TXVector3 v;
    readFloats(m_normals, i, &v.x, 3);
    return v;
}

TXVector3 TXMeshSource::getVertexTangent(uint32_t i) const
{
    TXVector3 v;
    readFloats(m_tangents, i, &v.x, 3);
    return v;
}

uint32_t TXMeshSource::getVertexColor(uint32_t i) const
{
    const uint8_t* e = element(m_colors, i);
    return e != nullptr ? loadU32(e) : 0u;
}

void TXMeshSource::getVertexUV(uint32_t i, int set, float uv[2]) const
{
    // Zeroed first, so an out-of-range set or an absent stream yields (0, 0).
    uv[0] = uv[1] = 0.0f;
    if (set >= 0 && set < kMaxUVSets)
        readFloats(m_uvs[set], i, uv, 2);
}

bool TXMeshSource::hasUVs(int set) const
{
    // True only for a set within the declared count whose stream was read.
    return set >= 0 && set < kMaxUVSets && set < uvSetCount && m_uvs[set].getComponentCount() != 0;
}

const TXVertexData* TXMeshSource::getVertexUVData(int set) const
{
    // Returns the stream even when it is empty, for any set below kMaxUVSets; an empty stream has
    // zero components.
    return set >= 0 && set < kMaxUVSets ? &m_uvs[set] : nullptr;
}

} // namespace tarnex
