// Tokens walking the loaded sample boards: lanes, the salary at the start
// square, corner turns, stopping early, waiting for the camera, the speed
// board's level choice and level change, and moves with nothing to show.
#include "BoardSceneFixture.h"
#include "TokenTestSupport.h"

#include "board/scene/TokenFollowCamera.h"
#include "board/scene/TokenLanes.h"
#include "engine/txutility/TXUtil.h"
#include "platform/os/CallRecord.h"

#include <gtest/gtest.h>

#include <cmath>

namespace BoardSceneTest {
namespace {

using tarnex::TXVector3;

// 32 frames make one second: TheMoveWaits counts exactly 32 after arrival.
constexpr float kFrame = 1.0f / 32; // exact in binary: timers count down to 0

class TokenMovesTest : public BoardSceneFixture {
protected:
    void SetUp() override
    {
        BoardSceneFixture::SetUp();
        if (IsSkipped())
            return;
        // The fixed replay seed makes each walk repeat frame for frame. TearDown ends the replay
        // only when SetUp got past the skip.
        tarnex::TXUtil::seedForReplay(3, 3);
        m_board->setTokenHost(&m_host);
        // The pass-go callback adds one to m_passGoCalls through its user pointer, so tests can
        // count passes.
        m_board->setPassGoCallback([](void* user) { ++*static_cast<int*>(user); }, &m_passGoCalls);
    }
    void TearDown() override
    {
        if (!IsSkipped())
            tarnex::TXUtil::endReplay();
        BoardSceneFixture::TearDown();
    }

    // A running game of the board's type with seat 0 to move.
    void startOn(int gameType)
    {
        // Seat 0 moves first, seat 0 is forced current and the salary is 200. load must report 6
        // for the board of that type.
        m_game.setGameType(gameType);
        m_game.setStartingPlayer(0);
        m_game.startGame();
        m_game.m_sCurrentPlayer = 0;
        m_game.m_iSalary = 200;
        ASSERT_EQ(load(gameType, false), 6);
    }
    // Seat 0 stands on `from` (its token too) and the model moves it to `to`.
    void moveFromTo(short from, short to)
    {
        // The token is teleported to `from` and the previous square set before the new one.
        // moveToken then sees a move from `from` to `to`; for example, 38 to 2 walks through 39, 0
        // and 1.
        Player& p = *m_game.getPlayer(0);
        p.setSquare(from);
        m_board->teleportToken(0, from);
        p.setPreviousSquare(from);
        p.setSquare(to);
        m_board->moveToken(0);
    }
    // Frames until the move has ended (or the limit).
    int walk(int limit = 2000)
    {
        // Returns the frames stepped. The limit stops a move that never ends, so the test's next
        // expectation fails instead of hanging.
        int frames = 0;
        while (m_board->isTokenMoving() && frames < limit) {
            StepTokens(*m_board, m_game, kFrame, m_scene.get());
            ++frames;
        }
        return frames;
    }
    TXVector3 lane(short seat, short square) const
    {
        TXVector3 p;
        // Only x and z come from the board; y keeps the vector's default.
        m_board->getLaneCoords(seat, square, p.x, p.z);
        return p;
    }
    // The way the token faces: its rotation applied to +z.
    TXVector3 facing(const Token& token) const
    {
        // heading does the same for one of the board's facing quaternions, so the two can be
        // compared.
        return token.getRotation().transformVector({0, 0, 1});
    }
    static TXVector3 heading(const tarnex::TXVector4& q)
    {
        tarnex::TXMatrix44 m;
        m.setRotateQuat(q);
        return m.transformVector({0, 0, 1});
    }
    static float degreesBetween(const TXVector3& a, const TXVector3& b)
    {
        // The cosine is clamped to [-1, 1] so that rounding just past 1 cannot make acos return
        // NaN. South against west gives 90 degrees.
        const float c = a.dot(b) / (a.length() * b.length());
        return std::acos(std::clamp(c, -1.0f, 1.0f)) * 180.0f / 3.14159265f;
    }

    RecordingTokenHost m_host;
    int m_passGoCalls = 0;
};

TEST_F(TokenMovesTest, LanesShareEachSquareAmongTheSeatsOfTheGame)
{
    startOn(0);
    struct Case {
        short seats;
        short square;
    };
    // Four and two seats are tried on squares 5, 15 and 33, which are not all on one side. Each
    // seat's lane must match TokenLanePoint at the tile centre for that side and stay inside the
    // tile's rect.
    for (const Case& c : {Case {4, 5}, Case {2, 5}, Case {4, 15}, Case {2, 33}}) {
        SCOPED_TRACE(testing::Message() << c.seats << " seats, square " << c.square);
        m_game.setNumPlayers(c.seats);
        const tarnex::TXRectF& r = m_board->getTileRect(c.square);
        for (short seat = 0; seat < c.seats; ++seat) {
            float x = 0, z = 0;
            TokenLanePoint(BoardSideOfSquare(c.square, false), r.x + r.width / 2,
                r.y + r.height / 2, c.seats, seat, x, z);
            const TXVector3 p = lane(seat, c.square);
            EXPECT_NEAR(p.x, x, 1e-5f) << seat;
            EXPECT_NEAR(p.z, z, 1e-5f) << seat;
            EXPECT_TRUE(r.containsWithin(p.x, p.z, 0.0f)) << seat;
        }
        // The last seat stands at the far end of the segment, the others
        // evenly before it.
        const TXVector3 first = lane(0, c.square);
        const TXVector3 last = lane(short(c.seats - 1), c.square);
        // The step is the first-to-last distance over seats - 1. The expected value is the sum of
        // the two constants over the seat count: about 1.1112 for 4 seats and 2.2223 for 2.
        const float step = (last - first).length() / float(c.seats - 1);
        EXPECT_NEAR(step, (2.2223333f + 2.2223334f) / float(c.seats), 1e-4f);
    }
}

TEST_F(TokenMovesTest, PassingTheStartSquarePaysOnceOnArrivalThereAndTurnsTheToken)
{
    startOn(0);
    Token& token = *m_board->getToken(0);
    const int cash = m_game.getPlayer(0)->getCash();
    moveFromTo(38, 2);
    EXPECT_TRUE(m_board->isTokenMoving());
    // Moving 38 to 2, the token starts on side 4, facing south, and must turn at the corner
    // between 39 and 0.
    const TXVector3 south = heading(BoardManager::m_vFaceS);
    const TXVector3 west = heading(BoardManager::m_vFaceW);
    EXPECT_LT(degreesBetween(facing(token), south), 1.0f) << "side 4 faces south";

    const TXVector3 from = lane(0, 39);
    const TXVector3 to = lane(0, 0);
    int payments = 0;
    bool turnedHalfWay = false;
    int lastCash = cash;
    for (int frame = 0; frame < 2000 && m_board->isTokenMoving(); ++frame) {
        StepTokens(*m_board, m_game, kFrame, m_scene.get());
        const TXVector3 p = token.getPosition();
        // f projects the token onto the segment from lane 39 to lane 0: it is 0 at 39 and 1 at 0.
        // Between 0.4 and 0.6 the token is mid-turn and must face about 45 degrees from both south
        // and west.
        const float f = (p - from).dot(to - from) / (to - from).dot(to - from);
        const short tile = m_board->getTileOfPlayer(0);
        if (f > 0.4f && f < 0.6f && (tile == 39 || tile == 0)) {
            // Half-way into the corner the token faces between south and west.
            turnedHalfWay = std::fabs(degreesBetween(facing(token), south) - 45.0f) < 10.0f
                && std::fabs(degreesBetween(facing(token), west) - 45.0f) < 10.0f;
        }
        const int now = m_game.getPlayer(0)->getCash();
        // Every cash change counts as a payment. Each one must be exactly 200 and made on tile 0.
        // The walk must end with one payment and one pass-go call, on square 2's lane, facing west
        // and idle.
        if (now != lastCash) {
            ++payments;
            EXPECT_EQ(now - lastCash, 200);
            EXPECT_EQ(m_board->getTileOfPlayer(0), 0) << "paid on arriving at the start square";
        }
        lastCash = now;
    }
    EXPECT_FALSE(m_board->isTokenMoving());
    EXPECT_EQ(payments, 1);
    EXPECT_EQ(m_passGoCalls, 1);
    EXPECT_TRUE(turnedHalfWay);
    EXPECT_EQ(m_board->getTileOfPlayer(0), 2);
    EXPECT_NEAR((token.getPosition() - lane(0, 2)).length(), 0.0f, 1e-4f);
    EXPECT_LT(degreesBetween(facing(token), west), 1.0f) << "side 1 faces west";
    EXPECT_EQ(token.getState(), Token::kStateIdle);
}

TEST_F(TokenMovesTest, LandingOnTheStartSquarePaysTheDoubleSalaryOfTheHouseRule)
{
    struct Case {
        bool doubleRule;
        int paid;
    };
    startOn(0);
    for (const Case& c : {Case {false, 200}, Case {true, 400}}) {
        SCOPED_TRACE(c.doubleRule);
        // Cash is measured per case, so the walk 37 to 0, which lands on the start square, pays
        // 200 without the rule and 400 with it.
        m_game.m_bDoubleSalaryOnStart = c.doubleRule;
        const int cash = m_game.getPlayer(0)->getCash();
        moveFromTo(37, 0);
        walk();
        EXPECT_EQ(m_game.getPlayer(0)->getCash() - cash, c.paid);
        EXPECT_EQ(m_board->getTileOfPlayer(0), 0);
    }
}

TEST_F(TokenMovesTest, AStopDuringTheWalkJumpsToTheSquarePayingForTheStartSquareAhead)
{
    struct Case {
        short from, to;
        int paid;
    };
    startOn(0);
    // 35 to 4 passes the start square, so the stop pays 200; 3 to 9 passes nothing and pays 0.
    // Stepping until the walk clip plays puts the stop mid-walk. The stop takes effect on the next
    // step: the token is on the destination, paid and unqueued. Walking on afterwards pays nothing
    // more.
    for (const Case& c : {Case {35, 4, 200}, Case {3, 9, 0}}) {
        SCOPED_TRACE(testing::Message() << c.from << " to " << c.to);
        const int cash = m_game.getPlayer(0)->getCash();
        moveFromTo(c.from, c.to);
        Token& token = *m_board->getToken(0);
        int frames = 0;
        while (token.getAnimation() != Token::kAnimWalk && frames++ < 100)
            StepTokens(*m_board, m_game, kFrame, m_scene.get());
        ASSERT_EQ(token.getAnimation(), Token::kAnimWalk) << "the walk loop plays";
        EXPECT_NE(m_board->getTileOfPlayer(0), c.to);
        m_board->queueTokenStop();
        StepTokens(*m_board, m_game, kFrame, m_scene.get());
        EXPECT_EQ(m_board->getTileOfPlayer(0), c.to) << "at the destination at once";
        EXPECT_EQ(m_game.getPlayer(0)->getCash() - cash, c.paid);
        EXPECT_FALSE(m_board->isTokenStopQueued());
        walk();
        EXPECT_EQ(m_game.getPlayer(0)->getCash() - cash, c.paid) << "paid once";
    }
}

TEST_F(TokenMovesTest, TheMoveWaitsForTheFollowCameraAndAnimatesOneSecondMore)
{
    startOn(0);
    TokenFollowCamera& camera = *m_board->getTokenFollowCamera();
    moveFromTo(5, 7);
    // The 100-second linear transition cannot end within the 10 seconds (320 frames) stepped
    // below.
    m_scene->setPrimaryCamera(
        &camera, true, 100.0f, tarnex::TXCameraTransition::transitionLinear, nullptr);
    ASSERT_TRUE(camera.isAnimating());
    const TXVector3 start = m_board->getToken(0)->getPosition();
    // The camera's transition stands still: the walk must wait for it.
    for (int frame = 0; frame < 10 * 32; ++frame)
        StepTokens(*m_board, m_game, kFrame, nullptr);
    EXPECT_TRUE(m_board->isTokenMoving());
    EXPECT_EQ(m_board->getToken(0)->getPosition(), start) << "the walk waits for the camera";

    // Stopping the camera lets the walk run to square 7 and state 0. isTokenMoving then stays true
    // for another 32 frames, one second. Clearing the primary camera afterwards lets go of the
    // follow camera.
    camera.stop();
    int frames = 0;
    while (m_board->getTileOfPlayer(0) != 7 || m_board->getToken(0)->getState() != 0) {
        ASSERT_LT(frames++, 2000);
        StepTokens(*m_board, m_game, kFrame, m_scene.get());
    }
    // Arrived: the board still reports the move for one more second.
    EXPECT_TRUE(m_board->isTokenMoving());
    EXPECT_EQ(walk(), 32);
    m_scene->setPrimaryCamera(nullptr, false, 0.0f, nullptr, nullptr);
}

TEST_F(TokenMovesTest, TheSpeedBoardsStartSquareAsksALocalSeat)
{
    // The speed board is type 3. The walk 30 to 3 holds at square 0 with the token idle and a
    // level change under way, and pays no salary. A local seat gets the start-square choice event,
    // the choice is shown, m_bSavedFlagB is set and no state is posted.
    startOn(3);
    const int cash = m_game.getPlayer(0)->getCash();
    moveFromTo(30, 3);
    walk(300);
    EXPECT_EQ(m_board->getTileOfPlayer(0), 0) << "the walk holds at the start square";
    EXPECT_EQ(m_board->getToken(0)->getState(), Token::kStateIdle);
    EXPECT_TRUE(m_board->isLevelChangeInProgress());
    EXPECT_EQ(m_game.getPlayer(0)->getCash(), cash) << "no salary on the speed board";
    EXPECT_EQ(m_host.uiEvents, std::vector<unsigned> {ITokenHost::kUiStartSquareChoice});
    EXPECT_TRUE(m_host.choiceShown);
    EXPECT_TRUE(m_game.m_bSavedFlagB) << "kept with the game until the choice";
    EXPECT_TRUE(m_host.states.empty());
}

TEST_F(TokenMovesTest, TheSpeedBoardsStartSquareWaitsForARemoteSeatsChoice)
{
    startOn(3);
    // A client id other than this machine's makes seat 0 a remote human. The host then gets
    // kStateSeatDecides with continueWhileAnimating, no UI event is posted and the flag stays
    // clear. The network game is switched off again at the end.
    auto& seat = static_cast<NetPlayer&>(*m_game.getPlayer(0));
    m_game.setNetworkGame(true);
    seat.setHuman(true);
    seat.setClientId(m_game.myNetId() + 1, true);
    ASSERT_TRUE(seat.isRemote());
    moveFromTo(30, 3);
    walk(300);
    EXPECT_EQ(m_board->getTileOfPlayer(0), 0);
    EXPECT_EQ(m_host.states, std::vector<int> {ITokenHost::kStateSeatDecides});
    EXPECT_TRUE(m_host.continueWhileAnimating);
    EXPECT_TRUE(m_host.uiEvents.empty());
    EXPECT_FALSE(m_game.m_bSavedFlagB);
    m_game.setNetworkGame(false);
}

TEST_F(TokenMovesTest, ALevelChangeSwapsTheFigureAndTheWalkGoesOnAfterIt)
{
    startOn(3);
    Player& seat = *m_game.getPlayer(0);
    ASSERT_TRUE(seat.canUpgradeLevel());
    // 29 to 4 holds at the start square with the choice shown. upgradeToken accepts the choice,
    // which hides it and raises the seat to its top level.
    moveFromTo(29, 4);
    walk(400);
    ASSERT_TRUE(m_host.choiceShown);
    Token* base = m_board->getToken(0);
    m_board->upgradeToken(true, 0, false);
    EXPECT_FALSE(m_host.choiceShown);
    EXPECT_TRUE(seat.isAtMaxUpgradeLevel());
    int frames = 0;
    bool levelClip = false;
    // The loop runs until neither the change nor the move is left. The level clip must play at
    // some point. Afterwards a different rush figure is shown and the base one hidden. The host is
    // told to move after the change, the token ends idle on 4, and the previous square is 0, so
    // the rest of the walk started at the start square.
    while ((m_board->isLevelChangeInProgress() || m_board->isTokenMoving()) && frames++ < 2000) {
        StepTokens(*m_board, m_game, kFrame, m_scene.get());
        levelClip = levelClip || m_board->getToken(0)->getAnimation() == Token::kAnimLevelUp;
    }
    EXPECT_TRUE(levelClip) << "the change ends with the level clip, after the landing";
    Token* level2 = m_board->getToken(0);
    EXPECT_NE(level2, base);
    EXPECT_TRUE(level2->isRushToken());
    EXPECT_TRUE(level2->isShown());
    EXPECT_FALSE(base->isShown());
    EXPECT_TRUE(m_host.moveAfterLevelChange);
    EXPECT_EQ(m_board->getTileOfPlayer(0), 4) << "the move went on after the change";
    EXPECT_EQ(level2->getState(), Token::kStateIdle);
    EXPECT_EQ(seat.getPreviousSquare(), 0);
}

TEST_F(TokenMovesTest, AChangeOnTheStartSquareLeavesNoMoveForTheNextSeat)
{
    startOn(3);
    // 27 to 0 lands exactly on the start square. After the change there, no move may be left over.
    moveFromTo(27, 0);
    walk(400);
    m_board->upgradeToken(true, 0, false);
    for (int frame = 0; frame < 400 && m_board->isLevelChangeInProgress(); ++frame)
        StepTokens(*m_board, m_game, kFrame, m_scene.get());
    ASSERT_FALSE(m_board->isLevelChangeInProgress());
    EXPECT_FALSE(m_board->isTokenMoving());

    // The next seat's move goes from its square, not round by the start.
    m_game.m_sCurrentPlayer = 1;
    Player& next = *m_game.getPlayer(1);
    next.setSquare(5);
    m_board->teleportToken(1, 5);
    next.setPreviousSquare(5);
    next.setSquare(9);
    m_board->moveToken(1);
    // Seat 1's walk from 5 to 9 must stay within 5..9 on every frame: no leftover route by way of
    // the start square.
    for (int frame = 0; frame < 2000 && m_board->isTokenMoving(); ++frame) {
        StepTokens(*m_board, m_game, kFrame, m_scene.get());
        const short tile = m_board->getTileOfPlayer(1);
        ASSERT_TRUE(tile >= 5 && tile <= 9) << tile;
    }
    EXPECT_EQ(m_board->getTileOfPlayer(1), 9);
}

TEST_F(TokenMovesTest, GoingToJailOnTheSpeedBoardDropsTheLevelAndHoldsNoLaterWalk)
{
    startOn(3);
    Player& seat = *m_game.getPlayer(0);
    Token* base = m_board->getToken(0);
    // The qualified call runs Player's own upgradePlayerLevel without virtual dispatch.
    // setPlayerToken then swaps in the raised figure.
    seat.Player::upgradePlayerLevel();
    m_board->setPlayerToken(0, true);
    ASSERT_NE(m_board->getToken(0), base);
    seat.setSquare(24);
    // Going to jail drops the level to 0 and brings back the base figure at once. The change ends
    // on the next step, and a later walk from 8 to 12 finishes within the limit.
    seat.gotoJail();
    EXPECT_EQ(seat.getPlayerLevel(), 0);
    EXPECT_EQ(m_board->getToken(0), base) << "the base figure at once";
    StepTokens(*m_board, m_game, kFrame, m_scene.get());
    EXPECT_FALSE(m_board->isLevelChangeInProgress()) << "the change ends on the next frame";

    moveFromTo(8, 12);
    EXPECT_LT(walk(), 2000);
    EXPECT_EQ(m_board->getTileOfPlayer(0), 12);
}

TEST_F(TokenMovesTest, TheWalkingTutorialWaitsForTheSecondTurnOfAnotherSeat)
{
    struct Case {
        int turns;
        short tracked;
        bool shown;
    };
    startOn(0);
    // Only a second turn count with another seat tracked (seat 1, not the moving seat 0) shows
    // tutorial 24. The host is reset for each case, and the tutorial may come only after the walk
    // 1 to 9 ends, not within its first second.
    for (const Case& c : {Case {1, 1, false}, Case {2, 0, false}, Case {2, 1, true}}) {
        SCOPED_TRACE(testing::Message() << c.turns << " turns, seat " << c.tracked);
        m_host = RecordingTokenHost();
        m_host.turnCount = c.turns;
        m_host.trackedSeat = c.tracked;
        moveFromTo(1, 9);
        for (int frame = 0; frame < 32; ++frame) // a second's walk: too early
            StepTokens(*m_board, m_game, kFrame, m_scene.get());
        EXPECT_TRUE(m_host.tutorials.empty());
        walk();
        EXPECT_EQ(m_host.tutorials, c.shown ? std::vector<int> {24} : std::vector<int> {});
    }
}

TEST_F(TokenMovesTest, TheCurrentSeatsRingPulsesAndHiddenSeatsShowNothing)
{
    startOn(0);
    m_game.m_sCurrentPlayer = 2;
    // One step gives only the current seat, 2, a lit ring. For every seat, the ring node's enabled
    // state follows shouldShowTokenHighlights.
    StepTokens(*m_board, m_game, kFrame, m_scene.get());
    for (short seat = 0; seat < 4; ++seat) {
        const Token& token = *m_board->getToken(seat);
        EXPECT_EQ(token.getHighlightState(), seat == 2 ? Token::kHiliOn : Token::kHiliOff);
        EXPECT_EQ(token.getHighlightNode()->isEnabled(), m_board->shouldShowTokenHighlights());
    }
    // Seat 1 goes bankrupt, so kShowAllButBankrupt hides it. Each mode is checked on the token,
    // its shadow and its active model root. The other root (1 - getModel()) must stay disabled.
    m_game.getPlayer(1)->goBankrupt(true);
    struct Case {
        int mode;
        bool shown[4];
    };
    for (const Case& c : {Case {BoardManager::kHideAll, {false, false, false, false}},
             Case {BoardManager::kShowAllButBankrupt, {true, false, true, true}},
             Case {BoardManager::kShowOnlyCurrent, {false, false, true, false}},
             Case {BoardManager::kShowAll, {true, true, true, true}}}) {
        SCOPED_TRACE(c.mode);
        m_board->hidePlayers(c.mode);
        for (short seat = 0; seat < 4; ++seat) {
            const Token& token = *m_board->getToken(seat);
            EXPECT_EQ(token.isShown(), c.shown[seat]) << seat;
            EXPECT_EQ(token.getShadowNode()->isEnabled(), c.shown[seat]) << seat;
            EXPECT_EQ(token.getModelRoot(token.getModel())->isEnabled(), c.shown[seat]) << seat;
            EXPECT_FALSE(token.getModelRoot(1 - token.getModel())->isEnabled()) << seat;
        }
    }
}

TEST(TokenMovesWithoutSceneTest, AMoveWithNothingToShowEndsAtOncePayingAsTheWalkWould)
{
    NetGame game;
    game.setNumPlayers(2);
    game.init();
    game.setStartingPlayer(0);
    game.startGame();
    game.m_sCurrentPlayer = 0;
    game.m_iSalary = 200;
    BoardManager board;
    game.setBoardManager(&board);
    // The board is set up with a null scene, so moveToken ends at once. 36 to 3 passes the start
    // square and pays 200; 3 to 8 passes nothing.
    board.init(nullptr, &game, nullptr, nullptr);
    Player& p = *game.getPlayer(0);
    const int cash = p.getCash();
    p.setPreviousSquare(36);
    p.setSquare(3);
    board.moveToken(0);
    EXPECT_FALSE(board.isTokenMoving());
    EXPECT_EQ(p.getCash() - cash, 200);
    p.setPreviousSquare(3);
    p.setSquare(8);
    board.moveToken(0);
    EXPECT_EQ(p.getCash() - cash, 200) << "nothing passed";
}

TEST(TokenMovesWithoutSceneTest, TheSpeedBoardOffersItsLevelChoiceWithoutAWalkToo)
{
    struct Case {
        short from, to;
        int passes;
    };
    // On the speed board without a scene, rushSkipAnimCheckPassGo reports 1 for 28 to 3 and for 20
    // to 0, where landing on the start square counts, and 0 for 3 to 9. skipAnimCheckPassGo pays
    // nothing in any case.
    for (const Case& c : {Case {28, 3, 1}, Case {20, 0, 1}, Case {3, 9, 0}}) {
        SCOPED_TRACE(testing::Message() << c.from << " to " << c.to);
        NetGame game;
        game.setNumPlayers(2);
        game.init();
        game.setGameType(3);
        game.setStartingPlayer(0);
        game.startGame();
        game.m_sCurrentPlayer = 0;
        BoardManager board;
        game.setBoardManager(&board);
        board.init(nullptr, &game, nullptr, nullptr);
        Player& p = *game.getPlayer(0);
        p.setPreviousSquare(c.from);
        p.setSquare(c.to);
        const int cash = p.getCash();
        EXPECT_EQ(board.rushSkipAnimCheckPassGo(0), c.passes);
        board.skipAnimCheckPassGo(0);
        EXPECT_EQ(p.getCash(), cash) << "the level choice replaces the salary";
    }
}

TEST(TokenMovesWithoutSceneTest, GoingToJailOnTheSpeedBoardHoldsNothing)
{
    // Without a token to carry the level change the board must not wait for it.
    for (const bool raised : {false, true}) {
        SCOPED_TRACE(raised ? "level 1" : "level 0");
        NetGame game;
        game.setNumPlayers(2);
        game.init();
        game.setGameType(3);
        game.setStartingPlayer(0);
        game.startGame();
        game.m_sCurrentPlayer = 0;
        BoardManager board;
        game.setBoardManager(&board);
        board.init(nullptr, &game, nullptr, nullptr);
        Player& p = *game.getPlayer(0);
        if (raised)
            p.Player::upgradePlayerLevel();
        p.setSquare(24);
        p.gotoJail();
        EXPECT_TRUE(p.isInJail());
        EXPECT_EQ(p.getPlayerLevel(), 0);
        EXPECT_FALSE(board.isChangingToken());
        EXPECT_FALSE(board.isAnimating());
    }
}

} // namespace
} // namespace BoardSceneTest
