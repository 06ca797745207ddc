// The token's frame step and what the scene shows of it: the figure's
// transform (with the heights of the jail trip and the level change), the
// shadow under it, the highlight ring, the near or far figure by the
// camera's distance, colours and visibility.
#include "board/BoardManager.h"
#include "board/scene/BoardSceneUtil.h"
#include "board/scene/SceneManager.h"
#include "board/scene/Token.h"
#include "engine/txanim/TXAnimationController.h"
#include "engine/txcamera/TXCameraController.h"
#include "engine/txmaterial/TXMaterialProperty.h"
#include "engine/txscene/TXGraphObject.h"
#include "engine/txutility/TXUtil.h"

#include <algorithm>

using tarnex::TXGraphObject;
using tarnex::TXUtil;

namespace {

// Height a token rises to when it leaves the board, and the seconds it takes.
constexpr float kFlightHeight = 16.0f;
// Each flight curve takes this long; flight holds the end height after it.
constexpr float kFlightSeconds = 0.6f;
// The shadow's fixed height, which is also added into its scale.
constexpr float kShadowHeight = 0.35f;
// Keeps the ring just above the token's base height.
constexpr float kRingLift = 0.03f;
// Frames per second of the ring's clip unless it is pushed still.
constexpr float kPulseRate = 30.0f;
// Loop counts of the ring's pulse: once more, and held, by highlight state.
constexpr int kPulseRepeats = 2;

// Converts a four-float RGBA array.
tarnex::TXColor colour(const float c[4])
{
    return {c[0], c[1], c[2], c[3]};
}

// Eases from `from` to `to`, with the time clamped to kFlightSeconds: it gives `from` at time 0
// and holds `to` from 0.6 s on.
float flight(float from, float to, float t)
{
    return TXUtil::interpolateF(
        from, to, std::min(t, kFlightSeconds), kFlightSeconds, tarnex::kInterpolationEaseIn);
}

} // namespace

// Each frame runs in this order: the timer, ring and shadow visibility, animation, ring state,
// ring clip, level of detail, state machine, moving sound, and finally the transform. Flags set
// during the earlier steps are applied by this frame's transform and then cleared.
void Token::update(float dt)
{
    m_fTimeInState += dt;
    const bool shown = (m_uFlags & kShown) != 0;
    BoardScene::enable(
        m_pHighlight, shown && m_pBoard != nullptr && m_pBoard->shouldShowTokenHighlights());
    BoardScene::enable(m_pShadow, shown);
    processAnimation(dt);
    // The ring follows the highlighted flag only between on and off. Pulse and none are left to
    // their clip and its callback.
    if (m_eHighlightState == kHiliOn && !(m_uFlags & kHighlighted))
        setHighlightState(kHiliOff, false);
    else if (m_eHighlightState == kHiliOff && (m_uFlags & kHighlighted))
        setHighlightState(kHiliOn, false);
    if (m_pHiliController != nullptr)
        m_pHiliController->update(dt);
    updateLevelOfDetail();
    updateState(dt);
    if (m_eState != kStateMoving && !(m_uFlags & kWalkFollowsAnimation)
        && isSoundPlaying(kSoundMovingLoop))
        stopSound(kSoundMovingLoop);
    if (m_eModel != kModelNone && m_aModels[m_eModel].root != nullptr)
        updateTokenTransform(m_aModels[m_eModel].root);
    // Clearing after the transform applies each change once. m_bStateShown then marks that the
    // state's first frame has been shown.
    m_uFlags &= ~(kPositionChanged | kRotationChanged | kTransformApplied);
    m_bStateShown = true;
}

// Squared distances are compared, so no square root is needed. Without a scene, controller or
// camera, the model stays as it is.
void Token::updateLevelOfDetail()
{
    tarnex::TXCameraController* controller
        = m_pScene != nullptr ? m_pScene->getCameraController() : nullptr;
    tarnex::TXCamera* camera = controller != nullptr ? controller->getRenderCamera() : nullptr;
    if (camera == nullptr)
        return;
    const tarnex::TXVector3 d = camera->getWorldPosition() - m_vPosition;
    setModel(d.dot(d) > kFarModelDistance * kFarModelDistance ? kModelFar : kModelNear);
}

// The current model and out-of-range values are ignored. The new figure is shown only if the token
// is shown, and both change flags are forced so it gets its full transform at once.
void Token::setModel(TokenModel model)
{
    if (model == m_eModel || model < kModelNear || model > kModelFar)
        return;
    if (m_eModel != kModelNone)
        BoardScene::enable(m_aModels[m_eModel].root, false);
    m_eModel = model;
    TXGraphObject* root = m_aModels[model].root;
    if (m_uFlags & kShown)
        BoardScene::enable(root, true);
    m_uFlags |= kPositionChanged | kRotationChanged;
    updateTokenTransform(root);
}

// The height the figure is drawn at; `moveNode` is cleared when the jail
// clip moves the figure itself.
float Token::animatedHeight(bool& moveNode) const
{
    const float y = m_vPosition.y;
    moveNode = true;
    switch (m_eState) {
    case kStateInAir:
        moveNode = !m_bJailAnimHasPosition;
        // In the air the figure falls from kFlightHeight to its position over 0.6 s of state time;
        // leaving for jail rises the other way.
        return flight(kFlightHeight, y, m_fTimeInState);
    case kStateLeaveForJail:
        moveNode = !m_bJailAnimHasPosition;
        return flight(y, kFlightHeight, m_fTimeInState);
    case kStateLevelUp:
    case kStateLevelDown:
        // Swap and drop both descend on the substate timer. Because swap lasts one call, the drop
        // restarts the descent from the top; arrive and the level clip stay at board height.
        if (m_eChangeSubstate == kChangeSwap || m_eChangeSubstate == kChangeDrop)
            return flight(kFlightHeight, y, m_fTimeInSubstate);
        if (m_eChangeSubstate == kChangeLeave)
            return flight(y, kFlightHeight, m_fTimeInSubstate);
        return y;
    default:
        return y;
    }
}

void Token::updateTokenTransform(TXGraphObject* node)
{
    if (node == nullptr)
        return;
    // The ring sits at the base height plus kRingLift and the shadow stays at kShadowHeight;
    // neither takes the flight height.
    if (m_uFlags & kPositionChanged) {
        bool moveNode = true;
        const float y = animatedHeight(moveNode);
        const tarnex::TXVector3& p = m_vPosition;
        if (moveNode)
            node->setLocalPosition(p.x, y, p.z);
        if (m_pHighlight != nullptr)
            m_pHighlight->setLocalPosition(p.x, p.y + kRingLift, p.z);
        if (m_pShadow != nullptr) {
            m_pShadow->setLocalPosition(p.x, kShadowHeight, p.z);
            // The shadow shrinks as the figure rises, with s = (16 − y + 0.35) / 16 clamped to
            // 0.2..1. At y 0 this is 1.02, so 1; at y 8 it is about 0.52; at y 16 it is 0.022, so
            // 0.2.
            const float s = std::clamp((kFlightHeight - y + kShadowHeight) * 0.0625f, 0.2f, 1.0f);
            m_pShadow->setLocalScale(s, s, s);
        }
    }
    if (m_uFlags & kRotationChanged)
        node->setLocalRotation(m_mRotation);
}

// Applies the pending transform and updates the node with zero time. It does not clear the flags,
// so the next update applies them again.
void Token::updateTokenNodeImmediately()
{
    TXGraphObject* root = m_eModel != kModelNone ? m_aModels[m_eModel].root : nullptr;
    if (root == nullptr)
        return;
    updateTokenTransform(root);
    root->update(0.0f, TXGraphObject::kAllBits);
}

void Token::setPosition(const tarnex::TXVector3& position)
{
    m_vPosition = position;
    m_uFlags |= kPositionChanged;
}

void Token::setRotation(const tarnex::TXMatrix44& rotation)
{
    m_mRotation = rotation;
    m_uFlags |= kRotationChanged;
}

void Token::setHighlighted(bool on)
{
    if (on)
        m_uFlags |= kHighlighted;
    else
        m_uFlags &= ~kHighlighted;
}

void Token::setHighlightState(TokenHighlightState state, bool still)
{
    // From none, any state is accepted. From off, only pulse or on is accepted; from on or pulse,
    // only off. Anything else is dropped.
    const bool accepted = m_eHighlightState == kHiliNone
        || (m_eHighlightState == kHiliOff ? state == kHiliPulse || state == kHiliOn
                                          : state == kHiliOff);
    if (!accepted)
        return;
    m_eHighlightState = state;
    pushHighlightClip(state, still);
}

void Token::pushHighlightClip(TokenHighlightState state, bool still)
{
    if (m_pHiliController == nullptr)
        return;
    tarnex::TXAnimationController::AnimationSetupData setup;
    m_pHiliController->populateAnimationSetupData(0, &setup);
    // With `still` the fps is 0, so the ring stays on its frame. On keeps the populated loop
    // count, pulse repeats kPulseRepeats times, and off gets 0.
    setup.fps = still ? 0.0f : kPulseRate;
    if (state != kHiliOn)
        setup.loops = state == kHiliPulse ? kPulseRepeats : 0;
    setup.endCallback = &Token::hiliAnimCompleteCallback;
    // The token's address goes as the first end-callback argument; hiliAnimCompleteCallback reads
    // it back.
    const unsigned long arguments[2] = {reinterpret_cast<unsigned long>(this), 0};
    setup.endArguments = arguments;
    m_pHiliController->pushAnimation(0, &setup, 0,
        tarnex::TXAnimationController::kKeepFrame | tarnex::TXAnimationController::kKeepWeight);
    // The current seat's ring is drawn over the others.
    if (m_pHighlightTarget != nullptr)
        m_pHighlightTarget->setRenderOrder(state == kHiliOn ? 1 : 0, 0);
}

// When a pulse's loops finish, the ring turns off; completion in any other state is ignored.
void Token::hiliAnimCompleteCallback(unsigned, unsigned long token, unsigned long)
{
    auto* self = reinterpret_cast<Token*>(token);
    if (self->m_eHighlightState == kHiliPulse)
        self->setHighlightState(kHiliOff, false);
}

void Token::setHiliColor(const float c[4])
{
    // The colour is kept even without a material.
    std::copy(c, c + 4, m_afHiliColor);
    if (m_pHiliColour != nullptr)
        m_pHiliColour->setColor(colour(m_afHiliColor));
}

void Token::SetDiffuseColor(const float c[4])
{
    if (m_pBaseColour != nullptr)
        m_pBaseColour->setColor(colour(c));
}

void Token::SetSpecularColor(const float c[4])
{
    if (m_pSpecularColour != nullptr)
        m_pSpecularColour->setColor(colour(c));
}

// Only the current model's figure is enabled; with kModelNone, no figure is.
void Token::show()
{
    BoardScene::enable(m_pShadow, true);
    BoardScene::enable(m_pHighlight, true);
    m_uFlags |= kShown;
    for (int m = kModelNear; m <= kModelFar; ++m)
        BoardScene::enable(m_aModels[m].root, m == m_eModel);
}

// Clearing kShown keeps update from re-enabling the ring and shadow, and keeps setModel from
// showing a new figure.
void Token::eliminate()
{
    BoardScene::enable(m_pShadow, false);
    BoardScene::enable(m_pHighlight, false);
    for (ModelSlot& model : m_aModels)
        BoardScene::enable(model.root, false);
    m_uFlags &= ~kShown;
}
