#pragma once
// A node of the scene graph: local and world transforms, a place in a tree
// (a parent owns its children), bounds that enclose the node and its
// enabled descendants, an inherited lighting switch, the materials it is
// drawn with and a render order. Meshes, lights and cameras derive from it.
//
// Changes mark dirty bits; the per-frame update rebuilds transforms along
// dirty subtrees (down pass) and bounds along dirty paths (up pass).

#include "engine/txmath/TXMatrix44.h"
#include "engine/txmath/TXVector3.h"
#include "engine/txmath/TXVector4.h"
#include "engine/txscene/TXBounds.h"
#include "engine/txscene/TXLightingState.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tarnex {

class TXBaseObject;
class TXMaterial;
class TXShaderProgram;

class TXGraphObject {
public:
    enum NodeType : uint32_t { kCamera = 2, kLight = 3, kMesh = 4, kPlain = 6 };
    enum Flags : uint32_t { kRenderable = 1, kEnabled = 2, kTransparent = 4 };
    enum DirtyBits : uint32_t {
        kDirtyTransform = 1,
        kDirtyBounds = 2,
        kDirtyLighting = 16,
        kDirtySkinnedBounds = 32,
        kDirtyMaterials = 64
    };
    enum DirtyMode : uint32_t { kUpward = 1, kDownward = 2, kBothWays = 3 };
    static constexpr unsigned kAllBits = 0xFFFFFFFFu;

    // One entry of the material stack of the node being drawn.
    struct RendererMaterialInfo {
        TXMaterial* material = nullptr;
        int32_t mergeMode = 0;
        // The passes of the stack it covers; last < first covers none.
        int32_t firstPass = 0;
        int32_t lastPass = -1;
    };

    // `record` may be null; with one, ids, name and transform come from it.
    TXGraphObject(TXBaseObject* record, unsigned sceneId);
    virtual ~TXGraphObject();
    TXGraphObject(const TXGraphObject&) = delete;
    TXGraphObject& operator=(const TXGraphObject&) = delete;

    // Deletes the node (with its children); a null node is ignored.
    virtual void destroy();
    virtual void init() { }
    // Stores the parent and marks; the tree links are addChild's business.
    virtual void setParent(TXGraphObject* parent);
    // The topmost ancestor (the node itself without a parent).
    virtual TXGraphObject* getRoot();
    // Moves `child` here (from any old parent), as the last child.
    virtual void addChild(TXGraphObject* child);
    // False when `child` is not a child of this node.
    virtual bool removeChild(TXGraphObject* child);
    virtual void removeAllChildren();
    virtual void update(float dt, unsigned mask);
    virtual void updateDownwardPass(float dt, unsigned mask);
    virtual void updateUpwardPass(float dt, unsigned mask);
    virtual void computeBoundingSphere();
    virtual void setLocalBoundingSphere(const TXBoundingSphere& sphere);
    virtual void computeAABB();
    virtual void setLocalAABB(const TXAABB& box);
    virtual void updateWorldBoundingSphere();
    virtual void updateWorldAABB();
    // Draws once per pass of the material stack.
    virtual void render();
    virtual unsigned getSize();
    virtual void preRender();
    virtual void postRender();
    virtual void preRenderPass(unsigned pass);
    virtual void renderPass(unsigned) { }
    virtual void postRenderPass(unsigned pass);

    void loadTransforms(TXBaseObject* record);
    void setName(const char* name);
    const char* getName() const { return m_pName; }
    static TXGraphObject* findByName(TXGraphObject* node, const char* name);
    void detachFromParent();
    void propagate(unsigned char (*fn)(TXGraphObject*, long, long), long a, long b);

    void setLocalPosition(const TXVector3& p);
    void setLocalPosition(float x, float y, float z) { setLocalPosition(TXVector3 {x, y, z}); }
    void setLocalScale(const TXVector3& s);
    void setLocalScale(float x, float y, float z) { setLocalScale(TXVector3 {x, y, z}); }
    void setLocalRotation(const TXVector4& q);
    void setLocalRotation(const TXMatrix44& m);
    void setLocalRotation(const TXGraphObject* other);
    // `dir` is kept as given; `up` is rebuilt square to it.
    void setLocalDirection(const TXVector3& dir, const TXVector3& up);
    void getLocalRotation(TXVector4& q) const;
    void setDirtyFlags(unsigned bits, unsigned mode);

    void setEnabled(bool on);
    bool isEnabled() const { return (m_uFlags & kEnabled) != 0; }
    void setLightingEnabled(bool on, int priority);
    void setRenderOrder(short order, unsigned char recursive);
    void setRenderOrderFromName();
    // Copies this node's transforms and bounds into target (and plain-node
    // copies of the children below it); target joins this node's parent.
    void clone(TXGraphObject& target);

    // Materials (drawn as a stack: own, modifiers, global modifiers).
    void setOwnMaterial(TXMaterial* material);
    TXMaterial* getOwnMaterial() const { return m_pOwnMaterial; }
    void addModifierMaterial(TXMaterial* material);
    void clearModifierMaterials();
    // Drops the material appended last (nothing when there is none).
    void removeLastModifierMaterial();
    size_t getModifierMaterialCount() const { return m_modifierMaterials.size(); }
    TXMaterial* getModifierMaterial(size_t i) const { return m_modifierMaterials[i]; }
    void pushMaterialsForRendering(unsigned char withOwn);

    uint32_t getNodeType() const { return m_uNodeType; }
    uint32_t getFlags() const { return m_uFlags; }
    void setFlags(uint32_t flags) { m_uFlags = flags; }
    uint32_t getDirtyFlags() const { return m_uDirty; }
    uint32_t getUniqueId() const { return m_uUniqueId; }
    uint32_t getAnimationLinkId() const { return m_uAnimationLinkId; }
    uint32_t getLocalId() const { return m_uLocalId; }
    uint32_t getSceneId() const { return m_uSceneId; }
    int16_t getRenderOrder() const { return m_iRenderOrder; }
    float getSortKey() const { return m_fSortKey; }
    void setSortKey(float key) { m_fSortKey = key; }
    TXGraphObject* getParent() const { return m_pParent; }
    TXGraphObject* getFirstChild() const { return m_pFirstChild; }
    TXGraphObject* getLastChild() const { return m_pLastChild; }
    TXGraphObject* getNextSibling() const { return m_pNext; }
    TXGraphObject* getPreviousSibling() const { return m_pPrevious; }
    const TXMatrix44& getLocalMatrix() const { return m_localMatrix; }
    const TXMatrix44& getWorldMatrix() const { return m_worldMatrix; }
    const TXVector3& getLocalPosition() const { return m_localPosition; }
    const TXVector3& getLocalDirection() const { return m_localDirection; }
    const TXVector3& getLocalUp() const { return m_localUp; }
    const TXVector3& getLocalScale() const { return m_localScale; }
    const TXVector3& getWorldPosition() const { return m_worldPosition; }
    const TXVector3& getWorldDirection() const { return m_worldDirection; }
    const TXVector3& getWorldUp() const { return m_worldUp; }
    const TXVector3& getWorldScale() const { return m_worldScale; }
    const TXBoundingSphere& getLocalBoundingSphere() const { return m_localSphere; }
    const TXBoundingSphere& getWorldBoundingSphere() const { return m_worldSphere; }
    const TXAABB& getLocalAABB() const { return m_localBox; }
    const TXAABB& getWorldAABB() const { return m_worldBox; }
    const TXLightingState* getOwnLightingState() const { return m_pOwnLighting; }
    const TXLightingState* getCombinedLightingState() const { return m_pCombinedLighting; }
    // The combined lighting state of this node or its nearest ancestor with one.
    const TXLightingState* findLightingState() const;
    const TXMaterial* getMaterialKeyMaterial() const { return m_pKeyMaterial; }
    uint32_t getMaterialKeyHash() const { return m_uKeyHash; }
    TXShaderProgram* getLastProgram() const { return m_pLastProgram; }

    static uint32_t sm_uiNextGUID;
    static uint32_t s_nextSceneId;
    static std::vector<RendererMaterialInfo> s_renderingMaterials;
    static uint32_t s_materialStart;
    static uint32_t s_passCount;
    static std::vector<TXMaterial*> s_globalModifierMaterials;

protected:
    // Lets derived nodes set their type.
    void setNodeType(uint32_t type) { m_uNodeType = type; }
    void markTransformChanged();
    void _recursiveClone(TXGraphObject& target);
    void updateLighting();
    void updateMaterialSummary();

    uint32_t m_uNodeType = kPlain;
    TXMatrix44 m_localMatrix;
    TXVector3 m_localPosition;
    TXVector3 m_localDirection {0, 0, 1};
    TXVector3 m_localUp {0, 1, 0};
    TXVector3 m_localScale {1, 1, 1};
    TXMatrix44 m_worldMatrix;
    TXVector3 m_worldPosition;
    TXVector3 m_worldDirection {0, 0, 1};
    TXVector3 m_worldUp {0, 1, 0};
    TXVector3 m_worldScale {1, 1, 1};
    TXBoundingSphere m_localSphere;
    TXBoundingSphere m_worldSphere;
    TXAABB m_localBox;
    TXAABB m_worldBox;
    TXGraphObject* m_pParent = nullptr;
    TXGraphObject* m_pNext = nullptr;
    TXGraphObject* m_pPrevious = nullptr;
    TXGraphObject* m_pFirstChild = nullptr;
    TXGraphObject* m_pLastChild = nullptr;
    TXLightingState* m_pOwnLighting = nullptr;
    TXLightingState* m_pCombinedLighting = nullptr;
    uint32_t m_uDirty = kAllBits;
    uint32_t m_uUniqueId;
    TXMaterial* m_pOwnMaterial = nullptr;
    std::vector<TXMaterial*> m_modifierMaterials;
    const TXMaterial* m_pKeyMaterial = nullptr;
    uint32_t m_uKeyHash = 0;
    uint32_t m_uFlags = kEnabled;
    int16_t m_iRenderOrder = 0;
    float m_fSortKey = 0.0f;
    TXShaderProgram* m_pLastProgram = nullptr;
    uint32_t m_uAnimationLinkId = 0;
    uint32_t m_uLocalId = 0;
    uint32_t m_uSceneId;
    char* m_pName = nullptr;
};

} // namespace tarnex
