/*
 * Scene node tying reference-counted vertex data to a material, lights and an optional skinner.
 * The constructor marks the node as a renderable mesh, and init then takes material and vertex
 * data from the record. The sphere comes from the vertex data. The box comes from the vertex data
 * unless the mesh has bone radii and active skinning; then it is the union of spheres around the
 * joints' world positions. While skinning is active, each downward pass requests that box again.
 * buildBoneSpheres needs the skinner and the vertex data in place first.
 */
#include "engine/txmesh/TXMesh.h"

#include "engine/txlight/TXLight.h"
#include "engine/txmaterial/TXMaterial.h"
#include "engine/txmesh/TXMeshVertexData.h"
#include "engine/txmesh/TXSkeleton.h"
#include "engine/txmesh/TXSkinner.h"
#include "engine/txscene/TXG3DUtil.h"

#include <algorithm>
#include <cfloat>
#include <cstring>

namespace tarnex {

// Each new mesh copies this into its own m_uMeshFlags at construction; later changes affect only
// meshes built afterwards.
uint32_t TXMesh::s_uiFlags = 0;
// Passed to material creation for every mesh that init builds.
char TXMesh::m_szEnvTextureFolder[256] = {};
int TXMesh::sm_iSkinnedVertCount = 0;

TXMesh::TXMesh(TXBaseObject* record, unsigned sceneId)
    : TXGraphObject(record, sceneId)
    , m_uMeshFlags(s_uiFlags)
{
    setNodeType(kMesh);
    m_uFlags |= kRenderable;
    init(record);
}

TXMesh::~TXMesh()
{
    if (m_pMeshData != nullptr)
        m_pMeshData->release();
}

void TXMesh::init(TXBaseObject* record)
{
    setOwnMaterial(TXG3DUtil::createMaterialFromBaseObject(record, m_szEnvTextureFolder));
    TXMeshVertexData* data = TXG3DUtil::createMeshDataFromBaseObject(record);
    // The new reference is taken before the old one is dropped, which keeps the data alive when
    // both are the same object.
    if (data != nullptr)
        data->addRef();
    if (m_pMeshData != nullptr)
        m_pMeshData->release();
    m_pMeshData = data;
    computeBoundingSphere();
    computeAABB();
    setDirtyFlags(kDirtyTransform | kDirtySkinnedBounds, kDownward);
    setDirtyFlags(kDirtyBounds, kBothWays);
}

unsigned TXMesh::getSize()
{
    unsigned size = sizeof(TXMesh);
    // Example: with a skinner, stride 32 and 1000 vertices add 32000 bytes.
    if (m_pSkinner != nullptr && m_pMeshData != nullptr)
        size += m_pMeshData->getStride() * m_pMeshData->getVertexCount();
    return size;
}

bool TXMesh::isDynamicMesh() const
{
    return m_pMeshData != nullptr && m_pMeshData->getKind() == TXMeshVertexData::kDynamic;
}

bool TXMesh::skinningActive() const
{
    // Bit 8 (kFlagSkinningOff) in the mesh flags turns skinning off even when a valid skinner is
    // present.
    return m_pSkinner != nullptr && m_pSkinner->isValid() && !(m_uMeshFlags & kFlagSkinningOff);
}

void TXMesh::setSkinner(TXSkinner* skinner)
{
    // Deletes any earlier skinner; nullptr removes it.
    m_pSkinner.reset(skinner);
}

void TXMesh::setLights(TXLight** lights, int count)
{
    // Example: a count of 12 keeps 8 and a count of -1 keeps 0. Every slot from the kept count up
    // to kMaxLights is set to nullptr.
    m_uLightCount = static_cast<uint32_t>(std::clamp(count, 0, kMaxLights));
    for (int i = 0; i < kMaxLights; ++i)
        m_apLights[i]
            = i < static_cast<int>(m_uLightCount) && lights != nullptr ? lights[i] : nullptr;
}

void TXMesh::computeBoundingSphere()
{
    if (m_pMeshData != nullptr)
        m_localSphere = m_pMeshData->getBoundingSphere();
    setDirtyFlags(kDirtyBounds, kBothWays);
}

void TXMesh::computeAABB()
{
    if (m_pBoneRadii != nullptr && skinningActive()) {
        // Starts inverted, with the minimum at FLT_MAX and the maximum at -FLT_MAX, so the first
        // joint's box sets both corners.
        TXAABB box(TXVector3 {FLT_MAX, FLT_MAX, FLT_MAX}, TXVector3 {-FLT_MAX, -FLT_MAX, -FLT_MAX});
        const auto& numbers = m_pSkinner->getJointNumbers();
        for (size_t i = 0; i < numbers.size(); ++i) {
            const TXVector3& p = m_pSkinner->getSkeleton()
                                     ->getJoint(static_cast<size_t>(numbers[i]))
                                     .worldPosition;
            // The radii follow the same joint-number order that buildBoneSpheres used to store
            // them.
            const float r = m_pBoneRadii[i];
            box.merge(TXAABB(p - TXVector3 {r, r, r}, p + TXVector3 {r, r, r}));
        }
        m_localBox = box;
        setDirtyFlags(kDirtyBounds, kBothWays);
        return;
    }
    if (m_pMeshData != nullptr)
        m_localBox = m_pMeshData->getBox();
}

void TXMesh::updateDownwardPass(float dt, unsigned mask)
{
    TXGraphObject::updateDownwardPass(dt, mask);
    // Active skinning requests the skinned bounds on every pass, so the box follows the joints
    // each frame.
    if (skinningActive())
        setDirtyFlags(kDirtySkinnedBounds, kDownward);
    if (m_uDirty & mask & kDirtySkinnedBounds)
        computeAABB();
}

void TXMesh::buildBoneSpheres()
{
    // Dropped first: on an early return no radii remain, and computeAABB falls back to the vertex
    // data's box.
    m_pBoneRadii.reset();
    if (m_pSkinner == nullptr || !m_pSkinner->isValid() || m_pMeshData == nullptr)
        return;
    const TXSkinData::SkinNode& node = *m_pSkinner->getSkinNode();
    // Null when the vertex data exposes no source vertices; the array then stays all zeros.
    const uint8_t* src = m_pMeshData->lockSrcData();
    const size_t count = m_pSkinner->getJointNumbers().size();
    // The trailing () zero-initialises the radii.
    m_pBoneRadii.reset(new float[count]());
    for (size_t j = 0; j < count && src != nullptr; ++j) {
        const TXVector3& center
            = m_pSkinner->getSkeleton()
                  ->getJoint(static_cast<size_t>(m_pSkinner->getJointNumbers()[j]))
                  .worldPosition;
        float radius = 0.0f;
        for (const TXSkinData::Influence& inf : node.influences[j]) {
            // Influences that name a vertex past the vertex count are ignored.
            if (inf.vertex >= m_pMeshData->getVertexCount())
                continue;
            TXVector3 p;
            // The first 12 bytes of every vertex are its position, as readVertexData writes them.
            std::memcpy(&p, src + static_cast<size_t>(inf.vertex) * m_pMeshData->getStride(), 12);
            // Example: a joint at (0, 1, 0) with vertices (0, 3, 0) and (1, 1, 0) gets a radius of
            // max(2, 1) = 2.
            radius = std::max(radius, (p - center).length());
        }
        m_pBoneRadii[j] = radius;
    }
    m_pMeshData->unlockSrcData();
}

} // namespace tarnex
