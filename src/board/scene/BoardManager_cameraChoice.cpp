// Which board camera shows the board: the hand-over to the scene layer, the
// half-board and whole-board views, the zoom, the roll of table-top cameras,
// and the timing of the manage view's transitions.
#include "board/BoardManager.h"
#include "board/IBoardPlayHost.h"
#include "board/scene/SceneManager.h"
#include "board/scene/Token.h"
#include "engine/txcamera/TXCameraController.h"
#include "engine/txmath/TXSpline.h"
#include "engine/txscreen/TXDeviceInfo.h"
#include "rules/Game.h"
#include "rules/Player.h"

#include <numbers>

using tarnex::TXCameraController;
using tarnex::TXCameraTransition;

namespace {

// Game-state numbers compared with m_iGameStateCopy. The trade states and the two speed-die states
// count as "raised" in SetCameraZoomType.
constexpr int kStateTrade = 26;
constexpr int kStateSpeedBus = 54;
constexpr int kStateSpeedAnySquare = 56;
constexpr int kStateFairTrade = 57;
constexpr int kStateStealTrade = 58;
constexpr int kStateForcedTradeRefused = 59;

// Screen identifiers passed to refreshScreen after a zoom change.
constexpr int kScreenInGame = 16;
constexpr int kScreenTrade = 22;
constexpr int kScreenSpeedDie = 35;

// Radians of a screen orientation: 1 → 0, 2 → pi/2, 4 → pi, 8 → 3 pi/2.
float orientationAngle(int orientation)
{
    constexpr float kPi = std::numbers::pi_v<float>;
    switch (orientation) {
    case 2:
        return kPi / 2;
    case 4:
        return kPi;
    case 8:
        return 3 * kPi / 2;
    // Any other value, including the 0 used when no player is known, gives no rotation.
    default:
        return 0.0f;
    }
}

bool tradeState(int s)
{
    return s == kStateTrade || s == kStateFairTrade || s == kStateStealTrade
        || s == kStateForcedTradeRefused;
}

bool largeScreen()
{
    // The half-board classes 1 to 3 are phones; 4 and 5 have large screens.
    return !BoardManager::IsHalfBoardByDefault() && BoardManager::IsHalfBoard();
}

} // namespace

// Builds an ease-in-out curve from two quadratic Béziers of weight 0.5 each. The first leaves
// (0,0) flat and reaches (0.5,0.5) steeply; the second leaves steeply and arrives flat at (1,1).
// The spline is allocated with new and handed to the caller. The manage-view transitions pass it
// as user data.
tarnex::TXSpline* BoardManager::makeEaseSpline()
{
    auto* spline = new tarnex::TXSpline;
    spline->init(2, 0.0f);
    auto* in = new tarnex::TXCurveBQuadratic;
    in->p0 = {0.0f, 0.0f};
    in->p1 = {0.5f, 0.0f};
    in->p2 = {0.5f, 0.5f};
    spline->addCurve(in, 0.5f);
    auto* out = new tarnex::TXCurveBQuadratic;
    out->p0 = {0.5f, 0.5f};
    out->p1 = {0.5f, 1.0f};
    out->p2 = {1.0f, 1.0f};
    spline->addCurve(out, 0.5f);
    return spline;
}

TXCameraController* BoardManager::sceneCamera() const
{
    return m_pScene != nullptr ? m_pScene->getCameraController() : nullptr;
}

// Does nothing when there is no scene or the camera is null, so callers may pass board slots that
// loading left empty.
void BoardManager::setPrimary(TXCameraController* camera, bool transition, float duration,
    CameraTransitionFn function, void* userData)
{
    if (m_pScene != nullptr && camera != nullptr)
        m_pScene->setPrimaryCamera(camera, transition, duration, function, userData);
}

// Acts only in table-top mode and only on cameras carrying kFixedOrientation, which tableTopSetUp
// gives them in table-top mode. The roll becomes a Z rotation matrix, and the downward dirty flag
// makes child nodes recompute their transforms.
void BoardManager::setCameraRoll(tarnex::TXCamera* camera, float roll) const
{
    if (!isTableTopMode() || camera == nullptr
        || (camera->getCameraFlags() & tarnex::TXCamera::kFixedOrientation) == 0)
        return;
    camera->setRoll(roll);
    tarnex::TXMatrix44 m;
    m.setRotateZ(roll);
    camera->setOrientationMatrix(m);
    camera->setDirtyFlags(tarnex::TXGraphObject::kDirtyTransform, tarnex::TXGraphObject::kDownward);
}

void BoardManager::setCameraRoll(TXCameraController* controller, float roll) const
{
    if (controller != nullptr)
        setCameraRoll(controller->getCamera(), roll);
}

// Without a game or player the orientation is 0, which maps to no roll.
float BoardManager::seatAngle() const
{
    Player* p = m_pGame != nullptr ? m_pGame->getCurrentPlayer() : nullptr;
    return orientationAngle(p != nullptr ? p->getScreenOrientation() : 0);
}

float BoardManager::uiAngle() const
{
    return orientationAngle(m_pPlayHost != nullptr ? m_pPlayHost->getUIOrientation() : 1);
}

void BoardManager::rotateCameraToCurrentOrientation(tarnex::TXCamera* camera, bool positive)
{
    setCameraRoll(camera, positive ? uiAngle() : -uiAngle());
}

bool BoardManager::currentTokenOnPlusZ() const
{
    const Token* token = m_pGame != nullptr ? getToken(m_pGame->getCurrentPlayerID()) : nullptr;
    return token != nullptr && token->getPosition().z > 0.0f;
}

// Returns 1 when the seat's token lies on the +z half of the board, and 0 on the other half or
// when the seat has no token.
int BoardManager::getTokenHalfBoardOffset(short seat) const
{
    const Token* token = getToken(seat);
    return token != nullptr && token->getPosition().z > 0.0f ? 1 : 0;
}

// Returns -1 when the full board is in use. Otherwise it returns slot 3 for a token on +z and slot
// 2 for the other half. As a side effect it aligns the central dock to 0 or 2, matching
// ChangeToBoardCamera's kinds 3 and 2.
int BoardManager::halfBoardSlot()
{
    if (!IsHalfBoard() || m_eCameraZoomType != kZoomHalfBoard)
        return -1;
    const bool plusZ = currentTokenOnPlusZ();
    if (m_pPlayHost != nullptr)
        m_pPlayHost->alignCentralDock(1, plusZ ? 0 : 2);
    return plusZ ? 3 : 2;
}

void BoardManager::ChangeToBoardCamera(int kind)
{
    struct Choice {
        int slot;
        CameraZoomType zoom;
        int dock; // -1: the screens are not told
    };
    // Indexed by kind; entry 0 is never read because kinds below 1 are rejected. Kinds 2 and 3
    // pick half-board slots 2 and 3, and kinds 6 and 7 pick the raised half-board slots 4 and 5.
    // Kinds 1 and 4 pick slot 0, kind 5 slot 1. Example: kind 7 sets half zoom, aligns the dock to
    // 0 and turns to slot 5 over 0.25 s.
    static const Choice choices[8] = {{-1, kZoomFullBoard, -1}, {0, kZoomFullBoard, -1},
        {2, kZoomHalfBoard, 2}, {3, kZoomHalfBoard, 0}, {0, kZoomFullBoard, -1},
        {1, kZoomFullBoard, -1}, {4, kZoomHalfBoard, 2}, {5, kZoomHalfBoard, 0}};
    if (kind < 1 || kind > 7)
        return;
    const Choice& c = choices[kind];
    m_eCameraZoomType = c.zoom;
    if (c.dock >= 0 && m_pPlayHost != nullptr)
        m_pPlayHost->alignCentralDock(1, c.dock);
    setPrimary(m_apBoardCameras[c.slot], true, 0.25f, TXCameraTransition::transitionAngle, nullptr);
}

void BoardManager::SetCameraZoomType(int type)
{
    // In raised states the full board always uses slot 1, and the half board uses kinds 6 and 7.
    // Example: during a trade with the token on +z, half zoom gives kind 7, which is slot 5.
    const int s = m_iGameStateCopy;
    const bool raised = s == kStateSpeedBus || s == kStateSpeedAnySquare || tradeState(s);
    if (type == kZoomFullBoard) {
        TXCameraController* camera
            = largeScreen() && !raised ? m_apBoardCameras[0] : m_apBoardCameras[1];
        m_eCameraZoomType = kZoomFullBoard;
        setPrimary(camera, true, 0.25f, TXCameraTransition::transitionAngle, nullptr);
    } else if (type == kZoomHalfBoard) {
        const bool plusZ = currentTokenOnPlusZ();
        ChangeToBoardCamera(raised ? (plusZ ? 7 : 6) : (plusZ ? 3 : 2));
    }
    // Any other type leaves the camera as it is, but the screens below are still refreshed.
    if (m_pPlayHost == nullptr)
        return;
    if (s == kStateFairTrade || s == kStateStealTrade || s == kStateForcedTradeRefused
        || s == kStateTrade)
        m_pPlayHost->refreshScreen(kScreenTrade);
    else if (s == kStateSpeedBus || s == kStateSpeedAnySquare)
        m_pPlayHost->refreshScreen(kScreenSpeedDie);
    // The in-game screen is refreshed in every case, after any trade or speed-die screen.
    m_pPlayHost->refreshScreen(kScreenInGame);
}

int BoardManager::GetCameraType() const
{
    const TXCameraController* camera = sceneCamera();
    return camera != nullptr ? camera->getType() : 0;
}

float BoardManager::ZoomRatio() const
{
    // Ratio of the local heights (y) of the whole-board slot 1 camera and the raised slot 5
    // camera. For example, heights 90 and 120 give 0.75. A missing camera or a zero divisor gives
    // 1.
    const TXCameraController* whole = m_apBoardCameras[1];
    const TXCameraController* raised = m_apBoardCameras[5];
    if (whole == nullptr || raised == nullptr || whole->getCamera() == nullptr
        || raised->getCamera() == nullptr || raised->getCamera()->getLocalPosition().y == 0.0f)
        return 1.0f;
    return whole->getCamera()->getLocalPosition().y / raised->getCamera()->getLocalPosition().y;
}

void BoardManager::RefreshCameras()
{
    // The current scene camera is handled apart from the loop because it may be a controller
    // outside the board slots; the loop covers slots 0 to 5.
    const int orientation = int(tarnex::TXDeviceInfo::s_orient);
    if (TXCameraController* current = sceneCamera(); current && current->getCamera())
        current->getCamera()->setScreenOrientation(orientation);
    for (int slot = 0; slot <= 5; ++slot) {
        if (m_apBoardCameras[slot] != nullptr && m_apBoardCameras[slot]->getCamera() != nullptr)
            m_apBoardCameras[slot]->getCamera()->setScreenOrientation(orientation);
    }
}

BoardManager::CameraTransitionFn BoardManager::modifyManageAnimParams(
    int stop, float& duration, bool& positive) const
{
    struct Step {
        float factor;
        bool noSplit;
    };
    // Rows: stops 0 to 11; columns: seat orientation 1 (or no table-top), 2, 4, 8.
    static const Step table[12][4] = {
        {{1, false}, {1.5f, false}, {2, false}, {1, false}},
        {{1, false}, {1, false}, {2, false}, {1.5f, false}},
        {{1, false}, {1, false}, {1.5f, false}, {2, false}},
        {{1.5f, false}, {1, false}, {1, false}, {1.5f, false}},
        {{2, true}, {1, true}, {1, true}, {1.5f, true}},
        {{1.5f, false}, {1.5f, true}, {1, true}, {1.5f, true}},
        {{1.5f, false}, {2, true}, {1, true}, {1, true}},
        {{1, false}, {2, false}, {1.5f, true}, {1, true}},
        {{1, false}, {1.5f, false}, {2, false}, {1.5f, false}},
        {{1.5f, false}, {1, false}, {1.5f, false}, {1.5f, false}},
        {{2, false}, {1.5f, true}, {1, true}, {1.5f, true}},
        {{1.5f, false}, {2, false}, {1.5f, true}, {1, true}},
    };
    // Column 0 covers both non-table-top play and orientation 1. In table-top mode, an orientation
    // other than 1, 2, 4 or 8 (such as 0 with no player) gives -1.
    int column = 0;
    if (isTableTopMode()) {
        Player* p = m_pGame != nullptr ? m_pGame->getCurrentPlayer() : nullptr;
        const int o = p != nullptr ? p->getScreenOrientation() : 0;
        column = o == 1 ? 0 : o == 2 ? 1 : o == 4 ? 2 : o == 8 ? 3 : -1;
    }
    // An out-of-range stop or an unknown orientation leaves duration and positive untouched and
    // uses the split spline.
    if (stop < 0 || stop > 11 || column < 0)
        return TXCameraTransition::transitionSplineAngle;
    const Step& step = table[stop][column];
    // duration is scaled in place. Example: stop 4 with orientation 2 keeps it (factor 1) and
    // picks the no-split transition; stop 0 with orientation 4 doubles it.
    duration *= step.factor;
    // positive is only ever set here, never cleared, so callers start it as false. It chooses the
    // sign of the seat-angle roll they apply.
    if (stop == 0 && column == 2)
        positive = true;
    return step.noSplit ? TXCameraTransition::transitionSplineAngleNoSplit
                        : TXCameraTransition::transitionSplineAngle;
}
