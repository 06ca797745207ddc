// The board's own camera controllers: the follow camera's views, the
// cinematic way points and the manage view's stops, drag and settle.
#include "BoardSceneFixture.h"

#include "board/scene/CinematicCamera.h"
#include "board/scene/ManageCamera.h"
#include "board/scene/Token.h"
#include "board/scene/TokenFollowCamera.h"
#include "flow/events/EventHandler.h"
#include "platform/os/CallRecord.h"

#include <gtest/gtest.h>

#include <vector>

namespace BoardSceneTest {
namespace {

using Platform::Os::CallRecord;

// Records the id of each event it handles, in order. It drops any events still queued before it is
// destroyed.
class Inbox : public EventHandler {
public:
    ~Inbox() { discardQueuedEvents(); }
    int handleEvent(unsigned id, void*) override
    {
        ids.push_back(id);
        return 1;
    }
    std::vector<unsigned> ids;
};

// Frame 480 and frame 9.5 both give stop 0, so the end of the loop counts as stop 0. The fast
// range covers 34 to 128 and also 412, but not 129.
TEST(ManageStopTest, NearestStopCountsStopZeroAtTheLoopsEnd)
{
    struct Case {
        float frame;
        int stop;
    };
    for (const Case& c : {Case {480, 0}, Case {17, 8}, Case {9.5f, 0}, Case {26.5f, 1},
             Case {140, 9}, Case {400, 11}}) {
        EXPECT_EQ(ManageCamera::nearestStop(c.frame), c.stop) << c.frame;
    }
    EXPECT_TRUE(ManageCamera::inFastRange(34));
    EXPECT_TRUE(ManageCamera::inFastRange(128));
    EXPECT_FALSE(ManageCamera::inFastRange(129));
    EXPECT_TRUE(ManageCamera::inFastRange(412));
}

// The orbit has five way points. The first update starts one win animation. After 47 frames at 30
// per second, each other player has had a lose animation. Five more seconds end the orbit and post
// a single ended event.
TEST(CinematicCameraTest, WinnersOrbitTimesItsAnimationsAndEndsOnce)
{
    NetGame game;
    game.init();
    Inbox inbox;
    BoardManager board;
    board.init(&inbox, &game, nullptr, nullptr);
    CinematicCamera& camera = *board.getCinematicCamera();
    camera.setPath(CinematicCamera::kGameOverOrbit, nullptr, {}, {1, 0, 2}, false);
    EXPECT_EQ(camera.getWayPointCount(), 5);
    CallRecord::Clear();
    camera.start();
    camera.update(0.1f);
    EXPECT_EQ(CallRecord::Count("BoardManager::startWinAnimForPlayerID("), 1);
    EXPECT_EQ(CallRecord::Count("BoardManager::startLoseAnimForPlayerID("), 0);
    // 47 frames is one frame to start, 45 frames for 1.5 s, and one more frame for the lose
    // animations to begin.
    for (int frame = 0; frame < 47; ++frame) // a frame to start, 1.5 s, a frame to go on
        camera.update(1.0f / 30);
    EXPECT_EQ(
        CallRecord::Count("BoardManager::startLoseAnimForPlayerID("), game.getNumPlayers() - 1);
    for (int frame = 0; frame < 30 * 5; ++frame)
        camera.update(1.0f / 30);
    inbox.processEvents();
    EXPECT_EQ(inbox.ids, std::vector<unsigned> {CinematicCamera::kOrbitEndedEvent});
    EXPECT_FALSE(camera.isRunning());
}

// Points can only be added up to kMaxWayPoints, and none can be added once the camera has started.
TEST(CinematicCameraTest, WayPointsAreLimitedAndAStallFrameIsSkipped)
{
    CinematicCamera camera;
    for (int i = 0; i < CinematicCamera::kMaxWayPoints; ++i)
        EXPECT_TRUE(camera.AddWayPoint(0, 0, 0, 0.1f * float(i), -0.5f, 20, 1.0f));
    EXPECT_FALSE(camera.AddWayPoint(0, 0, 0, 0, 0, 20, 1.0f));
    camera.start();
    camera.update(0.1f); // point 0 at once
    camera.update(0.1f); // the transition to point 1 starts
    EXPECT_FALSE(camera.AddWayPoint(0, 0, 0, 0, 0, 20, 1.0f));
    const float elapsed = camera.getTransitionParams().elapsed;
    // A 0.5 s step leaves the transition's elapsed time unchanged, while the 0.2 s step after it
    // moves it on.
    camera.update(0.5f);
    EXPECT_EQ(camera.getTransitionParams().elapsed, elapsed);
    camera.update(0.2f);
    EXPECT_GT(camera.getTransitionParams().elapsed, elapsed);
}

// The camera moves along the line from its target toward its position. With target (1, 0, 1) and
// position (1, 3, 5) the offset is (0, 3, 4), length 5. A distance of 10 scales it to (0, 6, 8),
// which puts the camera at (1, 6, 9).
TEST(LookAtCameraTest, DistanceSlidesAlongTheLineOfSight)
{
    LookAtCamera camera;
    camera.setTarget(1, 0, 1);
    camera.setPosition(1, 3, 5);
    camera.setDistance(10);
    const tarnex::TXVector3 p = camera.getCamera()->getLocalPosition();
    EXPECT_NEAR(p.x, 1.0f, 1e-5f);
    EXPECT_NEAR(p.y, 6.0f, 1e-5f);
    EXPECT_NEAR(p.z, 9.0f, 1e-5f);
    camera.setPosition(1, 0, 1);
    camera.setDistance(5); // on its target: no line to follow
    // A zero offset has no direction, so y stays at 0 rather than moving.
    EXPECT_EQ(camera.getCamera()->getLocalPosition().y, 0.0f);
}

class LoadedCamerasTest : public BoardSceneFixture {
protected:
    void SetUp() override
    {
        BoardSceneFixture::SetUp();
        // Loading board 0 is skipped when the base setup skipped the test.
        if (!IsSkipped())
            load(0, false);
    }
};

// Gives the manage camera a pending flag and a managed square that the tests set and check.
class BuildHost : public ManageCamera::Host {
public:
    bool hasPendingBuildingChanges() const override { return pending; }
    bool canManagePlayerBuild() const override { return false; }
    short getManagedSquare() const override { return square; }
    void setManagedSquare(short s) override { square = s; }
    bool buildScreenTakesNotices() const override { return true; }
    bool pending = false;
    short square = -1;
};

// For a token at (10, 0, 10), the centre view aims 5 above the token from 15 away. The yaw of
// about 3.927 is 5π/4.
TEST_F(LoadedCamerasTest, FollowCameraCentreViewOfATokenAt10And10)
{
    Token* token = m_board->getToken(0);
    ASSERT_NE(token, nullptr);
    token->setPosition({10, 0, 10});
    token->updateTokenNodeImmediately();
    m_game.m_sCurrentPlayer = 0;
    TokenFollowCamera& camera = *m_board->getTokenFollowCamera();
    camera.chooseFollowType();
    EXPECT_EQ(camera.getFollowType(), TokenFollowCamera::kCentreView);
    const auto& v = camera.getView();
    EXPECT_NEAR(v.target.x, 10.0f, 1e-5f);
    EXPECT_NEAR(v.target.y, 5.0f, 1e-5f);
    EXPECT_NEAR(v.target.z, 10.0f, 1e-5f);
    EXPECT_NEAR(v.distance, 15.0f, 1e-4f);
    EXPECT_NEAR(v.yaw, 3.9269908f, 1e-5f);
    EXPECT_NEAR(v.pitch, -0.3398369f, 1e-5f);
}

TEST_F(LoadedCamerasTest, ManageViewSettlesForwardOverTheLoopsEnd)
{
    ManageCamera& camera = *m_board->getManageCamera(true);
    Inbox controller;
    BuildHost host;
    camera.init(&controller, nullptr, m_board.get());
    camera.setHost(&host, &m_game);
    // Stop 7 starts at frame 412, which is inside the fast range.
    camera.setup(7);
    EXPECT_NEAR(camera.getFrame(), 412.0f, 0.01f);
    // 68/30/7 seconds at seven times the speed moves 68 frames, from 412 to the loop end at 480.
    camera.updateManageAnim(68.0f / 30 / 7); // the corner runs seven times as fast
    EXPECT_NEAR(camera.getFrame(), 480.0f, 0.05f);
    // Reaching the loop end counts as stop 0, and the host's square becomes the first property of
    // group 1.
    camera.update(0.0f);
    EXPECT_EQ(camera.getStop(), 0);
    EXPECT_EQ(host.square, m_game.getFirstPropertyofGroup(1));
    camera.setManageVelocity(0.0f);
    EXPECT_TRUE(camera.isSettling());
    // With the velocity at zero the camera settles, starting from frame -21, and 16 frames at 30
    // per second bring it to exactly 0. The settled event goes out on the frame after that.
    EXPECT_NEAR(camera.getSettleStart(), -21.0f, 0.05f);
    for (int frame = 0; frame < 16; ++frame)
        camera.update(1.0f / 30);
    EXPECT_FALSE(camera.isSettling());
    EXPECT_EQ(camera.getFrame(), 0.0f);
    camera.update(1.0f / 30); // the arrival notice goes out
    controller.processEvents();
    EXPECT_EQ(controller.ids, std::vector<unsigned> {ManageCamera::kSettledEvent});
}

TEST_F(LoadedCamerasTest, ManageDragSpeedVelocityAndPendingChanges)
{
    ManageCamera& camera = *m_board->getManageCamera(false);
    BuildHost host;
    camera.setHost(&host, &m_game);
    camera.setup(0);
    camera.updateManageAnim(0.1f);
    const float slow = camera.getFrame();
    camera.setup(1);
    camera.updateManageAnim(0.1f);
    // Stop 1 starts at frame 34 in the fast range, and the same 0.1 s moves it seven times as far
    // as from stop 0.
    const float fast = camera.getFrame() - 34.0f;
    EXPECT_NEAR(fast / slow, 7.0f, 0.01f);

    camera.setManageVelocity(10.0f);
    // A drag velocity of 10 is capped at 6.
    EXPECT_EQ(camera.getVelocity(), 6.0f);
    camera.setup(3);
    // A velocity this small is cut to 0 on the next update, and the camera then settles.
    camera.setManageVelocity(0.0001f);
    camera.update(1.0f / 30);
    EXPECT_EQ(camera.getVelocity(), 0.0f);
    EXPECT_TRUE(camera.isSettling());

    camera.setup(3);
    // While the host has pending building changes, a zero velocity does not start a settle.
    host.pending = true;
    camera.setManageVelocity(0.0f);
    EXPECT_FALSE(camera.isSettling());
}

} // namespace
} // namespace BoardSceneTest
