// Mesh data of mesh records and skins of mesh nodes.
#include "engine/txscene/TXG3DUtil.h"

#include "engine/txfile/TXResourceManager.h"
#include "engine/txmesh/TXMesh.h"
#include "engine/txmesh/TXMeshVertexData.h"
#include "engine/txmesh/TXSkinData.h"
#include "engine/txmesh/TXSkinner.h"
#include "engine/txmodel/TXMeshSource.h"

#include <cstdio>

namespace tarnex {

TXMeshVertexData* TXG3DUtil::createMeshDataFromBaseObject(const TXBaseObject* record)
{
    if (record == nullptr || record->getTag() != TXMeshSource::kTag)
        return nullptr;
    const auto* mesh = static_cast<const TXMeshSource*>(record);
    char key[48];
    std::snprintf(key, sizeof key, "%lx %x",
        static_cast<unsigned long>(reinterpret_cast<uintptr_t>(record->getFile())),
        record->localId);
    TXResourceManager::instantiate();
    TXResourceManager* cache = TXResourceManager::getInstance();
    auto* data = static_cast<TXMeshVertexData*>(cache->resCacheGet(kResCacheMeshData, key));
    if (data == nullptr) {
        if (mesh->checkFlag(TXMeshSource::kFlagDeformable)) {
            auto* cpu = new TXCPUMeshData(mesh);
            data = cpu;
            // Data that fails validation is deleted and never cached, so a later call builds it
            // again.
            if (cpu != nullptr && !cpu->isValid()) {
                delete cpu;
                return nullptr;
            }
        } else {
            auto* shared = new TXStaticMeshData(mesh);
            data = shared;
            if (shared != nullptr && !shared->isValid()) {
                delete shared;
                return nullptr;
            }
        }
        if (data == nullptr)
            return nullptr;
        cache->resCacheAdd(kResCacheMeshData, key, data);
    }
    // The cache holds the shared CPU vertices. Every call for a deformable mesh wraps them in a
    // new TXDynamicMeshData, while static data is returned as the cached object itself.
    if (data->getKind() == TXMeshVertexData::kCPU)
        return new TXDynamicMeshData(data);
    return data;
}

void TXG3DUtil::skinMeshes(TXGraphObject* node, TXSkinData* data, TXSkeleton* skeleton)
{
    if (node == nullptr || data == nullptr)
        return;
    if (node->getNodeType() == TXGraphObject::kMesh) {
        auto* mesh = static_cast<TXMesh*>(node);
        const uint32_t id = node->getAnimationLinkId();
        // Only meshes whose link id is found in the skin data get a skinner.
        if (data->findNode(id) != nullptr) {
            auto* skinner = new TXSkinner(id, data, skeleton);
            // A skin whose joints the skeleton lacks leaves the mesh unskinned.
            if (skinner != nullptr && skinner->isValid()) {
                mesh->setSkinner(skinner);
                // The bone spheres and the box are rebuilt once the skinner is attached.
                mesh->buildBoneSpheres();
                mesh->computeAABB();
            } else {
                delete skinner;
            }
        }
    }
    // Recursion goes into the children of every node, mesh or not, so meshes deep inside group
    // nodes are reached too.
    for (TXGraphObject* c = node->getFirstChild(); c != nullptr; c = c->getNextSibling())
        skinMeshes(c, data, skeleton);
}

} // namespace tarnex
