#pragma once
// The node record of a model file (tags 0x02401001 and 0x02401002, header
// 68 bytes): local id, animation link id, parent id, translation, scale,
// rotation quaternion and a reserved word; then any number of name chunks
// (0x00800401) and bounding-volume records (0x00800802). Mesh, light and
// camera records embed one and are node records themselves.

#include "engine/txmath/TXVector3.h"
#include "engine/txmath/TXVector4.h"
#include "engine/txmodel/TXRecord.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tarnex {

class TXBoundingVolumeSource : public TXRecord {
public:
    static constexpr uint32_t kTag = 0x00800802;
    static constexpr uint16_t kHeaderSize = 42;

    int WhichObject() const override { return kBoundingVolume; }
    // The payload must be exactly the type's parameters (3 floats for type
    // 1, 1 for type 2, 2 for type 3, none otherwise).
    uint32_t _read(TXStream& stream) override;

    uint16_t type = 0;
    TXVector3 center;
    TXVector4 rotation;
    float parameters[3] = {};
    uint32_t parameterCount = 0;
};

class TXBaseObject : public TXRecord {
public:
    static constexpr uint32_t kTagNode = 0x02401001;
    static constexpr uint32_t kTagNodeAlt = 0x02401002;
    static constexpr uint32_t kTagNameChunk = 0x00800401;
    static constexpr uint16_t kHeaderSize = 68;

    ~TXBaseObject() override;
    int WhichObject() const override { return kNode; }
    uint32_t _read(TXStream& stream) override;

    TX3DFile* getFile() const { return m_pFile; }
    void setFile(TX3DFile* file) { m_pFile = file; }
    // The name (null when the record has none).
    const char* getName() const { return m_pName; }
    size_t getBoundingVolumeCount() const { return m_boundingVolumes.size(); }
    const TXBoundingVolumeSource* getBoundingVolume(size_t i) const { return m_boundingVolumes[i]; }

    uint32_t localId = 0;
    uint32_t animationLinkId = 0;
    uint32_t parentId = 0;
    TXVector3 translation;
    TXVector3 scale {1, 1, 1};
    TXVector4 rotation {0, 0, 0, 1};
    uint32_t reserved = 0;

protected:
    // The node's own fields and sub-records, the record's tag kept.
    uint32_t readNode(TXStream& stream);
    // The node record that fills the rest of a light or camera record:
    // false unless it carries `tag` and takes exactly the record's payload.
    bool readEmbeddedNode(TXStream& stream, uint32_t tag, const TXRecordPrefix& record);

    TX3DFile* m_pFile = nullptr;
    char* m_pName = nullptr;
    std::vector<TXBoundingVolumeSource*> m_boundingVolumes;
};

} // namespace tarnex
