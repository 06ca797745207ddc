#pragma once
// Owns the root of the 3-D scene and the camera controller it is seen
// through, and drives each frame: update the tree, cull against the view,
// sort into an opaque list (far to near) and an alpha list (by render
// order, then far to near), skin the visible deformable meshes and draw.

#include <cstdint>

namespace tarnex {

class TXCamera;
class TXCameraController;
class TXGraphObject;
struct CamTransParams;

class TXSceneGraph {
public:
    static constexpr int kMaxOpaque = 4096;
    static constexpr int kMaxAlpha = 512;
    static constexpr int kMaxSkinned = 512;
    using Comparator = int (*)(const void*, const void*);
    using TransitionFn = void (*)(TXCamera*, const CamTransParams*);

    TXSceneGraph() = default;
    virtual ~TXSceneGraph();
    TXSceneGraph(const TXSceneGraph&) = delete;
    TXSceneGraph& operator=(const TXSceneGraph&) = delete;

    void init();
    // Deletes every node below the root.
    void reset();
    void setCamera(TXCameraController* controller, bool transition, float duration,
        TransitionFn function, void* context);
    void update(float dt);
    // Culls and sorts the tree below `node` (the root when null).
    void doCullingAndSorting(TXGraphObject* node);
    void buildRenderLists(TXGraphObject* node);
    void doSkinning();
    void doRender();

    TXGraphObject* getRoot() const { return m_pRoot; }
    TXCameraController* getCameraController() const { return m_pController; }
    int getOpaqueCount() const { return m_iOpaqueCount; }
    int getAlphaCount() const { return m_iAlphaCount; }
    int getSkinnedCount() const { return m_iSkinnedCount; }
    TXGraphObject* getOpaque(int i) const { return m_apRender[i]; }
    TXGraphObject* getAlpha(int i) const { return m_apRender[kMaxOpaque + i]; }
    TXGraphObject* getSkinned(int i) const { return m_apRender[kMaxOpaque + kMaxAlpha + i]; }

    static int compareOpaque20(const void* a, const void* b);
    static int compareOpaque11(const void* a, const void* b);
    static int compareAlpha(const void* a, const void* b);
    static int compareSkinned(const void* a, const void* b);

private:
    void cullChildren(TXGraphObject* node);
    bool intersectsFrustum(TXGraphObject* node) const;
    void sortRenderList();
    void sortAlphaList();

    TXGraphObject* m_pRoot = nullptr;
    TXCameraController* m_pController = nullptr;
    Comparator m_pfnOpaque = nullptr;
    Comparator m_pfnAlpha = nullptr;
    Comparator m_pfnSkinned = nullptr;
    TXGraphObject* m_apRender[kMaxOpaque + kMaxAlpha + kMaxSkinned] = {};
    int m_iOpaqueCount = 0;
    int m_iAlphaCount = 0;
    int m_iSkinnedCount = 0;
};

} // namespace tarnex
