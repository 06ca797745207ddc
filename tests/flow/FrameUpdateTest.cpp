// The controller's frame with a fixed step of 1/30 s: the end-of-turn timer,
// the deferred state, the auction's timed steps and the go-to-jail walk.
#include "FlowFixture.h"

#include "engine/txscreen/TXTouchManager.h"
#include "flow/ControllerEvents.h"
#include "flow/UIEvents.h"
#include "flow/events/DialogInit.h"
#include "rules/AuctionCodes.h"
#include "rules/GameType.h"
#include "rules/Player.h"
#include "rules/SquareCodes.h"

#include <memory>

namespace {

constexpr float kStep = 1.0f / 30.0f;

void ShowScreen(short id)
{
    Qorv::VantryDavivov::ScreenManager::GetInstance()->GetScreenById(id)->show();
}

} // namespace

class FrameUpdate : public FlowTest {
protected:
    void SetUp() override
    {
        FlowTest::SetUp();
        GameController::s_options.tutorialMode = OptionsData::kTutorialsOff;
    }

    // One frame; true when the presenter got `id` in it.
    bool frameposts(unsigned id)
    {
        drainUI();
        controller->update(kStep);
        const bool posted = uiCount(id) != 0;
        drainUI();
        return posted;
    }

    // Frames while `stillIn` holds (at most `limit`); the number played.
    template <class Pred> int framesWhile(Pred stillIn, int limit = 2000)
    {
        int n = 0;
        while (stillIn() && n < limit) {
            controller->update(kStep);
            drainUI();
            ++n;
        }
        return n;
    }

    // A human seat's turn with the end-of-turn timer's house rule on.
    void startTimedTurn()
    {
        startGame(2, 0, 0);
        controller->game().m_bHouseRuleFlag5 = true;
        GameController::s_endTurnTimer = 20.0f;
    }
};

TEST_F(FrameUpdate, TheTurnTimerWarnsOnceBelowTenSecondsAndEndsTheTurnAtZero)
{
    startTimedTurn();
    int warnings = 0;
    int frames = 0;
    while (GameController::s_endTurnTimer > 0.0f && frames < 1000) {
        const float before = GameController::s_endTurnTimer;
        const bool warned = frameposts(kUiTurnTimerWarning);
        warnings += warned;
        // The warning comes on the frame that crosses ten seconds, and only then.
        EXPECT_EQ(warned, before >= 10.0f && GameController::s_endTurnTimer < 10.0f)
            << "frame " << frames;
        ++frames;
        if (GameController::s_endTurnTimer > 0.0f) {
            EXPECT_EQ(controller->getState(), kStateTurn) << "frame " << frames;
        }
    }
    EXPECT_EQ(warnings, 1);
    // Twenty seconds of frames, give or take the last one.
    EXPECT_GE(frames * kStep, 20.0f - kStep);
    EXPECT_LE(frames * kStep, 20.0f + kStep);
    EXPECT_EQ(GameController::s_endTurnTimer, 0.0f);
    EXPECT_NE(controller->getState(), kStateTurn); // the turn was ended
}

TEST_F(FrameUpdate, TheTurnTimerStandsStillUnderDialogsButNotUnderTheAuction)
{
    struct Case {
        short screen;
        bool runs;
    };
    const Case cases[] = {
        {19, false}, // a dialog
        {12, false}, // the buy prompt
        {17, false}, // pass the device
        {10, false}, // pause
        {14, false}, // the amount pad
        {15, true}, // the auction screen
    };
    for (const Case& c : cases) {
        startTimedTurn();
        ShowScreen(c.screen);
        for (int i = 0; i < 30; ++i)
            controller->update(kStep);
        EXPECT_EQ(GameController::s_endTurnTimer < 20.0f, c.runs) << "screen " << c.screen;
        Qorv::VantryDavivov::ScreenManager::GetInstance()->GetScreenById(c.screen)->hide(0);
        drainUI();
    }
}

TEST_F(FrameUpdate, TheDeferredStateAppliesOnlyInItsStatesAndEndsTheFrame)
{
    struct Case {
        int state;
        bool applies;
    };
    const Case cases[] = {
        {kStateMainMenu, true},
        {kStateRuleSetLoaded, true},
        {kStateLoadedGame, true},
        {kStateMainMenuFirstGame, true},
        {kStateNewGame, false},
        {kStateMenuOverlay, false},
    };
    for (const Case& c : cases) {
        controller->m_eState = c.state;
        // State 1 becomes 3 on the first polled frame: had the frame gone on
        // after the deferred state, it would not stay 1.
        controller->m_eDeferredState = kStateLoaded;
        controller->update(kStep);
        drainUI();
        if (c.applies) {
            EXPECT_EQ(controller->getState(), kStateLoaded) << c.state;
            EXPECT_EQ(controller->m_eDeferredState, kStateNone) << c.state;
            controller->update(kStep);
            EXPECT_EQ(controller->getState(), kStateMainMenu) << c.state;
        } else {
            EXPECT_EQ(controller->m_eDeferredState, kStateLoaded) << c.state;
            EXPECT_NE(controller->getState(), kStateLoaded) << c.state;
        }
        controller->m_eDeferredState = kStateNone;
        drainUI();
    }
}

TEST_F(FrameUpdate, TheJailWalkTakesItsTimeUnlessAnimationsAreOff)
{
    for (const bool animated : {true, false}) {
        startGame(2);
        Platform::Os::CallRecord::Clear();
        GameController::s_options.animations = animated ? 1 : 0;
        controller->m_eDeferredState = kStateEndTurn;
        controller->setState(kStateGoToJail);
        drainUI();
        const int frames = framesWhile([&] { return controller->getState() == kStateGoToJail; });
        if (animated) {
            // Arrest, half a second, the jump, half a second, the bars, two seconds.
            EXPECT_GE(frames * kStep, 3.0f) << frames;
            EXPECT_LE(frames * kStep, 3.0f + 4 * kStep) << frames;
        } else {
            EXPECT_EQ(frames, 1);
        }
        EXPECT_EQ(controller->m_eDeferredState, kStateNone);
    }
}

TEST_F(FrameUpdate, LandingOnTheGoToJailSquareJailsTheSeatAndTheTurnPassesOn)
{
    struct Case {
        int gameType;
        short goToJail, jail;
        bool raised; // the seat's speed level is up (speed board)
    };
    const Case cases[] = {{0, 30, 10, false}, {3, 24, 8, false}, {3, 24, 8, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(
            testing::Message() << "game type " << c.gameType << (c.raised ? ", raised" : ""));
        startGame(2, c.gameType);
        NetGame& g = controller->game();
        Player& p = *g.getPlayer(0);
        if (c.raised)
            p.Player::upgradePlayerLevel();
        p.setPreviousSquare(short(c.goToJail - 5));
        p.setSquare(c.goToJail);
        controller->m_eState = kStateTokenMove;
        controller->setState(kStateAfterMove);
        EXPECT_TRUE(p.isInJail());
        EXPECT_EQ(p.getSquare(), c.jail);
        EXPECT_EQ(p.getPlayerLevel(), 0);
        EXPECT_EQ(controller->getState(), kStateGoToJail);
        drainUI();
        framesWhile([&] { return g.getCurrentPlayerID() == 0; });
        EXPECT_EQ(g.getCurrentPlayerID(), 1) << "state " << controller->getState();
        EXPECT_TRUE(p.isInJail());
        EXPECT_EQ(p.getSquare(), c.jail);
    }
}

class AuctionFrames : public FrameUpdate {
protected:
    // An auction among three computer seats of square 1 (and square 3 after it).
    void openAuction(int mode)
    {
        startGame(3);
        NetGame& game = controller->game();
        game.m_iAuctionMode = mode;
        game.m_sOwner[1] = kOwnerAwaitingAuction;
        game.m_sOwner[3] = kOwnerAwaitingAuction;
        controller->setState(kStateAuctionNext);
        drainUI();
        ASSERT_EQ(controller->getState(), kStateAuction);
        ASSERT_EQ(game.getAuctionPropertyID(), 1);
    }
    int step() const { return controller->m_iAuctionState; }

    // Frames that begin in auction step `s`, counted from the first such frame.
    int framesInStep(int s)
    {
        framesWhile([&] { return step() != s && step() != 9; });
        return framesWhile([&] { return step() == s; });
    }
};

TEST_F(AuctionFrames, AComputersBidShowsForTwoSecondsAndThePauseLastsOneAndAHalf)
{
    openAuction(kAuctionSealedBids);
    const int shown = framesInStep(7);
    // Within a frame of the time (the step is not exact in floating point).
    EXPECT_NEAR(shown * kStep, 2.0f, kStep * 1.01f) << shown;
    const int pause = framesWhile([&] { return step() == 8; });
    EXPECT_NEAR(pause * kStep, 1.5f, kStep * 1.01f) << pause;
}

TEST_F(AuctionFrames, HurryingEndsThePausesOnTheNextFrame)
{
    openAuction(kAuctionSealedBids);
    controller->m_bAuctionHurry = 1;
    framesWhile([&] { return step() != 8; });
    EXPECT_EQ(framesWhile([&] { return step() == 8; }), 1);
}

TEST_F(AuctionFrames, SealedBidsEndAtTheFirstSingleHighestBidButNotAtATie)
{
    struct Case {
        int bids[3];
        bool decided;
    };
    const Case cases[] = {
        {{50, 30, 20}, true}, {{50, 50, 20}, false}, // a tie at the top bids again
    };
    for (const Case& c : cases) {
        openAuction(kAuctionSealedBids);
        controller->update(kStep); // opened: the first bidding turn is next
        ASSERT_EQ(step(), 1);
        for (short s = 0; s < 3; ++s)
            controller->game().setPlayerAuctionBid(s, c.bids[s]);
        controller->update(kStep);
        EXPECT_EQ(step() == 9, c.decided) << c.bids[0] << " " << c.bids[1];
        drainUI();
    }
}

TEST_F(AuctionFrames, ComputersAloneUnderThePayOwnBidRuleSettleAtOnce)
{
    openAuction(kAuctionPayOwnBid);
    const short square = controller->game().getAuctionPropertyID();
    // Opened, one bidding turn fast-forwarded, decided, closed.
    const int frames = framesWhile([&] { return controller->getState() == kStateAuction; });
    EXPECT_LE(frames, 6);
    EXPECT_GE(controller->game().getPropertyOwner(square), 0);
}

TEST_F(AuctionFrames, TheBankruptSeatsAuctionClosesOnceAndWaitsForTheScreen)
{
    openAuction(kAuctionSealedBids);
    NetGame& game = controller->game();
    game.getPlayer(game.getCurrentPlayerID())->goBankrupt(true);
    game.m_sOwner[1] = 0; // this auction's square is sold; square 3 is next
    controller->m_iAuctionState = 9;
    Platform::Os::CallRecord::Clear();
    int closes = 0;
    for (int i = 0; i < 10; ++i)
        closes += frameposts(kUiBankruptAuction) ? 1 : 0;
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(controller->getState(), kStateAuction);
    // The screen's answer opens the next auction.
    controller->enqueueEvent(kCtlAuctionEnded, nullptr);
    controller->update(kStep);
    EXPECT_EQ(controller->getState(), kStateAuction);
    EXPECT_EQ(game.getAuctionPropertyID(), 3);
}

TEST_F(FrameUpdate, TouchesHeldBeforeABoardLoadAreCancelledOnTheNextFrame)
{
    tarnex::TXTouchManager::init();
    controller->m_uFlags |= GameController::kFlagCancelTouches;
    controller->update(kStep);
    EXPECT_EQ(controller->m_uFlags & GameController::kFlagCancelTouches, 0u);
    std::unique_ptr<tarnex::TXTouchInfo> info(tarnex::TXTouchManager::popTouchInfo());
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->kind, tarnex::kTouchCancelled);
    // Once: the next frame queues nothing.
    controller->update(kStep);
    std::unique_ptr<tarnex::TXTouchInfo> none(tarnex::TXTouchManager::popTouchInfo());
    EXPECT_EQ(none, nullptr);
    tarnex::TXTouchManager::shutdown();
}

TEST_F(FrameUpdate, ThreeOfAKindOnTheSpeedDieShowsItsOwnTutorialAndWaits)
{
    GameController::s_options.tutorialMode = OptionsData::kTutorialsAlways;
    startGame(2, kGameTypeSpeedBoard, 0);
    controller->game().getPlayer(0)->upgradePlayerLevel(); // throws the speed die
    DiceManager& dice = controller->board().getDiceManager();
    dice.setRushDieEnabled(true);
    dice.getRushDieNumberRollResult(1, 1, 5); // a 1 on the speed die with a double 1
    ASSERT_TRUE(dice.isRushThreeOfAKindEvent());
    controller->m_eState = kStateDiceThrown;
    controller->m_iDiceResultStep = 2;
    controller->update(kStep);
    const auto* tutorial = static_cast<const TutorialInit*>(uiData(kUiTutorial));
    ASSERT_NE(tutorial, nullptr);
    EXPECT_EQ(tutorial->tutorialId, 37);
    EXPECT_EQ(tutorial->eventId, int(kCtlSpeedTripleTutorialClosed));
    EXPECT_EQ(controller->getState(), kStateSpeedDieWait);
    EXPECT_TRUE(dice.isRushThreeOfAKindEvent()); // kept until the bubble closes
}
