/*
 * Runs a scene's frame on top of a tree of graph objects. init builds a fresh root with lighting
 * on at priority 1 and picks the opaque comparator by renderer capability, and update refreshes
 * the whole tree. buildRenderLists then culls and sorts into one fixed array split into three
 * regions: opaque [0, 4096), alpha [4096, 4608) and skinned [4608, 5120). doSkinning and doRender
 * read those lists, so they belong after culling in the same frame, and culling needs the world
 * boxes that the update produced.
 */
#include "engine/txscene/TXSceneGraph.h"

#include "engine/txbuffer/TXBufferObject.h"
#include "engine/txcamera/TXCameraController.h"
#include "engine/txmaterial/TXMaterial.h"
#include "engine/txmesh/TXMesh.h"
#include "engine/txmesh/TXMeshVertexData.h"
#include "engine/txrender/TXRenderer.h"
#include "engine/txscene/TXGraphObject.h"

#include <cmath>
#include <cstdlib>

namespace tarnex {

TXSceneGraph::~TXSceneGraph()
{
    delete m_pRoot;
}

void TXSceneGraph::init()
{
    // init may run again: the old root is deleted first, and the new root is updated at once so
    // its matrices and bounds hold before children arrive.
    delete m_pRoot;
    m_pRoot = new TXGraphObject(nullptr, 0);
    m_pRoot->setLightingEnabled(true, 1);
    m_pRoot->update(0.0f, TXGraphObject::kAllBits);
    m_iOpaqueCount = m_iAlphaCount = m_iSkinnedCount = 0;
    const TXRenderer* r = TXRenderer::s_pInstance;
    // Chosen once, from the renderer present at init time.
    m_pfnOpaque = r != nullptr && r->hasProgrammableShaders() ? &compareOpaque20 : &compareOpaque11;
    m_pfnAlpha = &compareAlpha;
    m_pfnSkinned = &compareSkinned;
}

void TXSceneGraph::reset()
{
    if (m_pRoot != nullptr) {
        while (TXGraphObject* child = m_pRoot->getFirstChild()) {
            // Unlinking before destroy keeps the root's child list off the freed node; the loop
            // ends when the root has no child.
            m_pRoot->removeChild(child);
            child->destroy();
        }
    }
    if (TXRenderer::s_pInstance != nullptr)
        TXRenderer::s_pInstance->purgeCustomPrograms();
}

void TXSceneGraph::setCamera(TXCameraController* controller, bool transition, float duration,
    TransitionFn function, void* context)
{
    if (controller == nullptr)
        return;
    // A transition needs an earlier, different controller; setting the current one again only
    // switches and adjusts the field of view.
    if (transition && m_pController != nullptr && controller != m_pController) {
        if (controller->getCamera() != nullptr && m_pController->getCamera() != nullptr)
            controller->getCamera()->setPortraitDevice(
                m_pController->getCamera()->isPortraitDevice());
        controller->setTransitionFrom(m_pController);
        controller->setTransitionTo(controller);
        controller->transition(duration, function, context, false);
    }
    m_pController = controller;
    if (controller->getCamera() != nullptr)
        controller->getCamera()->adjustFOV();
}

void TXSceneGraph::update(float dt)
{
    if (m_pRoot != nullptr)
        m_pRoot->update(dt, TXGraphObject::kAllBits);
}

void TXSceneGraph::doCullingAndSorting(TXGraphObject* node)
{
    if (m_pController != nullptr && m_pController->getRenderCamera() != nullptr)
        buildRenderLists(node);
}

void TXSceneGraph::buildRenderLists(TXGraphObject* node)
{
    // Counts reset before the null check, so a missing tree yields empty lists rather than last
    // frame's.
    m_iOpaqueCount = m_iAlphaCount = m_iSkinnedCount = 0;
    TXGraphObject* start = node != nullptr ? node : m_pRoot;
    if (start == nullptr)
        return;
    // The start node itself is never listed, only its descendants.
    cullChildren(start);
    sortRenderList();
    sortAlphaList();
    if (m_iSkinnedCount >= 2)
        std::qsort(m_apRender + kMaxOpaque + kMaxAlpha, static_cast<size_t>(m_iSkinnedCount),
            sizeof(TXGraphObject*), m_pfnSkinned);
}

void TXSceneGraph::cullChildren(TXGraphObject* node)
{
    for (TXGraphObject* c = node->getFirstChild(); c != nullptr; c = c->getNextSibling()) {
        // Skipping here also skips the whole subtree, which fits because a node's world box takes
        // in its enabled descendants.
        if (!c->isEnabled() || !intersectsFrustum(c))
            continue;
        if (c->getFlags() & TXGraphObject::kRenderable) {
            // Lists that are full leave further nodes undrawn this frame.
            if (c->getFlags() & TXGraphObject::kTransparent) {
                if (m_iAlphaCount < kMaxAlpha)
                    m_apRender[kMaxOpaque + m_iAlphaCount++] = c;
            } else if (m_iOpaqueCount < kMaxOpaque) {
                m_apRender[m_iOpaqueCount++] = c;
            }
            // A dynamic mesh also enters the skinned list, even when its opaque or alpha list is
            // full.
            if (c->getNodeType() == TXGraphObject::kMesh && static_cast<TXMesh*>(c)->isDynamicMesh()
                && m_iSkinnedCount < kMaxSkinned)
                m_apRender[kMaxOpaque + kMaxAlpha + m_iSkinnedCount++] = c;
        }
        cullChildren(c);
    }
}

bool TXSceneGraph::intersectsFrustum(TXGraphObject* node) const
{
    const TXCamera* camera = m_pController->getRenderCamera();
    const TXAABB& box = node->getWorldAABB();
    for (int i = 0; i < 6; ++i) {
        const TXPlane& plane = camera->getFrustumPlane(i);
        const TXVector3& n = plane.normal;
        const float distance = plane.d + n.dot(box.center);
        const float reach = std::fabs(n.x) * box.halfExtents.x + std::fabs(n.y) * box.halfExtents.y
            + std::fabs(n.z) * box.halfExtents.z;
        // distance is the box center's signed distance from the plane and reach the box's extent
        // along the normal, so a box wholly on the positive side is outside. Example: normal
        // (0,0,1), d -10, center (0,0,15), half extents 1: 5 > 1, culled.
        if (distance > reach)
            return false;
    }
    return true;
}

namespace {
float keyOf(const TXGraphObject* node, const TXVector3& eye, float sign)
{
    const TXAABB& box = node->getWorldAABB();
    float key = 0.0f;
    for (int i = 0; i < 3; ++i) {
        const float d = std::fabs(box.center[i] - eye[i]) + sign * box.halfExtents[i];
        // sign +1 measures to the box's far side on each axis, -1 to its near side. Example:
        // center (10,0,0), half extents 2, eye at origin: +1 gives 144+4+4 = 152, -1 gives 64+4+4
        // = 72.
        key += d * d;
    }
    return key;
}
} // namespace

void TXSceneGraph::sortRenderList()
{
    if (m_iOpaqueCount < 2)
        return;
    const TXVector3 eye = m_pController->getRenderCamera()->getWorldPosition();
    for (int i = 0; i < m_iOpaqueCount; ++i)
        m_apRender[i]->setSortKey(keyOf(m_apRender[i], eye, 1.0f));
    std::qsort(
        m_apRender, static_cast<size_t>(m_iOpaqueCount), sizeof(TXGraphObject*), m_pfnOpaque);
}

void TXSceneGraph::sortAlphaList()
{
    if (m_iAlphaCount < 2)
        return;
    const TXVector3 eye = m_pController->getRenderCamera()->getWorldPosition();
    TXGraphObject** list = m_apRender + kMaxOpaque;
    for (int i = 0; i < m_iAlphaCount; ++i)
        list[i]->setSortKey(keyOf(list[i], eye, -1.0f));
    std::qsort(list, static_cast<size_t>(m_iAlphaCount), sizeof(TXGraphObject*), m_pfnAlpha);
}

void TXSceneGraph::doSkinning()
{
    if (m_pController == nullptr)
        return;
    TXMesh::sm_iSkinnedVertCount = 0;
    TXBufferObject* locked = nullptr;
    for (int i = 0; i < m_iSkinnedCount; ++i) {
        auto* mesh = static_cast<TXMesh*>(getSkinned(i));
        const TXBufferObjectSegment* segment = mesh->getMeshData()->getVertexSegment();
        TXBufferObject* buffer = segment != nullptr ? segment->getBufferObject() : nullptr;
        // The lock changes only when the buffer changes, so consecutive meshes on one buffer share
        // a lock; a mesh without a segment unlocks the previous buffer.
        if (buffer != locked) {
            if (locked != nullptr)
                locked->unlock();
            locked = buffer;
            if (locked != nullptr)
                locked->lock(true);
        }
        mesh->updateSkin();
    }
    if (locked != nullptr)
        locked->unlock();
}

void TXSceneGraph::doRender()
{
    TXRenderer* r = TXRenderer::s_pInstance;
    if (m_pController == nullptr || r == nullptr || m_pController->getRenderCamera() == nullptr)
        return;
    // Both matrices are pushed so the camera made active here is undone afterwards; they are
    // popped in reverse order.
    r->setMatrixMode(TXRendererDefs::kProjection);
    r->pushMatrix();
    r->setMatrixMode(TXRendererDefs::kModel);
    r->pushMatrix();
    m_pController->getRenderCamera()->makeActive();
    // Skinned meshes draw through the opaque or alpha lists; opaque goes first, then alpha.
    for (int i = 0; i < m_iOpaqueCount; ++i)
        m_apRender[i]->render();
    for (int i = 0; i < m_iAlphaCount; ++i)
        getAlpha(i)->render();
    r->setMatrixMode(TXRendererDefs::kModel);
    r->popMatrix();
    r->setMatrixMode(TXRendererDefs::kProjection);
    r->popMatrix();
}

} // namespace tarnex
