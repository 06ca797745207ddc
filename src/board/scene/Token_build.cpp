// Building a token from its definition: the asset set's folder as the file
// search location, the skeleton and the two skinned figures, the shadow,
// the clips with their event tracks, the materials and the highlight ring.
#include "board/scene/SceneMaterials.h"
#include "board/scene/Token.h"
#include "board/scene/VantryAnimationEvents.h"
#include "core/trace/TracePoint.h"
#include "engine/tx2d/TXG2DUtil.h"
#include "engine/txanim/TXAnimationClip.h"
#include "engine/txanim/TXAnimationController.h"
#include "engine/txfile/TXFileManager.h"
#include "engine/txmaterial/TXMaterialProperty.h"
#include "engine/txmesh/TXMesh.h"
#include "engine/txmesh/TXSkeleton.h"
#include "engine/txmesh/TXSkinData.h"
#include "engine/txmodel/TX3DFile.h"
#include "engine/txscene/TXG3DUtil.h"
#include "engine/txscene/TXGraphObject.h"
#include "engine/txtexture/TXTexture.h"
#include "shell/catalogue/ResourceData.h"
#include "shell/catalogue/ResourceManager.h"

#include <cstdio>
#include <cstring>

using tarnex::TXG3DUtil;
using tarnex::TXGraphObject;
using tarnex::TXMaterial;
using tarnex::TXRendererDefs;

namespace {

// Longer paths are cut short by snprintf.
constexpr int kPathSize = 512;

// A model of the token's set; "%s/<folder>/%s" with an empty first part.
tarnex::TX3DFile* loadSetModel(const char* folder, const std::string& name)
{
    char path[kPathSize];
    // The empty first part gives "/models/" plus the name, resolved through the file manager's
    // search locations.
    std::snprintf(path, sizeof path, "%s/%s/%s", "", folder, name.c_str());
    return TXG3DUtil::loadModel(path);
}

void setTextureFolder(const char* folder)
{
    // The texture folder is a static shared by every mesh, so it is set before each model load.
    std::snprintf(tarnex::TXMesh::m_szEnvTextureFolder, sizeof tarnex::TXMesh::m_szEnvTextureFolder,
        "%s/%s/", "", folder);
}

tarnex::TXColor colour(const float c[4])
{
    // Copies red, green, blue and alpha in that order.
    return {c[0], c[1], c[2], c[3]};
}

} // namespace

// Replaces all custom search locations with the set's folder so later relative loads find the
// set's files. On failure the set, possibly null, is returned and the locations stay as they were.
const Qorv::VantryDavivov::ResourceData* Token::useAssetSet()
{
    auto* catalogue = Qorv::VantryDavivov::ResourceManager::Get();
    const Qorv::VantryDavivov::ResourceData* set
        = catalogue != nullptr ? catalogue->GetAssetDataSet(m_iCategory, m_Name) : nullptr;
    tarnex::TXFileManager* files = tarnex::TXFileManager::getInstance();
    if (set == nullptr || files == nullptr) {
        QORV_TRACE_ERROR(
            "Board", "token %s: no asset set of category %d", m_Name.c_str(), m_iCategory);
        return set;
    }
    files->clearCustomSearchLocations();
    files->addSearchLocation(tarnex::TXFileManager::kLocationCustom, set->GetFolder().c_str());
    return set;
}

void Token::buildSkeleton()
{
    // Built first: buildModels skins onto this skeleton and buildAnimations drives it.
    m_pSkeleton = new tarnex::TXSkeleton(loadSetModel("models", m_Definition.skeleton));
    m_pSkeleton->update();
}

void Token::buildModels()
{
    for (const TokenModelEntry& entry : m_Definition.models) {
        setTextureFolder("textures");
        tarnex::TX3DFile* file = loadSetModel("models", entry.file);
        if (file == nullptr) {
            QORV_TRACE_ERROR("Board", "token %s: no model %s", m_Name.c_str(), entry.file.c_str());
            continue;
        }
        ModelSlot& slot = m_aModels[entry.model];
        // A second entry for the same figure destroys the first root before replacing it.
        if (slot.root != nullptr)
            slot.root->destroy(); // a second entry for the same figure wins
        slot.root = new TXGraphObject(nullptr, 0);
        TXG3DUtil::buildFromScene(slot.root, file);
        m_pRoot->addChild(slot.root);
        // Updated with all bits so transforms are current before skinning.
        slot.root->update(0.0f, TXGraphObject::kAllBits);
        auto* skins = new tarnex::TXSkinData(file);
        skins->addRef();
        TXG3DUtil::skinMeshes(slot.root, skins, m_pSkeleton);
        // The local reference is dropped once skinning is done.
        skins->release();
        slot.scale = entry.scale;
        slot.root->setLocalScale(entry.scale, entry.scale, entry.scale);
    }
}

void Token::buildShadow()
{
    m_pShadow = new TXGraphObject(nullptr, 0);
    m_pShadow->setName("token_shadow_group");
    m_pRoot->addChild(m_pShadow);
    // The shadow group exists even if its model fails to load.
    if (tarnex::TX3DFile* file = TXG3DUtil::loadModel("token_shadow"))
        TXG3DUtil::buildFromScene(m_pShadow, file);
    auto* pass = new TXMaterial::Pass;
    tarnex::TXTexture* texture
        = tarnex::TXG2DUtil::loadTexture("token_shadow", tarnex::TXG2DUtil::m_defaultTextureState);
    // Without the texture the pass keeps only its depth and blend properties.
    if (texture != nullptr)
        pass->addProperty(new tarnex::TXTextureProperty(texture, 0));
    pass->addProperty(new tarnex::TXDepthWriteProperty(0));
    pass->addProperty(new tarnex::TXAlphaBlendProperty(
        TXRendererDefs::kBlendSrcAlpha, TXRendererDefs::kBlendOneMinusSrcAlpha));
    m_pShadowMaterial = new TXMaterial(TXMaterial::kApplyToAll);
    m_pShadowMaterial->addPass(pass);
    // The token holds its own reference to the shadow material.
    m_pShadowMaterial->addRef();
    SceneMaterials::attachToMeshes(m_pShadow, m_pShadowMaterial);
}

void Token::buildAnimations()
{
    m_pAnimCollection = new tarnex::TXAnimationCollection;
    // Clip indices count only loaded files, matching the collection's order: if the second entry
    // is missing, the third gets clip 1.
    int clips = 0;
    for (const TokenAnimationEntry& entry : m_Definition.animations) {
        tarnex::TX3DFile* file = loadSetModel("animations", entry.file);
        if (file == nullptr) {
            QORV_TRACE_ERROR("Board", "token %s: no clip %s", m_Name.c_str(), entry.file.c_str());
            continue;
        }
        auto* clip = new tarnex::TXAnimationClip;
        clip->init(file);
        AnimationSlot& slot = m_aSlots[entry.slot];
        slot.clip = clips++;
        slot.framesPerSecond = entry.framesPerSecond;
        slot.layer = entry.layer;
        slot.effects = entry.effects;
        // The definition's layer value is the clip's default loop count.
        m_pAnimCollection->addAnimation(clip, entry.layer);
        // A slot listed twice keeps only its last event track.
        delete slot.events;
        slot.events = new VantryAnimationEvents;
        // Duration in seconds: 60 frames at 30 fps is 2.0.
        const float duration = static_cast<float>(clip->getFrameCount()) / entry.framesPerSecond;
        // A track that fails to initialise is dropped, and processAnimation then fires no events
        // for the slot.
        if (!slot.events->init("/events/%s", entry.file.c_str(), duration)) {
            delete slot.events;
            slot.events = nullptr;
        }
        // The movement window is only looked for when the walk follows its animation.
        if (entry.slot == kAnimWalk && (m_uFlags & kWalkFollowsAnimation))
            findMovementWindow(slot);
    }
    m_pAnimCollection->finalize();
    // The controller gets at least one entry even when no clip loaded.
    m_pAnimController = new tarnex::TXAnimationController(m_pAnimCollection, clips > 0 ? clips : 1);
    TXG3DUtil::populateAnimationControllerFromSkeleton(m_pAnimController, m_pSkeleton);
    // Evaluates the first pose once the controller is bound to the skeleton's bones.
    m_pAnimController->update(0.0f);
    m_pSkeleton->update();
}

// The part of the walk clip in which the figure moves forward: from its
// first start event to the end event after it.
void Token::findMovementWindow(const AnimationSlot& walk)
{
    if (walk.events == nullptr)
        return;
    const VantryAnimationEvents& track = *walk.events;
    // Only the first start event counts: start 0.2 then end 0.7 gives the window 0.2 to 0.7.
    for (int i = 0; i < track.getEventCount(); ++i) {
        if (track.getEventId(i) != kEventWindowStart)
            continue;
        for (int j = i + 1; j < track.getEventCount(); ++j) {
            if (track.getEventId(j) == kEventWindowEnd) {
                m_fWindowStart = track.getEventTime(i);
                m_fWindowEnd = track.getEventTime(j);
                m_fMovementProgress = 0.0f;
                m_uFlags |= kMovementWindowFound;
                return;
            }
        }
        // A start with no end after it leaves no window and the flag unset.
        return;
    }
}

// The figures keep the model's own materials; wrapped round every pass are
// back-face culling and the token's colour changes (a factor on the base
// colour and on the specular colour, white until the board sets them).
void Token::buildMaterials()
{
    m_pCullingMaterial = SceneMaterials::makeOverlay(
        {new tarnex::TXPolygonCullingProperty(TXRendererDefs::kCullBack)});
    m_pCullingMaterial->addRef();
    m_pBaseColour = new tarnex::TXBaseColorProperty(
        tarnex::TXColor::white(), tarnex::TXColor::kMultiply, tarnex::TXColor::kAll);
    m_pSpecularColour = new tarnex::TXSpecularColorProperty(
        tarnex::TXColor::white(), tarnex::TXColor::kMultiply, tarnex::TXColor::kAll);
    m_pShadingMaterial = SceneMaterials::makeOverlay({m_pBaseColour, m_pSpecularColour});
    m_pShadingMaterial->addRef();
    // Both overlays go on each figure; the figures start disabled until one is shown.
    for (ModelSlot& model : m_aModels) {
        SceneMaterials::attachToMeshes(model.root, m_pCullingMaterial);
        SceneMaterials::attachToMeshes(model.root, m_pShadingMaterial);
        if (model.root != nullptr)
            model.root->setEnabled(false);
    }
}

void Token::buildHighlight()
{
    m_pHighlight = new TXGraphObject(nullptr, 0);
    m_pHighlight->setName("token_hili_group");
    m_pRoot->addChild(m_pHighlight);
    tarnex::TX3DFile* file = TXG3DUtil::loadModel("token_hili");
    if (file != nullptr)
        TXG3DUtil::buildFromScene(m_pHighlight, file);
    // The ring may lack this node, and then the colour material is not attached.
    m_pHighlightTarget = TXGraphObject::findByName(m_pHighlight, "tokenhili");
    m_pHiliColour = new tarnex::TXBaseColorProperty(
        colour(m_afHiliColor), tarnex::TXColor::kReplace, tarnex::TXColor::kAll);
    m_pHiliMaterial = SceneMaterials::makeOverlay(
        {new tarnex::TXAlphaBlendProperty(
             TXRendererDefs::kBlendSrcAlpha, TXRendererDefs::kBlendOneMinusSrcAlpha),
            m_pHiliColour});
    m_pHiliMaterial->addRef();
    if (m_pHighlightTarget != nullptr)
        m_pHighlightTarget->addModifierMaterial(m_pHiliMaterial);

    m_pHiliCollection = new tarnex::TXAnimationCollection;
    auto* pulse = new tarnex::TXAnimationClip;
    // The pulse clip comes from the same file as the ring model.
    pulse->init(file);
    m_pHiliCollection->addAnimation(pulse, -1); // the ring of the current seat pulses on
    m_pHiliCollection->finalize();
    m_pHiliController = new tarnex::TXAnimationController(m_pHiliCollection, 1);
    // The controller is bound to the ring's own nodes rather than a skeleton.
    TXG3DUtil::populateAnimationControllerFromScene(m_pHiliController, m_pHighlight);
    m_pHiliController->update(0.0f);
}
