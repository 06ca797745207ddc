/*
 * Shows a property building on a board square. addBuildingToScene builds the resting and animated
 * models under `parent` and an optional slot marker one level up. It also sets up an animation
 * controller with a build clip and a destroy clip. playAnimation switches to the animated model
 * and plays a clip; its end callback clears the animating flag and, after a build, starts an
 * effect. showStatic switches back. update advances the animation only while the animated model is
 * shown, and free tears everything down; it runs before each rebuild and in the destructor.
 */
#include "board/scene/Building.h"

#include "board/scene/SceneEffects.h"
#include "board/scene/SceneMaterials.h"
#include "engine/txanim/TXAnimationClip.h"
#include "engine/txanim/TXAnimationController.h"
#include "engine/txmaterial/TXMaterialProperty.h"
#include "engine/txscene/TXG3DUtil.h"
#include "engine/txscene/TXGraphObject.h"

using tarnex::TX3DFile;
using tarnex::TXAnimationController;
using tarnex::TXG3DUtil;
using tarnex::TXGraphObject;
using tarnex::TXMaterial;
using tarnex::TXRendererDefs;

namespace {

// The house marker is widened by 1.15 in x and z; both markers drop 0.28 in local y.
constexpr float kHouseSlotScale = 1.15f;
constexpr float kSlotDrop = 0.28f;

// Names of the building at rest and of the animated building: the classic
// board's house or hotel, then the speed board's four hotel levels. Each
// board's models hold only their own names, so the first found is the one.
const char* const kStaticNames[] = {
    "housebuild", "hotelbuild", "hotelbuild_01", "hotelbuild_02", "hotelbuild_03", "hotelbuild_04"};
const char* const kAnimatedNames[] = {"housebuild_group", "hotelbuild_group", "hotelbuild_group_01",
    "hotelbuild_group_02", "hotelbuild_group_03", "hotelbuild_group_04"};

// Returns the node for the first name in array order that exists under root.
template <size_t N> TXGraphObject* findFirst(TXGraphObject* root, const char* const (&names)[N])
{
    for (const char* name : names)
        if (TXGraphObject* node = TXGraphObject::findByName(root, name))
            return node;
    return nullptr;
}

void setEnabled(TXGraphObject* node, bool on)
{
    if (node != nullptr)
        node->setEnabled(on);
}

} // namespace

Building::~Building()
{
    free();
}

void Building::addBuildingToScene(TXGraphObject* parent, TX3DFile* slotModel, TX3DFile* staticModel,
    TX3DFile* buildModel, TX3DFile* destroyModel)
{
    // free() first drops any earlier graph and controller, so a building can be added again.
    free();
    m_pRoot = new TXGraphObject(nullptr, 0);
    m_pSlotRoot = new TXGraphObject(nullptr, 0);
    if (slotModel != nullptr)
        TXG3DUtil::buildFromScene(m_pSlotRoot, slotModel);
    TXG3DUtil::buildFromScene(m_pRoot, staticModel);
    TXG3DUtil::buildFromScene(m_pRoot, buildModel);
    if (parent != nullptr) {
        parent->addChild(m_pRoot);
        // The slot marker goes under the parent's parent when there is one, not beside the
        // building. Without a parent, neither root is attached.
        TXGraphObject* markerParent = parent->getParent() != nullptr ? parent->getParent() : parent;
        markerParent->addChild(m_pSlotRoot);
    }
    if (slotModel != nullptr)
        placeSlotMarker();
    findModelNodes();
    // Both models start hidden until showStatic or playAnimation picks one.
    setEnabled(m_pStatic, false);
    setEnabled(m_pAnimatedGroup, false);

    auto* collection = new tarnex::TXAnimationCollection;
    // The build model and then the destroy model each become one clip of the collection.
    for (TX3DFile* file : {buildModel, destroyModel}) {
        auto* clip = new tarnex::TXAnimationClip;
        clip->init(file);
        collection->addAnimation(clip, 0);
    }
    collection->finalize();
    m_pAnimController = new TXAnimationController(collection, 1);
    TXG3DUtil::populateAnimationControllerFromScene(m_pAnimController, m_pAnimatedGroup);
    // A zero-time update poses the animated group before it is first shown.
    m_pAnimController->update(0.0f);
}

void Building::placeSlotMarker()
{
    TXGraphObject* house = TXGraphObject::findByName(m_pSlotRoot, "HouseSlotModel");
    TXGraphObject* hotel = TXGraphObject::findByName(m_pSlotRoot, "HotelSlotGroup");
    // The marker that does not match the building type is disabled; the matching one is then
    // styled below.
    m_pSlot = isHotel() ? hotel : house;
    setEnabled(isHotel() ? house : hotel, false);
    if (m_pSlot == nullptr)
        return;
    // An overlay blended by source alpha, depth-tested less-or-equal, writing no depth, and drawn
    // with render order 1.
    TXMaterial* marker = SceneMaterials::makeOverlay({
        new tarnex::TXAlphaBlendProperty(
            TXRendererDefs::kBlendSrcAlpha, TXRendererDefs::kBlendOneMinusSrcAlpha),
        new tarnex::TXDepthTestProperty(1, TXRendererDefs::kLessEqual),
        new tarnex::TXDepthWriteProperty(0),
    });
    m_pSlot->addModifierMaterial(marker);
    m_pSlot->setRenderOrder(1, false);
    m_pSlot->setEnabled(true);
    const float s = isHotel() ? 1.0f : kHouseSlotScale;
    m_pSlot->setLocalScale(s, 1.0f, s);
    tarnex::TXVector3 p = m_pSlot->getLocalPosition();
    p.y -= kSlotDrop;
    m_pSlot->setLocalPosition(p);
}

void Building::findModelNodes()
{
    m_pStatic = findFirst(m_pRoot, kStaticNames);
    m_pAnimatedGroup = findFirst(m_pRoot, kAnimatedNames);
}

void Building::showStatic()
{
    setEnabled(m_pStatic, true);
    setEnabled(m_pAnimatedGroup, false);
    m_bAnimating = 0;
}

void Building::showSlot(bool show)
{
    if (m_pSlot != nullptr && m_pSlot->isEnabled() != show)
        m_pSlot->setEnabled(show);
}

void Building::playAnimation(unsigned clip)
{
    if (m_pAnimController == nullptr)
        return;
    setEnabled(m_pStatic, false);
    setEnabled(m_pAnimatedGroup, true);
    TXAnimationController::AnimationSetupData setup;
    m_pAnimController->populateAnimationSetupData(clip, &setup);
    // Zero blend time and kFadeOutOthers start the clip at once in place of whatever was playing.
    setup.blendTime = 0.0f;
    setup.endCallback = &Building::animCompleteCallback;
    const unsigned long arguments[2] = {reinterpret_cast<unsigned long>(this), clip};
    setup.endArguments = arguments;
    m_pAnimController->pushAnimation(clip, &setup, 0, TXAnimationController::kFadeOutOthers);
    // A zero-time update applies the clip's first frame in the same call.
    m_pAnimController->update(0.0f);
    if (clip == kClipBuild)
        startEffect(kBuildEffectId);
    else if (clip == kClipDestroy)
        startEffect(kDestroyEffectId);
    m_bAnimating = 1;
}

void Building::animCompleteCallback(unsigned, unsigned long building, unsigned long clip)
{
    // The callback gets the Building back from the first end argument and the clip from the
    // second. Only a finished build starts an effect; a destroy only clears the flag.
    auto* self = reinterpret_cast<Building*>(building);
    self->m_bAnimating = 0;
    if (clip == kClipBuild)
        self->startEffect(kBuiltEffectId);
}

// The node at rest is hidden while the building animates, and the scene does
// not update hidden nodes: its place comes from its (shown) parent.
void Building::startEffect(unsigned id) const
{
    // With no resting node or no parent there is no position, so no effect starts.
    if (m_pStatic == nullptr || m_pStatic->getParent() == nullptr)
        return;
    SceneEffects::startAt(
        id, m_pStatic->getParent()->getWorldMatrix().transformPoint(m_pStatic->getLocalPosition()));
}

void Building::update(float dt)
{
    // The animation does not advance while the resting model is shown.
    if (m_pAnimController != nullptr && m_pAnimatedGroup != nullptr
        && m_pAnimatedGroup->isEnabled())
        m_pAnimController->update(dt);
}

void Building::free()
{
    delete m_pAnimController;
    delete m_pSlotRoot;
    delete m_pRoot;
    m_pAnimController = nullptr;
    // Pointers into the deleted graphs are nulled along with the roots, so later calls find null
    // and do nothing.
    m_pSlotRoot = m_pRoot = m_pStatic = m_pAnimatedGroup = m_pSlot = nullptr;
    m_bAnimating = 0;
}
