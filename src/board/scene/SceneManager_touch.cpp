// Touches on the board: a tap picks a square (reported as square + 300) on
// the build screen or in the states where a square may be looked at; in the
// build state a drag turns the manage view and its release lets it coast to
// a stop; everything else goes to the game flow controller (dice throws,
// camera swipes).
#include "board/BoardManager.h"
#include "board/scene/ISceneLayerHost.h"
#include "board/scene/ManageCamera.h"
#include "board/scene/SceneManager.h"

namespace {

// The controller's states and override state the layer tells apart.
constexpr int kStateTurn = 16; // a local human's turn
constexpr int kStateTrade = 26;
constexpr int kStateBuild = 27;
constexpr int kStateDecide = 35; // a computer or remote seat decides
constexpr int kStateBonusRoll = 52;
constexpr int kStateSpeedBus = 54;
constexpr int kStateSpeedAnySquare = 56;
constexpr int kStateFairTrade = 57;
constexpr int kStateStealTrade = 58;
constexpr int kOverrideManage = 47;
// The build screen's active substate.
constexpr int kBuildScreenActive = 3;
// Gesture kinds: at most 1 is a plain touch, up to 5 a swipe.
constexpr int kLastPlainGesture = 1;
constexpr int kLastSwipeGesture = 5;
// Board units around a touch within which a square's centre counts.
constexpr float kNearestSquareRadius = 7.0f;
constexpr float kDragToClipSeconds = 0.001f;
constexpr float kReleaseVelocity = 0.0001f;

bool StateLooksAtSquares(int state, bool networkGame)
{
    switch (state) {
    case kStateTurn:
    case kStateTrade:
    case kStateBonusRoll:
    case kStateSpeedBus:
    case kStateSpeedAnySquare:
    case kStateFairTrade:
    case kStateStealTrade:
        return true;
    case kStateDecide:
        return networkGame;
    default:
        return false;
    }
}

} // namespace

int SceneManager::pickSquareAt(float x, float y)
{
    BoardManager* b = board();
    return b != nullptr ? b->getPropertyAt(x, y, false) : -1;
}

int SceneManager::pickNearestSquare(float x, float y)
{
    BoardManager* b = board();
    return b != nullptr ? b->getNearestProperty(x, y, false, kNearestSquareRadius) : -1;
}

BoardManager* SceneManager::board() const
{
    return m_pGameController != nullptr ? m_pGameController->getBoardManager() : nullptr;
}

bool SceneManager::boardAnimating() const
{
    BoardManager* b = board();
    return b != nullptr && b->isAnimating();
}

bool SceneManager::noDialogShown(bool tradeCounts) const
{
    return !m_pGameController->isDialogVisible(
        true, true, true, false, tradeCounts, true, true, false, true);
}

bool SceneManager::inManageView() const
{
    return m_pGameController->getState() == kStateBuild
        || m_pGameController->getNetworkOverrideState() == kOverrideManage;
}

float SceneManager::dragDistance(const tarnex::TXTouchArgs& args, float other) const
{
    const unsigned orientation = m_pGameController->getUIOrientation();
    if (!m_pGameController->isTableTop() || orientation == 1)
        return float(args.x - args.prevX);
    switch (orientation) {
    case 2:
        return float(args.y - args.prevY);
    case 4:
        return float(args.prevX - args.x);
    case 8:
        return float(args.prevY - args.y);
    default:
        return other;
    }
}

// A tap on a square of the group the build screen shows.
bool SceneManager::pickInBuildScreen(int& out, const tarnex::TXTouchArgs& args)
{
    if (m_bManageDrag || boardAnimating() || m_pGameController->blocksBoardPicking()
        || m_pGameController->getBuildScreenSubstate() != kBuildScreenActive)
        return false;
    const int square = pickSquareAt(float(args.x), float(args.y));
    if (square < 0)
        return false;
    out = square + kPickedSquareBase;
    return true;
}

bool SceneManager::pickOnBoard(int& out, const tarnex::TXTouchArgs& args)
{
    const int square = pickNearestSquare(float(args.x), float(args.y));
    if (square < 0)
        return false;
    out = square + kPickedSquareBase;
    return true;
}

bool SceneManager::touchBegan(int& out, const tarnex::TXTouchArgs& args)
{
    if (!m_bVisible || m_pGameController == nullptr)
        return false;
    if (noDialogShown(true) && !m_pGameController->hasPendingBuildingChanges() && inManageView())
        m_bManageDrag = false;
    if (args.gesture <= kLastPlainGesture && pickInBuildScreen(out, args))
        return true;
    return m_pGameController->touchBegan(args) != 0;
}

bool SceneManager::touchMoved(int&, const tarnex::TXTouchArgs& args)
{
    if (!m_bVisible || m_pGameController == nullptr)
        return false;
    BoardManager* b = board();
    ManageCamera* manage = b != nullptr ? b->getManageCamera(true) : nullptr;
    if (manage != nullptr && noDialogShown(true) && !m_pGameController->hasPendingBuildingChanges()
        && inManageView() && !m_pGameController->isBuildScreenDraggingBuilding()) {
        if (!m_bManageDrag) {
            manage->manageStartMovement();
            m_bManageDrag = true;
        }
        manage->updateManageAnim(dragDistance(args, 0.0f) * kDragToClipSeconds);
    }
    // The drag never takes the touch itself: the controller may still want it.
    return m_pGameController->touchMoved(args) != 0;
}

// Only the direction of the last movement counts: the view then settles on
// the nearest stop that way.
void SceneManager::releaseManageDrag(const tarnex::TXTouchArgs& args)
{
    BoardManager* b = board();
    ManageCamera* manage = b != nullptr ? b->getManageCamera(true) : nullptr;
    if (manage == nullptr || !m_bManageDrag || m_pGameController->hasPendingBuildingChanges()
        || m_pGameController->getBuildScreenSubstate() < 0
        || m_pGameController->isBuildScreenDraggingBuilding())
        return;
    const float distance = dragDistance(args, kReleaseVelocity);
    manage->setManageVelocity(distance * 0.03f < 0.0f ? -kReleaseVelocity : kReleaseVelocity);
}

bool SceneManager::touchEnded(int& out, const tarnex::TXTouchArgs& args)
{
    if (!m_bVisible || m_pGameController == nullptr)
        return false;
    const bool dialogShown = !noDialogShown(false);
    if (m_pGameController->touchEnded(args) != 0)
        return true;
    BoardManager* b = board();
    if (b != nullptr && b->cancelIntroResumeCam())
        return false;
    const int state = m_pGameController->getState();
    if (StateLooksAtSquares(state, m_pGameController->isNetworkGameInProgress()) && !dialogShown
        && m_pGameController->getNetworkOverrideState() != kOverrideManage
        && args.gesture <= kLastPlainGesture && !boardAnimating() && pickOnBoard(out, args))
        return true;
    if (dialogShown || !inManageView())
        return false;
    releaseManageDrag(args);
    if (args.gesture <= kLastSwipeGesture && pickInBuildScreen(out, args))
        return true;
    m_bManageDrag = false;
    return false;
}

void SceneManager::touchCancelled()
{
    if (m_pGameController == nullptr)
        return;
    m_pGameController->touchCancelled();
    BoardManager* b = board();
    ManageCamera* manage = b != nullptr ? b->getManageCamera(true) : nullptr;
    // The drag flag stays: the touch's end is not seen.
    if (manage != nullptr && noDialogShown(false) && inManageView() && m_bManageDrag
        && !m_pGameController->hasPendingBuildingChanges())
        manage->setManageVelocity(0.0f);
}
