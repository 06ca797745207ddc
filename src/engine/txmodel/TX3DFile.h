#pragma once
// A model file read into its records: a 26-byte header ("TX3D", reserved
// u16, version 1, total size, header size 26, two reserved words), then
// typed records up to the total size. The node list keeps node, mesh, light
// and camera records in file order; the file owns every record.

#include "engine/txutility/TXRefObject.h"

#include <cstdint>
#include <vector>

namespace tarnex {

class TXStream;
class TXBaseObject;
class TXMeshSource;
class TXCameraSource;
class TXLightSource;
class TXAnimationSource;
class TXSkinnerSource;
class TXTextureSource;
class TXMaterialSource;

class TX3DFile : public TXRefObject {
public:
    static constexpr uint32_t kHeaderSize = 26;
    static constexpr uint32_t kVersion = 1;

    TX3DFile() = default;
    ~TX3DFile() override;
    TX3DFile(const TX3DFile&) = delete;
    TX3DFile& operator=(const TX3DFile&) = delete;

    // Reads the file at the stream position; on failure the records read so
    // far stay and the caller deletes the file.
    bool load(TXStream& stream);

    TXMaterialSource* findMaterialByLuid(unsigned id) const;
    TXTextureSource* findTextureByLuid(unsigned id) const;

    // The 32-bit tag at the position (0 when none); with `peek` the position
    // is left where it was.
    static unsigned readTag(TXStream& stream, unsigned char peek);
    // Reads count floats; returns the bytes read.
    static int readArray(TXStream& stream, float* out, int count);

    const std::vector<TXBaseObject*>& getNodes() const { return m_nodes; }
    const std::vector<TXMeshSource*>& getMeshes() const { return m_meshes; }
    const std::vector<TXCameraSource*>& getCameras() const { return m_cameras; }
    const std::vector<TXLightSource*>& getLights() const { return m_lights; }
    const std::vector<TXAnimationSource*>& getAnimations() const { return m_animations; }
    const std::vector<TXSkinnerSource*>& getSkinners() const { return m_skinners; }
    const std::vector<TXTextureSource*>& getTextures() const { return m_textures; }
    const std::vector<TXMaterialSource*>& getMaterials() const { return m_materials; }

private:
    bool readRecord(TXStream& stream, uint32_t& consumed);

    std::vector<TXBaseObject*> m_nodes;
    std::vector<TXMeshSource*> m_meshes;
    std::vector<TXCameraSource*> m_cameras;
    std::vector<TXLightSource*> m_lights;
    std::vector<TXAnimationSource*> m_animations;
    std::vector<TXSkinnerSource*> m_skinners;
    std::vector<TXTextureSource*> m_textures;
    std::vector<TXMaterialSource*> m_materials;
};

} // namespace tarnex
