/*
 * Builds the jail bars from a resource set and plays their clips. init loads the node tree from
 * the set's first model, puts it under a new positioned root, gives it an environment-lit
 * material, and builds an animation controller holding one clip per model. setState and _setState
 * push the state's clip with animCompleteCallback as its end callback. When a clip ends, the
 * callback hides the bars after a destroy and returns the state to idle. init must come before the
 * other calls, and update must run every frame to advance the controller and then the nodes.
 */
#include "board/scene/JailBars.h"

#include "board/BoardManager.h"
#include "board/scene/BasePrograms.h"
#include "board/scene/BoardSceneUtil.h"
#include "engine/tx2d/TXG2DUtil.h"
#include "engine/txanim/TXAnimationClip.h"
#include "engine/txanim/TXAnimationController.h"
#include "engine/txscene/TXG3DUtil.h"
#include "engine/txscene/TXGraphObject.h"
#include "shell/catalogue/ResourceData.h"

using tarnex::TXAnimationController;
using tarnex::TXG3DUtil;
using tarnex::TXGraphObject;

namespace {

// The set's models of the three clips, in clip order.
const char* const kClipModels[] = {"JailModel", "JailBuildModel", "JailDestroyModel"};

tarnex::TX3DFile* loadSetModel(const Qorv::VantryDavivov::ResourceData& set, const char* key)
{
    return TXG3DUtil::loadModel(set.GetData(key).c_str());
}

// Dark iron lit by the environment: the set's colour texture and the
// board's cube maps through the game's program; none without the program.
void dressBars(
    TXGraphObject* bars, const BoardManager* board, const Qorv::VantryDavivov::ResourceData& set)
{
    // Without the game's program no material is built, so the bars keep the model's own look.
    tarnex::TXShaderProgram* program = BasePrograms::get(BasePrograms::kGlobalIllumTexSm);
    if (bars == nullptr || program == nullptr)
        return;
    const std::string colourName = set.GetData("JailColorTexture");
    // An empty texture name leaves texture unit 0 empty; the cube maps 0 and 2 go on units 1 and
    // 2, and are empty without a board.
    tarnex::TXTexture* colour = colourName.empty()
        ? nullptr
        : tarnex::TXG2DUtil::loadTexture(
            colourName.c_str(), tarnex::TXG2DUtil::m_defaultTextureState);
    tarnex::TXMaterial* material = BoardScene::makeMaterial(tarnex::TXMaterial::kApplyToAll,
        {{new tarnex::TXCustomProgramProperty(program, nullptr),
            new tarnex::TXTextureProperty(colour, 0),
            new tarnex::TXTextureProperty(board != nullptr ? board->getCubeMap(0) : nullptr, 1),
            new tarnex::TXTextureProperty(board != nullptr ? board->getCubeMap(2) : nullptr, 2)}});
    BoardScene::pushOverMeshes(bars, material);
    material->release();
}

} // namespace

// The bars' nodes belong to the scene tree they were added to; only the
// animation is the bars' own.
JailBars::~JailBars()
{
    delete m_pAnimController;
}

bool JailBars::init(BoardManager* board, TXGraphObject* parent,
    const Qorv::VantryDavivov::ResourceData* set, tarnex::TXVector3& position)
{
    if (set == nullptr || parent == nullptr)
        return false;
    m_pBoard = board;
    // The bars sit under their own root so that `position` moves the root while the clips animate
    // the nodes below it; the parent owns the root once it is added.
    auto* root = new TXGraphObject(nullptr, 0);
    // The idle model, kClipModels[0], supplies the geometry that every clip animates.
    m_pBars = TXG3DUtil::buildFromScene(root, loadSetModel(*set, kClipModels[0]));
    parent->addChild(root);
    dressBars(m_pBars, board, *set);

    auto* collection = new tarnex::TXAnimationCollection;
    // Clips are added in kClipModels order, so collection index 0, 1 and 2 match kClipIdle,
    // kClipBuild and kClipDestroy.
    for (const char* key : kClipModels) {
        auto* clip = new tarnex::TXAnimationClip;
        clip->init(loadSetModel(*set, key));
        collection->addAnimation(clip, 0);
    }
    collection->finalize();
    // A repeated init replaces the earlier controller instead of keeping both.
    delete m_pAnimController;
    m_pAnimController = new TXAnimationController(collection, 1);
    TXG3DUtil::populateAnimationControllerFromScene(m_pAnimController, m_pBars);

    m_bVisible = false;
    if (m_pBars != nullptr)
        m_pBars->setEnabled(false);
    root->setLocalPosition(position);
    if (m_eState != kIdle)
        _setState(kIdle);
    // Poses the controller at time zero and pushes that pose to the nodes, so the first frame
    // drawn shows a settled pose.
    m_pAnimController->update(0.0f);
    if (m_pBars != nullptr)
        m_pBars->update(0.0f, TXGraphObject::kAllBits);
    return true;
}

void JailBars::setState(State state)
{
    if (state != m_eState)
        _setState(state);
}

void JailBars::_setState(State state, bool poseNow)
{
    // kBuildUnlessVisible plays the build clip only while hidden; when the bars are visible, and
    // for any value outside the enum, only the state is stored.
    const bool plays = state == kIdle || state == kBuild || state == kDestroy
        || (state == kBuildUnlessVisible && !m_bVisible);
    if (plays && m_pAnimController != nullptr) {
        const unsigned clip = state == kIdle ? kClipIdle
            : state == kDestroy              ? kClipDestroy
                                             : kClipBuild;
        TXAnimationController::AnimationSetupData setup;
        m_pAnimController->populateAnimationSetupData(clip, &setup);
        // A zero blend and kFadeOutOthers switch to the new clip at once.
        setup.blendTime = 0.0f;
        setup.endCallback = &JailBars::animCompleteCallback;
        // `this` travels as the callback's first argument and is cast back there.
        const unsigned long arguments[2] = {reinterpret_cast<unsigned long>(this), 0};
        setup.endArguments = arguments;
        m_pAnimController->pushAnimation(clip, &setup, 0, TXAnimationController::kFadeOutOthers);
        if (poseNow)
            m_pAnimController->update(0.0f);
    }
    m_eState = state;
}

void JailBars::setVisible(bool visible)
{
    // Visibility only enables or disables the nodes; the controller keeps running either way.
    m_bVisible = visible;
    if (m_pBars != nullptr)
        m_pBars->setEnabled(visible);
}

void JailBars::update(float dt)
{
    // Nothing is advanced before init has built the controller.
    if (m_pAnimController == nullptr)
        return;
    m_pAnimController->update(dt);
    if (m_pBars != nullptr)
        m_pBars->update(dt, TXGraphObject::kAllBits);
}

void JailBars::animCompleteCallback(unsigned, unsigned long bars, unsigned long)
{
    auto* self = reinterpret_cast<JailBars*>(bars);
    // Ending an idle clip changes nothing, because the state is already idle.
    if (self->m_eState == kDestroy)
        self->setVisible(false);
    // Called from within the controller's update, which then poses the clip.
    if (self->m_eState != kIdle)
        self->_setState(kIdle, false);
}
