// The board's scene layer: visibility and the camera backup around a network
// override, the frame update, and how touches become a picked square
// (square + 300), a manage-view drag or a touch for the controller.
//
// The board's own picks are not steered here: the layer under test answers
// them itself (SteeredScene), so that the routing around them shows; the
// manage drags move the loaded board's real manage camera.
#include "BoardSceneFixture.h"

#include "board/scene/ISceneLayerHost.h"
#include "board/scene/ManageCamera.h"
#include "engine/txscene/TXSceneGraph.h"
#include "platform/os/CallRecord.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace BoardSceneTest {
namespace {

using tarnex::TXCameraController;
using tarnex::TXCameraTransition;
using tarnex::TXTouchArgs;

// The controller as the layer sees it: every answer set by the test; the
// controller's own touch handlers are recorded and answer `takes`.
class FakeController : public ISceneLayerHost {
public:
    // Each of the four touch handlers appends its own name to `calls` and returns `takes`. The log
    // shows whether the layer passed a touch on to the controller. The return value shows that the
    // layer hands back the controller's answer, where nonzero means the controller took the touch.
    int touchBegan(const TXTouchArgs&) override { return record("began"); }
    int touchMoved(const TXTouchArgs&) override { return record("moved"); }
    int touchEnded(const TXTouchArgs&) override { return record("ended"); }
    int touchCancelled() override { return record("cancelled"); }
    int getState() const override { return state; }
    int getNetworkOverrideState() const override { return overrideState; }
    bool isNetworkGameInProgress() const override { return networkGame; }
    bool isTableTop() const override { return tableTop; }
    bool hasPendingBuildingChanges() const override { return pendingBuild; }
    bool blocksBoardPicking() const override { return blocksPicking; }
    // Only the fifth flag, the trade one, is read. With tradeScreenUp set, a query that asks about
    // the trade screen sees a dialog, and one that leaves trade false does not. `dialog` makes
    // every query answer true. The trade-screen test depends on this split: drags ask about trade
    // and release picks do not.
    bool isDialogVisible(bool, bool, bool, bool, bool trade, bool, bool, bool, bool) const override
    {
        return dialog || (trade && tradeScreenUp);
    }
    int getBuildScreenSubstate() const override { return buildScreen; }
    bool isBuildScreenDraggingBuilding() const override { return draggingBuilding; }
    unsigned getUIOrientation() const override { return orientation; }
    bool refusesBoardCalls() const override { return refuses; }
    BoardManager* getBoardManager() override { return board; }

    // The defaults are state 0, no override (-1), no build screen (-1), orientation 1 and takes 0.
    // Under them, a touch the layer passes on is not taken unless a test sets `takes`.
    int state = 0;
    int overrideState = -1;
    bool networkGame = false;
    bool tableTop = false;
    bool pendingBuild = false;
    bool blocksPicking = false;
    bool dialog = false;
    bool tradeScreenUp = false;
    int buildScreen = -1;
    bool draggingBuilding = false;
    unsigned orientation = 1;
    bool refuses = false;
    // Stays null until SceneTouchTest's SetUp points it at the loaded board.
    BoardManager* board = nullptr;
    int takes = 0;
    std::vector<std::string> calls;

private:
    // Logs the call, then returns whatever `takes` holds at that moment. A test therefore sets
    // `takes` before the touch it wants answered.
    int record(const char* call)
    {
        calls.push_back(call);
        return takes;
    }
};

// A scene layer whose board picks answer what the test says.
class SteeredScene : public SceneManager {
public:
    using SceneManager::SceneManager;
    // squareAt answers pickSquareAt and nearestSquare answers pickNearestSquare, with -1 meaning
    // no square. `picks` logs which of the two was asked, in order. From it a test can tell a tap
    // picked through the square under the touch from a release picked through the nearest square.
    int squareAt = -1;
    int nearestSquare = -1;
    std::vector<std::string> picks;

protected:
    int pickSquareAt(float, float) override
    {
        picks.push_back("at");
        return squareAt;
    }
    int pickNearestSquare(float, float) override
    {
        picks.push_back("nearest");
        return nearestSquare;
    }
};

// By default the previous and current points are both (100, 100), which is a touch with no
// movement. A drag passes a different current point: (100,100) to (160,100) moves 60 pixels right.
TXTouchArgs Touch(int gesture, int prevX = 100, int prevY = 100, int x = 100, int y = 100)
{
    TXTouchArgs args;
    args.gesture = gesture;
    args.prevX = prevX;
    args.prevY = prevY;
    args.x = x;
    args.y = y;
    return args;
}

// Cameras at different places, so that a hand-over between them is a
// transition.
void Place(std::initializer_list<TXCameraController*> cameras)
{
    // The cameras stand 10 apart along x at height 50 and z 10, so the first is at x 0, the second
    // at 10 and the third at 20. Updating with all bits makes each placed position current before
    // any transition starts from it.
    float x = 0.0f;
    for (TXCameraController* c : cameras) {
        c->getCamera()->setLocalPosition(x, 50.0f, 10.0f);
        c->getCamera()->update(0.0f, tarnex::TXGraphObject::kAllBits);
        x += 10.0f;
    }
}

// The tests use the controller's state numbers as they stand. kStateTurn and kStateDecide are
// states in which a release may pick. kStateBuild is where drags turn the manage view.
// kOverrideManage is an override state that stops picks. kBuildScreenActive is the build-screen
// substate under which a touch-down picks.
constexpr int kStateTurn = 16;
constexpr int kStateBuild = 27;
constexpr int kStateDecide = 35;
constexpr int kOverrideManage = 47;
constexpr int kBuildScreenActive = 3;

// ---- Visibility and cameras (no drawing) ----

TEST(SceneLayerTest, HiddenAtCreationAndHeldDuringARefusingOverride)
{
    FakeController controller;
    // The graph is null: visibility alone needs no scene graph.
    SceneManager scene(nullptr);
    EXPECT_FALSE(scene.isVisible());
    scene.setGameController(&controller);
    scene.setVisible(true);
    EXPECT_TRUE(scene.isVisible());
    // While the controller refuses board calls, setVisible leaves visibility as it was. Once the
    // refusal ends, the same call takes effect.
    controller.refuses = true;
    scene.setVisible(false);
    EXPECT_TRUE(scene.isVisible()) << "a call the override does not own changes nothing";
    controller.refuses = false;
    scene.setVisible(false);
    EXPECT_FALSE(scene.isVisible());
}

TEST(SceneLayerTest, CameraRequestsDuringAnOverrideWaitInTheBackupSlot)
{
    tarnex::TXSceneGraph graph;
    graph.init();
    FakeController controller;
    SceneManager scene(&graph);
    scene.setGameController(&controller);
    TXCameraController board(-1), follow(-1), manage(-1);
    Place({&board, &follow, &manage});
    scene.setPrimaryCamera(&board, false, 0.0f, TXCameraTransition::transitionAngle, nullptr);
    ASSERT_EQ(graph.getCameraController(), &board);

    // The backup is taken before the refusal begins. During the refusal each setPrimaryCamera only
    // overwrites the backup slot. After two requests the slot holds the last one (manage), and
    // both the scene and the graph still show `board`.
    scene.backUpCamera();
    controller.refuses = true;
    scene.setPrimaryCamera(&follow, true, 1.0f, TXCameraTransition::transitionAngle, nullptr);
    scene.setPrimaryCamera(&manage, true, 1.0f, TXCameraTransition::transitionAngle, nullptr);
    EXPECT_EQ(scene.getCameraController(), &board) << "the scene keeps its camera";
    EXPECT_EQ(graph.getCameraController(), &board);
    EXPECT_EQ(scene.getBackupCamera(), &manage) << "the last request waits";

    controller.refuses = false;
    // The restore hands over the waiting camera with the restore's own duration, 0.5, rather than
    // the 1.0 each earlier request asked for, and it empties the slot.
    scene.restoreCameraFromBackup(true, 0.5f, TXCameraTransition::transitionAngle, nullptr);
    EXPECT_EQ(scene.getCameraController(), &manage);
    EXPECT_EQ(graph.getCameraController(), &manage);
    EXPECT_EQ(manage.getTransitionParams().duration, 0.5f);
    EXPECT_EQ(scene.getBackupCamera(), nullptr);

    // An empty slot changes nothing.
    scene.restoreCameraFromBackup(true, 0.5f, TXCameraTransition::transitionAngle, nullptr);
    EXPECT_EQ(graph.getCameraController(), &manage);
}

TEST(SceneLayerTest, TheFrameUpdateRunsTheCameraTransitionToItsEnd)
{
    tarnex::TXSceneGraph graph;
    graph.init();
    SceneManager scene(&graph);
    TXCameraController from(-1), to(-1);
    Place({&from, &to});
    // This call has no transition, so `from` becomes current at once. The next call starts a
    // 0.5-second linear transition to `to`.
    scene.setPrimaryCamera(&from, false, 0.0f, TXCameraTransition::transitionLinear, nullptr);
    scene.setPrimaryCamera(&to, true, 0.5f, TXCameraTransition::transitionLinear, nullptr);
    ASSERT_TRUE(to.isAnimating());
    // After 0.3 seconds, 0.2 of the 0.5 remains, so the camera is still animating. The second 0.3
    // brings the total to 0.6, past the end.
    scene.update(0.3f);
    EXPECT_TRUE(to.isAnimating());
    scene.update(0.3f);
    EXPECT_FALSE(to.isAnimating()) << "the scene is seen through the new camera itself";
}

TEST(SceneLayerTest, TheBoardBacksTheCameraUpAndRestoresItWithAnAngleTransition)
{
    tarnex::TXSceneGraph graph;
    graph.init();
    FakeController controller;
    SceneManager scene(&graph);
    scene.setGameController(&controller);
    TXCameraController first(-1), later(-1);
    Place({&first, &later});
    NetGame game;
    game.init();
    // A real board bound to this scene layer: its backUpCamera and restoreCameraFromBackup go
    // through the layer. CallRecord is cleared first, so the count below covers only the board
    // calls made here.
    BoardManager board;
    board.init(nullptr, &game, &scene, nullptr);
    Platform::Os::CallRecord::Clear();
    scene.setPrimaryCamera(&first, false, 0.0f, TXCameraTransition::transitionAngle, nullptr);
    board.backUpCamera();
    EXPECT_EQ(scene.getBackupCamera(), &first);
    controller.refuses = true;
    // This request comes during the refusal, so it only replaces `first` in the backup slot with
    // `later`.
    scene.setPrimaryCamera(&later, false, 0.0f, TXCameraTransition::transitionAngle, nullptr);
    controller.refuses = false;
    board.restoreCameraFromBackup(0.5f);
    EXPECT_EQ(graph.getCameraController(), &later);
    EXPECT_EQ(later.getTransitionParams().duration, 0.5f);
    // The call record shows the 0.5-second duration as 500.
    EXPECT_EQ(Platform::Os::CallRecord::Count("BoardManager::restoreCameraFromBackup(500)"), 1);
}

// ---- Touches over the loaded board ----

class SceneTouchTest : public BoardSceneFixture {
protected:
    void SetUp() override
    {
        // After loading board 0 outside table-top mode, the fake controller gets the real board
        // and a visible SteeredScene is laid over the fixture's graph. manage->setup(0) must leave
        // the frame at 0, which dragDirection reads as not moved; the pending-changes test relies
        // on this.
        BoardSceneFixture::SetUp();
        if (IsSkipped())
            return;
        load(0, false);
        controller.board = m_board.get();
        layer = std::make_unique<SteeredScene>(&m_graph);
        layer->setGameController(&controller);
        layer->setVisible(true);
        manage = m_board->getManageCamera(true);
        ASSERT_NE(manage, nullptr);
        manage->setup(0);
    }
    void TearDown() override
    {
        // The layer is dropped before the fixture tears down the graph and board it points at.
        layer.reset();
        BoardSceneFixture::TearDown();
    }
    // A drag's direction as the manage view took it: +1 forward, -1 back,
    // 0 not moved.
    int dragDirection() const
    {
        // A frame in the first half of the loop reads as forward and any other nonzero frame as
        // back. If the loop were 100 frames, frame 3 would give +1 and frame 97 would give -1.
        const float frame = manage->getFrame();
        return frame == 0.0f ? 0 : frame < ManageCamera::kLoopFrames / 2 ? 1 : -1;
    }

    FakeController controller;
    std::unique_ptr<SteeredScene> layer;
    ManageCamera* manage = nullptr;
};

TEST_F(SceneTouchTest, ATouchDownOnTheBuildScreenPicksASquareUnlessItIsASwipe)
{
    struct Case {
        const char* what;
        int gesture;
        int buildScreen;
        bool blocks;
        int square;
        bool picked;
    };
    // Only a plain touch or a move record picks, and only with the build screen active, picking
    // not blocked and a square found. A picked square comes out as square + 300 (0 gives 300, 39
    // gives 339) and the controller hears nothing. Every other case passes "began" to the
    // controller and leaves out at -1.
    const Case cases[] = {
        {"plain touch", tarnex::kGestureNone, kBuildScreenActive, false, 0, true},
        {"a move record", tarnex::kGestureMove, kBuildScreenActive, false, 39, true},
        {"swipe", tarnex::kGestureSwipeLeft, kBuildScreenActive, false, 5, false},
        {"build screen entering", tarnex::kGestureNone, 2, false, 5, false},
        {"no build screen", tarnex::kGestureNone, -1, false, 5, false},
        {"picking blocked", tarnex::kGestureNone, kBuildScreenActive, true, 5, false},
        {"no square there", tarnex::kGestureNone, kBuildScreenActive, false, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        controller.buildScreen = c.buildScreen;
        controller.blocksPicking = c.blocks;
        controller.calls.clear();
        // takes is 1 so that every case returns true. A pick returns true by itself, and a touch
        // passed on returns the controller's 1.
        controller.takes = 1;
        layer->squareAt = c.square;
        int out = -1;
        EXPECT_TRUE(layer->touchBegan(out, Touch(c.gesture)));
        EXPECT_EQ(out, c.picked ? c.square + 300 : -1);
        EXPECT_EQ(controller.calls,
            c.picked ? std::vector<std::string> {} : std::vector<std::string> {"began"});
    }
    // With takes at 0, a swipe passed on to the controller returns false.
    controller.takes = 0;
    int out = -1;
    EXPECT_FALSE(layer->touchBegan(out, Touch(tarnex::kGestureSwipeUp)))
        << "the controller's answer is the layer's";
}

TEST_F(SceneTouchTest, ATouchUpPicksTheNearestSquareWhereSquaresMayBeLookedAt)
{
    struct Case {
        const char* what;
        int state;
        bool network;
        int overrideState;
        bool dialog;
        int gesture;
        bool picked;
    };
    // A local turn picks. The decide state picks only in a network game. A swipe, a dialog or the
    // manage override stops the pick. A pick gives 12 + 300 = 312 and returns true; otherwise
    // touchEnded returns false (takes is 0) and out stays -1.
    const Case cases[] = {
        {"a local turn", kStateTurn, false, -1, false, tarnex::kGestureMove, true},
        {"a computer decides, network game", kStateDecide, true, -1, false, tarnex::kGestureMove,
            true},
        {"a computer decides, local game", kStateDecide, false, -1, false, tarnex::kGestureMove,
            false},
        {"a swipe", kStateTurn, false, -1, false, tarnex::kGestureSwipeRight, false},
        {"a dialog up", kStateTurn, false, -1, true, tarnex::kGestureMove, false},
        {"managing out of turn", kStateTurn, false, kOverrideManage, false, tarnex::kGestureMove,
            false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        controller.state = c.state;
        controller.networkGame = c.network;
        controller.overrideState = c.overrideState;
        controller.dialog = c.dialog;
        layer->nearestSquare = 12;
        // squareAt is -1, so the expected 312 can only come from the nearest-square pick.
        layer->squareAt = -1;
        int out = -1;
        EXPECT_EQ(layer->touchEnded(out, Touch(c.gesture)), c.picked);
        EXPECT_EQ(out, c.picked ? 312 : -1);
    }
}

TEST_F(SceneTouchTest, ATouchUpTheControllerTakesPicksNothing)
{
    controller.state = kStateTurn;
    // The controller takes the release, so the layer returns its true and asks neither pick.
    controller.takes = 1;
    layer->nearestSquare = 3;
    int out = -1;
    EXPECT_TRUE(layer->touchEnded(out, Touch(tarnex::kGestureMove)));
    EXPECT_EQ(out, -1);
    EXPECT_TRUE(layer->picks.empty());
}

TEST_F(SceneTouchTest, TheTradeScreenCountsAsADialogForDragsButNotForPicksOnRelease)
{
    controller.state = kStateTurn;
    // tradeScreenUp answers only the queries that ask about trade. A release in the turn state
    // still picks 7, giving 307, while a drag in the build state starts no manage drag.
    controller.tradeScreenUp = true;
    layer->nearestSquare = 7;
    int out = -1;
    EXPECT_TRUE(layer->touchEnded(out, Touch(tarnex::kGestureMove)));
    EXPECT_EQ(out, 307);
    controller.state = kStateBuild;
    layer->touchMoved(out, Touch(tarnex::kGestureMove, 100, 100, 150, 100));
    EXPECT_FALSE(layer->isManageDragInProgress());
}

TEST_F(SceneTouchTest, ADragInTheBuildStateTurnsTheManageViewAndItsReleasePicksNothing)
{
    controller.state = kStateBuild;
    controller.buildScreen = kBuildScreenActive;
    layer->squareAt = 14;
    int out = -1;
    EXPECT_TRUE(layer->touchBegan(out, Touch(tarnex::kGestureNone)));
    // With the build screen active, the touch-down picks 14, giving 314. The following 60-pixel
    // drag right is passed to the controller as "moved" and returns its false, while it also turns
    // the manage view forward.
    EXPECT_EQ(out, 314) << "the touch-down names the square for the build screen";
    out = -1;
    controller.calls.clear();
    EXPECT_FALSE(layer->touchMoved(out, Touch(tarnex::kGestureMove, 100, 100, 160, 100)));
    EXPECT_EQ(controller.calls, std::vector<std::string> {"moved"}) << "the drag takes nothing";
    EXPECT_TRUE(layer->isManageDragInProgress());
    EXPECT_EQ(dragDirection(), 1);
    EXPECT_TRUE(manage->isUpdating());

    // The last movement went back: the view coasts back.
    layer->picks.clear();
    // The release's last movement is 10 pixels back (160 to 150). The view is left coasting back
    // at -0.0001 and the drag ends without asking for a pick.
    EXPECT_FALSE(layer->touchEnded(out, Touch(tarnex::kGestureMove, 160, 100, 150, 100)));
    EXPECT_EQ(out, -1);
    EXPECT_TRUE(layer->picks.empty());
    EXPECT_FLOAT_EQ(manage->getVelocity(), -0.0001f);
    EXPECT_FALSE(layer->isManageDragInProgress());

    // A tap without movement picks through the square under the touch.
    EXPECT_TRUE(layer->touchEnded(out, Touch(tarnex::kGestureMove)));
    EXPECT_EQ(out, 314);
    EXPECT_EQ(layer->picks, (std::vector<std::string> {"at"}));
}

TEST_F(SceneTouchTest, PendingBuildingChangesOrADraggedBuildingKeepTheManageViewStill)
{
    controller.state = kStateBuild;
    controller.buildScreen = kBuildScreenActive;
    int out = -1;
    // Each block, on its own, keeps the frame at 0 and starts no drag.
    controller.pendingBuild = true;
    layer->touchMoved(out, Touch(tarnex::kGestureMove, 100, 100, 160, 100));
    EXPECT_EQ(dragDirection(), 0);
    controller.pendingBuild = false;
    controller.draggingBuilding = true;
    layer->touchMoved(out, Touch(tarnex::kGestureMove, 100, 100, 160, 100));
    EXPECT_EQ(dragDirection(), 0);
    EXPECT_FALSE(layer->isManageDragInProgress());
}

TEST_F(SceneTouchTest, TheDragRunsAlongTheBoardEdgeOfTheUIOrientation)
{
    // The finger goes 60 right and 20 up the screen.
    struct Case {
        bool tableTop;
        unsigned orientation;
        int direction;
    };
    // Each case gives tableTop, UI orientation and the expected direction. Outside table-top mode,
    // orientation 2 turns the view forward. In table-top mode, orientations 1 and 8 turn it
    // forward, 2 and 4 turn it back, and 3 leaves it still.
    const Case cases[]
        = {{false, 2, 1}, {true, 1, 1}, {true, 2, -1}, {true, 4, -1}, {true, 8, 1}, {true, 3, 0}};
    controller.state = kStateBuild;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tableTop << " " << c.orientation);
        // setup(0) before each case brings the frame back to 0, so each case is read from rest.
        manage->setup(0);
        controller.tableTop = c.tableTop;
        controller.orientation = c.orientation;
        int out = -1;
        layer->touchBegan(out, Touch(tarnex::kGestureNone));
        layer->touchMoved(out, Touch(tarnex::kGestureMove, 100, 100, 160, 80));
        EXPECT_EQ(dragDirection(), c.direction);
    }
}

TEST_F(SceneTouchTest, ACancelledDragSettlesTheViewAndKeepsItsFlag)
{
    controller.state = kStateBuild;
    int out = -1;
    // A drag in the build state starts the manage drag. The cancel is passed to the controller and
    // sets the view settling, but the drag flag stays set.
    layer->touchMoved(out, Touch(tarnex::kGestureMove, 100, 100, 160, 100));
    ASSERT_TRUE(layer->isManageDragInProgress());
    controller.calls.clear();
    layer->touchCancelled();
    EXPECT_EQ(controller.calls, std::vector<std::string> {"cancelled"});
    EXPECT_TRUE(manage->isSettling());
    EXPECT_TRUE(layer->isManageDragInProgress());
}

TEST_F(SceneTouchTest, AHiddenLayerTakesNoTouch)
{
    // A hidden layer passes neither touch to the controller and picks nothing. Both calls return
    // false even though takes is 1.
    layer->setVisible(false);
    controller.state = kStateTurn;
    controller.takes = 1;
    layer->nearestSquare = 1;
    int out = -1;
    EXPECT_FALSE(layer->touchBegan(out, Touch(tarnex::kGestureNone)));
    EXPECT_FALSE(layer->touchEnded(out, Touch(tarnex::kGestureMove)));
    EXPECT_EQ(out, -1);
    EXPECT_TRUE(controller.calls.empty());
}

TEST_F(SceneTouchTest, TheDrawnCameraAppliesTheSeatOrientationOnlyInTableTopMode)
{
    tarnex::TXCamera* camera = m_graph.getCameraController()->getRenderCamera();
    ASSERT_NE(camera, nullptr);
    for (bool tableTop : {true, false}) {
        controller.tableTop = tableTop;
        // render() sets whether the drawn camera applies the seat orientation. The loop checks
        // table-top mode first, so the second render must turn the setting off again.
        layer->render();
        EXPECT_EQ(camera->getApplyOrientation(), tableTop);
    }
}

} // namespace
} // namespace BoardSceneTest
