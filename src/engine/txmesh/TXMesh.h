#pragma once
// The scene node that draws triangles: mesh data shared per model record
// (or its own dynamic copy for deformable meshes), an optional skinner, the
// lights that shine on it, and the material passes of its node.

#include "engine/txscene/TXGraphObject.h"

#include <cstdint>
#include <memory>

namespace tarnex {

class TXLight;
class TXMeshVertexData;
class TXSkinner;

class TXMesh : public TXGraphObject {
public:
    static constexpr int kMaxLights = 8;
    static constexpr uint32_t kFlagSkinningOff = 8;

    TXMesh(TXBaseObject* record, unsigned sceneId);
    ~TXMesh() override;

    // Material and mesh data from the record; bounds from the mesh data.
    void init(TXBaseObject* record);
    void computeBoundingSphere() override;
    // Skinned (with bone spheres, skinning on): the joints' spheres; else
    // the mesh data's box.
    void computeAABB() override;
    void updateDownwardPass(float dt, unsigned mask) override;
    unsigned getSize() override;
    void preRenderPass(unsigned pass) override;
    void renderPass(unsigned pass) override;

    // Writes this frame's vertices: skinned, or the source copied.
    void updateSkin();
    void buildBoneSpheres();
    // Keeps at most eight lights.
    void setLights(TXLight** lights, int count);
    bool isDynamicMesh() const;
    void setupLights();
    // Takes over the skinner (replacing any earlier one).
    void setSkinner(TXSkinner* skinner);
    TXSkinner* getSkinner() const { return m_pSkinner.get(); }
    TXMeshVertexData* getMeshData() const { return m_pMeshData; }
    int getLightCount() const { return static_cast<int>(m_uLightCount); }
    TXLight* getLight(int i) const { return m_apLights[i]; }
    uint32_t getMeshFlags() const { return m_uMeshFlags; }
    void setMeshFlags(uint32_t flags) { m_uMeshFlags = flags; }

    static uint32_t s_uiFlags;
    static char m_szEnvTextureFolder[256];
    static int sm_iSkinnedVertCount;

private:
    bool skinningActive() const;
    void skinVertices(const uint8_t* src, uint8_t* dst);

    TXMeshVertexData* m_pMeshData = nullptr; // one reference held
    std::unique_ptr<TXSkinner> m_pSkinner;
    std::unique_ptr<float[]> m_pBoneRadii;
    TXLight* m_apLights[kMaxLights] = {};
    uint32_t m_uLightCount = 0;
    uint32_t m_uMeshFlags;
};

} // namespace tarnex
