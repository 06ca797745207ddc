// Where the board's camera looks: the manage view's transitions and stops,
// the board cameras by kind, the opening flights a touch skips, the network
// override and the half-board views.
#include "BoardPlayFixture.h"

#include "board/scene/ManageCamera.h"
#include "board/scene/Token.h"
#include "engine/txcamera/TXAnimatedCamera.h"
#include "rules/Player.h"

#include <gtest/gtest.h>

#include <numbers>

namespace BoardSceneTest {
namespace {

using tarnex::TXCameraTransition;

// Adds helpers over the play fixture. The screen-size hook is a static that some tests set, so the
// destructor clears it to keep it from reaching later tests.
class BoardCameraDirectionTest : public BoardPlayFixture {
protected:
    ~BoardCameraDirectionTest() override { BoardManager::s_pfnScreenSizeClass = nullptr; }

    tarnex::TXCameraController* sceneCamera() const { return m_scene->getCameraController(); }
    // Moves the current player's token to x 5 at the given z and updates its node at once, so the
    // next look sees which half of the board it is on. ASSERT_NE only returns from this helper,
    // not from the test that calls it.
    void placeCurrentToken(float z)
    {
        Token* token = m_board->getToken(m_game.getCurrentPlayerID());
        ASSERT_NE(token, nullptr);
        token->setPosition({5, 0, z});
        token->updateTokenNodeImmediately();
    }
    // Static, so the captureless lambdas given to the screen-size hook can read it without a
    // capture.
    static inline int s_screenSize = 4;
};

// Each case starts from a duration of 1 and positive false. The stop, table-top mode and seat
// orientation then decide the time scale, the direction and the spline that comes back. For
// example, stop 0 in table-top mode with orientation 4 doubles the time to 2 and sets positive.
// Stop 4 picks the no-split spline.
TEST(ManageTransitionTest, StopsAndSeatOrientationsScaleTheTimeAndPickTheSplit)
{
    NetGame game;
    game.init();
    BoardManager board;
    board.init(nullptr, &game, nullptr, nullptr);
    const auto SA = TXCameraTransition::transitionSplineAngle;
    const auto NS = TXCameraTransition::transitionSplineAngleNoSplit;
    struct Case {
        int stop;
        bool tableTop;
        int orientation;
        float duration;
        bool positive;
        BoardManager::CameraTransitionFn fn;
    };
    // The last four rows give what an unknown stop or orientation leaves: duration 1, not
    // positive, and the split spline.
    const Case cases[] = {
        {0, true, 4, 2.0f, true, SA}, {0, false, 4, 1.0f, false, SA}, {0, true, 2, 1.5f, false, SA},
        {4, false, 1, 2.0f, false, NS}, {4, true, 8, 1.5f, false, NS},
        {5, true, 1, 1.5f, false, SA}, {7, true, 4, 1.5f, false, NS},
        {11, true, 2, 2.0f, false, SA}, {12, false, 1, 1.0f, false, SA}, // no such stop
        {-1, true, 4, 1.0f, false, SA}, {6, true, 3, 1.0f, false, SA}, // no such orientation
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
            << "stop " << c.stop << (c.tableTop ? " table-top " : " ") << c.orientation);
        // Both settings live on the shared game and player that modifyManageAnimParams reads, so
        // each pass sets them before the call.
        game.m_bTableTopMode = c.tableTop;
        game.getCurrentPlayer()->setScreenOrientation(c.orientation);
        float duration = 1.0f;
        bool positive = false;
        EXPECT_EQ(board.modifyManageAnimParams(c.stop, duration, positive), c.fn);
        EXPECT_FLOAT_EQ(duration, c.duration);
        EXPECT_EQ(positive, c.positive);
    }
}

// Square 12 shows its neighbour's group, the stop one below the group of square 11. Squares 15, 35
// and 5 go to stops 9, 11 and 8. Squares 0 and 30 are refused.
TEST_F(BoardCameraDirectionTest, AUtilityShowsItsNeighboursGroupAndStationsHaveTheirStops)
{
    struct Case {
        int gameType;
        short square;
        int stop; // -1: the look is refused
    };
    loadBoard(0);
    const int neighbour = m_game.getPropertyGroupID(11) - 1;
    for (const Case& c : {Case {0, 12, neighbour}, Case {0, 15, 9}, Case {0, 35, 11},
             Case {0, 5, 8}, Case {0, 0, -1}, Case {0, 30, -1}}) {
        SCOPED_TRACE(c.square);
        // -7 is a value no look sets, so a refused look shows up as the stop left unchanged.
        m_board->setManageStop(-7);
        const int placed = m_board->lookAtPropertyGroup(c.square, 0.5f);
        EXPECT_EQ(placed, c.stop >= 0 ? 1 : 0);
        EXPECT_EQ(m_board->getManageStop(), c.stop >= 0 ? c.stop : -7);
        // The next look must wait for this one to finish, because a look is refused while the
        // scene camera is moving.
        runUntil([&] { return !sceneCamera()->isAnimating(); }, 3.0f);
    }
    // After an accepted look, the scene is left on the manage camera of the true variant.
    EXPECT_EQ(sceneCamera(), m_board->getManageCamera(true));

    // Group numbers past the colour groups would land on the stations'
    // stops (9 to 11): a rule pack that gives one is refused the look.
    for (int group : {11, 12}) {
        SCOPED_TRACE(group);
        // Giving square 1 group 11 or 12 and rebuilding the index makes the look map to a station
        // stop, which is refused.
        m_game.m_Squares[0][1].groupId = group;
        m_game.indexGroups();
        m_board->setManageStop(-7);
        EXPECT_EQ(m_board->lookAtPropertyGroup(1, 0.5f), 0);
        EXPECT_EQ(m_board->getManageStop(), -7);
    }

    // On board 3, square 12 goes to stop 9 instead of its neighbour's group.
    loadBoard(3);
    ASSERT_EQ(m_board->lookAtPropertyGroup(12, 0.5f), 1);
    EXPECT_EQ(m_board->getManageStop(), 9);
}

TEST_F(BoardCameraDirectionTest, ALookWaitsWhileTheScenesCameraMoves)
{
    loadBoard();
    // Kind 5 starts an animated move, so both look calls below return 0 and the stop stays -7.
    m_board->ChangeToBoardCamera(5);
    ASSERT_TRUE(sceneCamera()->isAnimating());
    m_board->setManageStop(-7);
    EXPECT_EQ(m_board->lookAtPropertyGroup(1, 0.5f), 0);
    EXPECT_EQ(m_board->getManageStop(), -7);
    EXPECT_EQ(m_board->lookAtCurrentPlayer(0.5f), 0);
    runUntil([&] { return !sceneCamera()->isAnimating(); }, 1.0f);
    EXPECT_EQ(m_board->lookAtPropertyGroup(1, 0.5f), 1);
}

TEST_F(BoardCameraDirectionTest, BoardCameraKindsPickTheirSlotAndZoom)
{
    loadBoard();
    struct Case {
        int kind;
        // Kinds 8 and 0 keep the current camera; the zoom is then left as the previous kind set
        // it.
        int slot; // -1: nothing changes
        BoardManager::CameraZoomType zoom;
    };
    const Case cases[] = {
        {5, 1, BoardManager::kZoomFullBoard},
        {4, 0, BoardManager::kZoomFullBoard},
        {2, 2, BoardManager::kZoomHalfBoard},
        {8, -1, BoardManager::kZoomHalfBoard},
        {0, -1, BoardManager::kZoomHalfBoard},
        {7, 5, BoardManager::kZoomHalfBoard},
        {1, 0, BoardManager::kZoomFullBoard},
        {3, 3, BoardManager::kZoomHalfBoard},
        {6, 4, BoardManager::kZoomHalfBoard},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        tarnex::TXCameraController* before = sceneCamera();
        m_board->ChangeToBoardCamera(c.kind);
        EXPECT_EQ(sceneCamera(), c.slot >= 0 ? m_board->getBoardCamera(c.slot) : before);
        EXPECT_EQ(m_board->getCameraZoomType(), c.zoom);
        runUntil([&] { return !sceneCamera()->isAnimating(); }, 1.0f);
    }
    // Only four dock requests come out of the nine changes, and they arrive in this order.
    EXPECT_EQ(m_host.docks, (std::vector<std::pair<int, int>> {{1, 2}, {1, 0}, {1, 0}, {1, 2}}));
}

TEST_F(BoardCameraDirectionTest, ATouchDuringTheIntroFlightTurnsToTheBoardView)
{
    loadBoard();
    m_board->startCinematicStartCam(0);
    tarnex::TXAnimatedCamera* intro = m_board->getIntroCamera();
    ASSERT_EQ(sceneCamera(), intro);
    // The predicate never holds, so the full 0.5 s of the intro plays out before the skip.
    runUntil([] { return false; }, 0.5f);
    ASSERT_TRUE(intro->isPlaying());
    // A skip stops the intro and moves to board camera 0 with a 0.5 s transition. A second skip
    // finds nothing playing and returns false.
    EXPECT_TRUE(m_board->cancelIntroResumeCam());
    EXPECT_FALSE(intro->isPlaying());
    EXPECT_EQ(sceneCamera(), m_board->getBoardCamera(0));
    EXPECT_FLOAT_EQ(sceneCamera()->getTransitionParams().duration, 0.5f);
    EXPECT_FALSE(m_board->cancelIntroResumeCam()) << "nothing left to skip";
}

TEST_F(BoardCameraDirectionTest, TheResumeFlightWaitsPausedForTheFirstLook)
{
    loadBoard();
    // Start kind 1 uses the resume flight, which starts out paused.
    m_board->startCinematicStartCam(1);
    tarnex::TXAnimatedCamera* resume = m_board->getResumeCamera();
    ASSERT_EQ(sceneCamera(), resume);
    EXPECT_TRUE(resume->isPaused());
    // The first look only resumes the flight and returns 0. The second look switches to board
    // camera 0.
    EXPECT_EQ(m_board->lookAtCurrentPlayer(0.5f), 0);
    EXPECT_TRUE(resume->isPlaying());
    EXPECT_EQ(m_board->lookAtCurrentPlayer(0.5f), 1);
    EXPECT_EQ(sceneCamera(), m_board->getBoardCamera(0));
}

TEST_F(BoardCameraDirectionTest, DuringAnOverrideTheBoardAsksForItsMainViewAtOnce)
{
    // A phone showing half the board would otherwise turn to a half view and
    // dock the screens for it.
    BoardManager::s_pfnScreenSizeClass = [] { return s_screenSize; };
    s_screenSize = 2;
    loadBoard();
    m_board->setCameraZoomType(BoardManager::kZoomHalfBoard);
    placeCurrentToken(6.0f);
    m_board->ChangeToBoardCamera(5);
    runUntil([&] { return !sceneCamera()->isAnimating(); }, 1.0f);
    // While the host reports an override, the look asks for camera 0 with no transition and sends
    // no dock request.
    m_host.overriding = true;
    m_host.docks.clear();
    EXPECT_EQ(m_board->lookAtCurrentPlayer(0.5f), 1);
    // Board camera 0 is asked for without a transition; the scene layer keeps
    // it in its backup slot until the override ends.
    tarnex::TXCameraController* main = m_board->getBoardCamera(0);
    EXPECT_FALSE(main->isAnimating());
    EXPECT_NE(sceneCamera(), m_board->getBoardCamera(3));
    EXPECT_TRUE(m_host.docks.empty());
    EXPECT_FALSE(m_board->isAnimating());
}

TEST_F(BoardCameraDirectionTest, HalfBoardViewsFollowTheSideOfTheCurrentToken)
{
    BoardManager::s_pfnScreenSizeClass = [] { return s_screenSize; };
    s_screenSize = 2;
    loadBoard();
    m_board->setCameraZoomType(BoardManager::kZoomHalfBoard);
    struct Case {
        float z;
        int slot;
        std::pair<int, int> dock;
    };
    for (const Case& c : {Case {6.0f, 3, {1, 0}}, Case {-6.0f, 2, {1, 2}}, Case {0.0f, 2, {1, 2}},
             Case {0.5f, 3, {1, 0}}}) {
        SCOPED_TRACE(c.z);
        // The primary camera is reset to board camera 1 with no transition, so every case starts
        // from the same view.
        m_scene->setPrimaryCamera(m_board->getBoardCamera(1), false, 0.0f, nullptr, nullptr);
        placeCurrentToken(c.z);
        m_host.docks.clear();
        EXPECT_EQ(m_board->lookAtCurrentPlayer(0.5f), 1);
        EXPECT_EQ(sceneCamera(), m_board->getBoardCamera(c.slot));
        EXPECT_EQ(m_host.docks, (std::vector<std::pair<int, int>> {c.dock}));
        // A positive half-board offset goes with camera 3. For example, z 6 and z 0.5 give 3 and
        // dock {1, 0}, while z -6 and z 0 give 2 and dock {1, 2}.
        EXPECT_EQ(m_board->getTokenHalfBoardOffset(m_game.getCurrentPlayerID()) > 0, c.slot == 3);
        runUntil([&] { return !sceneCamera()->isAnimating(); }, 1.0f);
    }
    // The whole board on a phone: board camera 1.
    m_board->setCameraZoomType(BoardManager::kZoomFullBoard);
    // Kind 3 sets half zoom, as in the kinds table, so full zoom is set again after it settles.
    m_board->ChangeToBoardCamera(3);
    runUntil([&] { return !sceneCamera()->isAnimating(); }, 1.0f);
    m_board->setCameraZoomType(BoardManager::kZoomFullBoard);
    EXPECT_EQ(m_board->lookAtCurrentPlayer(0.5f), 1);
    EXPECT_EQ(sceneCamera(), m_board->getBoardCamera(1));
}

TEST_F(BoardCameraDirectionTest, TableTopCamerasTurnByTheSeatAndTheInterface)
{
    loadBoard(0, true);
    m_game.getCurrentPlayer()->setScreenOrientation(2);
    m_host.uiOrientation = 4;
    tarnex::TXCamera* camera = m_board->getBoardCamera(0)->getCamera();
    // Rolling by seat only applies to cameras that carry the fixed-orientation flag.
    ASSERT_NE(camera->getCameraFlags() & tarnex::TXCamera::kFixedOrientation, 0u);
    // With seat orientation 2 and interface orientation 4, the roll is π with the flag true and -π
    // with it false.
    m_board->rotateCameraToCurrentOrientation(camera, true);
    EXPECT_FLOAT_EQ(camera->getRoll(), std::numbers::pi_v<float>);
    m_board->rotateCameraToCurrentOrientation(camera, false);
    EXPECT_FLOAT_EQ(camera->getRoll(), -std::numbers::pi_v<float>);
    // The manage view of the build state, turned by the seat, hands back to
    // a level board view.
    m_state = 27;
    frame();
    ASSERT_EQ(m_board->lookAtPropertyGroup(1, 0.5f), 1);
    ASSERT_EQ(sceneCamera(), m_board->getManageCamera(true));
    runUntil([&] { return !sceneCamera()->isAnimating(); }, 3.0f);
    // A stray roll on board camera 0 shows that the look back from the manage view levels it to 0.
    m_board->getBoardCamera(0)->getCamera()->setRoll(1.0f);
    EXPECT_EQ(m_board->lookAtCurrentPlayer(0.5f), 1);
    EXPECT_FLOAT_EQ(m_board->getBoardCamera(0)->getCamera()->getRoll(), 0.0f);
}

} // namespace
} // namespace BoardSceneTest
