// Where the board's camera looks as the game goes: the board view suited to
// the current seat, the token followed while it walks, the manage view of a
// colour group, the opening flights and the cinematic paths. The look
// operations never wait: they answer false and are asked again next frame.
#include "board/BoardManager.h"
#include "board/IBoardPlayHost.h"
#include "board/scene/CinematicCamera.h"
#include "board/scene/ManageCamera.h"
#include "board/scene/Token.h"
#include "board/scene/TokenFollowCamera.h"
#include "engine/txcamera/TXAnimatedCamera.h"
#include "engine/txscreen/TXDeviceInfo.h"
#include "rules/Game.h"

using tarnex::TXAnimatedCamera;
using tarnex::TXCameraController;
using tarnex::TXCameraTransition;

namespace {

// Game-state numbers compared with m_iGameStateCopy and with the host's previous state, to decide
// whether table-top play shows the manage view.
constexpr int kStateNewGame = 12;
constexpr int kStateTrade = 26;
constexpr int kStateBuild = 27;
constexpr int kStateFairTrade = 57;
constexpr int kStateStealTrade = 58;
constexpr int kStateForcedTradeRefused = 59;

// Property group IDs from the rules. Utility squares are looked up through the group of the square
// before them.
constexpr int kStationGroup = 9;
constexpr int kUtilityGroup = 10;
// Colour groups are 1 to 8; a number past them (a damaged rule pack) has no
// manage stop of its own.
constexpr int kLastColourGroup = 8;

// The manage view's stop of a station square.
int stationStop(bool speedBoard, short square)
{
    // Station squares in stop order for the standard board (row 0) and the speed board (row 1).
    // The first match gives 11, then 10, then 9; any other square gives 8. Example: square 20 on
    // the speed board returns 10.
    const short squares[2][3] = {{35, 25, 15}, {28, 20, 12}};
    for (int i = 0; i < 3; ++i) {
        if (squares[speedBoard ? 1 : 0][i] == square)
            return 11 - i;
    }
    return 8;
}

// A controller in a transition only finishes while it drives the scene.
bool inTransition(const TXCameraController* camera, const TXCameraController* scene)
{
    return camera != nullptr && camera == scene && camera->isAnimating();
}

} // namespace

// Table-top mode uses the separate table-top follow camera with no roll; otherwise the follow
// camera first picks its follow type. Either one is updated with zero elapsed time before a
// one-second angle transition makes it primary.
void BoardManager::FollowToken()
{
    if (isTableTopMode()) {
        if (m_pTokenFollowCameraTT == nullptr)
            return;
        m_pTokenFollowCameraTT->update(0.0f);
        setCameraRoll(m_pTokenFollowCameraTT, 0.0f);
        setPrimary(
            m_pTokenFollowCameraTT, true, 1.0f, TXCameraTransition::transitionAngle, nullptr);
        return;
    }
    if (m_pTokenFollowCamera == nullptr)
        return;
    m_pTokenFollowCamera->chooseFollowType();
    m_pTokenFollowCamera->update(0.0f);
    setPrimary(m_pTokenFollowCamera, true, 1.0f, TXCameraTransition::transitionAngle, nullptr);
}

int BoardManager::lookAtCurrentPlayer(float duration)
{
    // While the manager is animating, 0 asks the caller to try again.
    if (isAnimating())
        return 0;
    // When the host overrides camera calls, the view cuts to slot 0 with no roll and no
    // transition.
    if (m_pPlayHost != nullptr && m_pPlayHost->isOverridingCameraCalls()) {
        setCameraRoll(m_apBoardCameras[0], 0.0f);
        setPrimary(m_apBoardCameras[0], false, 0.5f, TXCameraTransition::transitionAngle, nullptr);
        return 1;
    }
    // halfBoardSlot also realigns the dock. For the full board, slot 0 is kept on large screens;
    // other screens use slot 1.
    const int half = halfBoardSlot();
    TXCameraController* target = m_apBoardCameras[half >= 0 ? half : 0];
    const bool largeScreen = IsHalfBoard() && !IsHalfBoardByDefault();
    if (half < 0 && !largeScreen)
        target = m_apBoardCameras[1];
    TXCameraController* current = sceneCamera();
    // Without the camera of that view there is nothing to turn to.
    if (current == target || target == nullptr)
        return 1;
    const bool tableTop = isTableTopMode();
    setCameraRoll(target, 0.0f);
    if (current == m_pResumeCamera) {
        // A resume flight that is paused and not playing is unpaused, and 0 is returned. The
        // flight then plays before a later call turns away from it.
        if (!m_pResumeCamera->isPlaying() && m_pResumeCamera->isPaused()) {
            m_pResumeCamera->setPaused(false);
            return 0;
        }
        if (tableTop) {
            setPrimary(target, false, 0.0f, TXCameraTransition::transitionAngle, nullptr);
            // In table-top mode the board camera is cut to and then advanced by 10 in a single
            // update.
            target->update(10.0f);
        } else {
            setPrimary(
                target, true, duration, TXCameraTransition::transitionDecelerateAngle, nullptr);
        }
    } else if (current == m_pIntroCamera) {
        // Leaving the intro flight in table-top mode changes nothing, yet 1 is returned.
        if (!tableTop)
            setPrimary(
                target, true, duration, TXCameraTransition::transitionDecelerateAngle, nullptr);
    } else if (current == m_pGoToJailCamera) {
        setPrimary(target, true, 1.0f, TXCameraTransition::transitionDecelerateAngle, nullptr);
    } else if (current != nullptr && current == m_pPropertyViewCamera) {
        bool positive = false;
        float d = duration;
        const CameraTransitionFn fn = modifyManageAnimParams(m_iManageStop, d, positive);
        setCameraRoll(current, positive ? seatAngle() : -seatAngle());
        setPrimary(target, true, d, fn, m_pEaseSpline);
    } else {
        setPrimary(target, true, duration, TXCameraTransition::transitionDecelerateAngle, nullptr);
    }
    return 1;
}

// Returns 1 without acting when the follow camera is missing. Returns 0 while that camera is still
// transitioning as the scene camera, so the caller waits.
int BoardManager::lookAtCurrentToken(float duration)
{
    const TXCameraController* scene = sceneCamera();
    if (isTableTopMode()) {
        if (m_pTokenFollowCameraTT == nullptr)
            return 1;
        if (inTransition(m_pTokenFollowCameraTT, scene))
            return 0;
        setCameraRoll(m_pTokenFollowCameraTT, 0.0f);
        setPrimary(
            m_pTokenFollowCameraTT, true, duration, TXCameraTransition::transitionAngle, nullptr);
        return 1;
    }
    if (m_pTokenFollowCamera == nullptr)
        return 1;
    if (inTransition(m_pTokenFollowCamera, scene))
        return 0;
    // The follow type is chosen again on every hand-over outside table-top mode.
    m_pTokenFollowCamera->chooseFollowType();
    setPrimary(m_pTokenFollowCamera, true, duration, TXCameraTransition::transitionAngle, nullptr);
    return 1;
}

int BoardManager::lookAtPropertyGroup(short square, float duration)
{
    TXCameraController* current = sceneCamera();
    if (current != nullptr && current->isAnimating())
        return 0;
    if (m_pGame == nullptr)
        return 0;
    // A utility square takes the group of the square just before it.
    int group = m_pGame->getPropertyGroupID(square);
    if (group == kUtilityGroup)
        group = m_pGame->getPropertyGroupID(short(square - 1));
    int stop;
    // Stations map to stops 8–11 and colour groups 1–8 to stops 0–7, matching the rows of
    // modifyManageAnimParams. Any other group returns 0.
    if (group == kStationGroup)
        stop = stationStop(gameType() == 3, square);
    else if (group >= 1 && group <= kLastColourGroup)
        stop = group - 1;
    else
        return 0;
    const bool tableTop = isTableTopMode();
    // Without a presenter (or before its first layout) the UI stands upright.
    unsigned ui = m_pPlayHost != nullptr ? m_pPlayHost->getUIOrientation() : 1;
    if (ui == 0)
        ui = 1;
    // Table-top mode with the UI turned sideways (neither 1 nor 4) switches to the landscape
    // frustum. This happens before any of the early returns below.
    tarnex::TXDeviceInfo::setUseLandscapeFrustum(tableTop && ui != 1 && ui != 4);
    if (m_pManageCameraVert == nullptr) {
        // Without the manage view the board view stands in for it.
        return lookAtCurrentPlayer(duration);
    }
    // Stored before the checks below, so lookAtCurrentPlayer and orientationChanged know the
    // manage view and its stop even if this call returns early.
    m_pPropertyViewCamera = m_pManageCameraVert;
    m_iManageStop = stop;
    float d = 0.5f;
    bool positive = false;
    CameraTransitionFn fn = TXCameraTransition::transitionSplineAngle;
    // Only a move from board slot 0 is shaped by the per-stop table; from any other camera a 0.5 s
    // split-spline move is used.
    if (current != nullptr && current == m_apBoardCameras[0]) {
        fn = modifyManageAnimParams(stop, d, positive);
    } else if (current != nullptr && current == m_pResumeCamera && m_pResumeCamera->isPaused()) {
        m_pResumeCamera->setPaused(false);
        return 0;
    }
    if (tableTop) {
        const int state = m_iGameStateCopy;
        const int previous = m_pPlayHost != nullptr ? m_pPlayHost->getPreviousState() : -1;
        // Table-top mode shows the manage view only during a new game or building, or right after
        // a trade state. Otherwise the table-top follow camera takes over (unless it is already
        // primary), and 1 is returned.
        const bool manageView = state == kStateNewGame || state == kStateBuild
            || previous == kStateFairTrade || previous == kStateStealTrade
            || previous == kStateForcedTradeRefused || previous == kStateTrade;
        if (!manageView) {
            if (current != m_pTokenFollowCameraTT)
                lookAtCurrentToken(duration);
            return 1;
        }
        setCameraRoll(m_pManageCameraVert, positive ? seatAngle() : -seatAngle());
    }
    m_pManageCameraVert->setup(stop);
    setPrimary(m_pManageCameraVert, true, d, fn, m_pEaseSpline);
    return 1;
}

// Type 0 plays the intro flight, type 1 the resume flight, and type 2 turns to board slot 0. Types
// 0 and 1 fall back to 2 when their controller is null.
void BoardManager::startCinematicStartCam(int type)
{
    // A flight whose clip did not load is skipped: the board view shows.
    if ((type == 0 && m_pIntroCamera == nullptr) || (type == 1 && m_pResumeCamera == nullptr))
        type = 2;
    switch (type) {
    case 2:
        setCameraRoll(m_apBoardCameras[0], 0.0f);
        setPrimary(m_apBoardCameras[0], true, 0.5f, TXCameraTransition::transitionDecelerateAngle,
            nullptr);
        return;
    case 1:
        // The resume flight is started, updated once at its start and paused. It stays on that
        // frame until lookAtCurrentPlayer or lookAtPropertyGroup unpauses it.
        m_pResumeCamera->play(0, 0, false);
        m_pResumeCamera->update(0.0f);
        m_pResumeCamera->setPaused(true);
        setPrimary(m_pResumeCamera, false, 0.0f, TXCameraTransition::transitionAngle, nullptr);
        return;
    case 0:
        m_pIntroCamera->play(0, 0, false);
        // The intro camera is rolled by minus the UI angle, since positive is false.
        rotateCameraToCurrentOrientation(m_pIntroCamera->getCamera(), false);
        setPrimary(m_pIntroCamera, false, 0.0f, TXCameraTransition::transitionAngle, nullptr);
        return;
    default:
        return;
    }
}

void BoardManager::startCinematicCam(int type)
{
    CinematicCamera* cinematic = m_pCinematicCamera;
    if (cinematic == nullptr)
        return;
    // Returns the position of a seat's token, or the zero vector when the seat has none.
    const auto tokenAt = [this](short seat) {
        const Token* token = getToken(seat);
        return token != nullptr ? token->getPosition() : tarnex::TXVector3 {};
    };
    switch (type) {
    case 0:
        // Type 0 sets no path, starting from the current scene camera's view. It switches to the
        // cinematic camera unrolled and without transition, then updates it once after starting.
        cinematic->setPath(CinematicCamera::kNoPath, sceneCamera(), {}, {}, false);
        cinematic->setInitialView();
        setCameraRoll(cinematic, 0.0f);
        setPrimary(cinematic, false, 0.5f, TXCameraTransition::transitionAngle, nullptr);
        cinematic->start();
        cinematic->update(0.0f);
        return;
    case 1:
    case 2: {
        // Type 2 passes the current player's token as the first point and type 1 the winner's
        // token as the second. The other point stays zero, as do both without a game.
        const tarnex::TXVector3 a = type == 2 && m_pGame != nullptr
            ? tokenAt(m_pGame->getCurrentPlayerID())
            : tarnex::TXVector3 {};
        const tarnex::TXVector3 b = type == 1 && m_pGame != nullptr
            ? tokenAt(m_pGame->getWinnerID())
            : tarnex::TXVector3 {};
        cinematic->setPath(static_cast<signed char>(type), sceneCamera(), a, b, false);
        cinematic->setInitialView();
        // Unlike type 0, these paths are rolled by minus the seat angle and blended in over 0.5 s.
        setCameraRoll(cinematic, -seatAngle());
        setPrimary(cinematic, true, 0.5f, TXCameraTransition::transitionAngle, nullptr);
        cinematic->start();
        return;
    }
    case 3:
        if (m_pGoToJailCamera == nullptr)
            return; // the follow camera stays on the token in jail
        m_pGoToJailCamera->play(0, 0, false);
        setCameraRoll(m_pGoToJailCamera, -seatAngle());
        setPrimary(m_pGoToJailCamera, false, 0.0f, TXCameraTransition::transitionAngle, nullptr);
        return;
    default:
        // Any other type restarts the cinematic camera on whatever path it already has.
        cinematic->start();
        return;
    }
}

// Returns true when a playing intro or resume flight was stopped. Stopping the intro also turns to
// the current player; stopping the resume flight leaves the camera where it is.
bool BoardManager::cancelIntroResumeCam()
{
    const TXCameraController* current = sceneCamera();
    if (current == nullptr)
        return false;
    if (current == m_pIntroCamera && m_pIntroCamera->isPlaying()) {
        m_pIntroCamera->stop();
        lookAtCurrentPlayer(0.5f);
        return true;
    }
    if (current == m_pResumeCamera && m_pResumeCamera->isPlaying()) {
        m_pResumeCamera->stop();
        return true;
    }
    return false;
}

// Acts only while the manage view is the scene camera. Its state is copied into the vertical
// manage camera, which becomes the view and is switched to without transition.
void BoardManager::orientationChanged()
{
    TXCameraController* current = sceneCamera();
    if (m_pPropertyViewCamera == nullptr || current != m_pPropertyViewCamera
        || m_pManageCameraVert == nullptr)
        return;
    ManageCamera* previous = static_cast<ManageCamera*>(m_pPropertyViewCamera);
    m_pPropertyViewCamera = m_pManageCameraVert;
    m_pManageCameraVert->copy(previous);
    setPrimary(m_pManageCameraVert, false, 0.0f, TXCameraTransition::transitionAngle, nullptr);
}
