/*
 * Puts the controller into single play states with a started game and checks the game data, the
 * dialog and the recorded board calls that follow. The states covered include jail after three
 * doubles, the half-rent question, bonus-roll dice, bid checks by auction mode, game over, trades,
 * camera backup under the override, building, house counts, debt, bankruptcy and touches. Most
 * tests set m_eState by hand before setState, so the transition runs from a chosen previous state.
 * Screen 19 is read as the dialog screen.
 */
#include "FlowFixture.h"

#include "engine/txscreen/TXTouchArgs.h"
#include "flow/ControllerEvents.h"
#include "flow/UIEvents.h"
#include "flow/events/Records.h"
#include "rules/AuctionCodes.h"
#include "rules/GameDimensions.h"
#include "rules/VantryPreferences.h"
#include "screens/Screen_Dialog.h"

#include <algorithm>

using namespace Qorv::VantryDavivov;

class PlayStates : public FlowTest {
protected:
    // Null means no dialog is up. The tests use this to tell a refused request from an accepted
    // one.
    const DialogInit* dialog()
    {
        return static_cast<Screen_Dialog*>(ScreenManager::GetInstance()->GetScreenById(19))
            ->current();
    }
    // A colour group of the classic board: its squares.
    std::vector<short> group(int id) { return controller->game().getGroupMembers(short(id)); }
};

TEST_F(PlayStates, ThreeDoublesSendTheSeatToJailAndDeferTheEndOfTurn)
{
    startGame(2, 0, 0);
    NetGame& g = controller->game();
    // Three doubles while a card is being handled: the token must not move, the seat goes to jail,
    // and the end of the turn waits as the deferred state.
    g.m_sDoublesCount = 3;
    g.m_bHandlingCard = true;
    // Setting the previous state directly makes setState run the dice-thrown to token-move step.
    controller->m_eState = kStateDiceThrown;
    controller->setState(kStateTokenMove);
    EXPECT_TRUE(g.getPlayer(0)->isInJail());
    EXPECT_EQ(controller->getState(), kStateGoToJail);
    EXPECT_EQ(controller->getDeferredState(), kStateEndTurn);
    EXPECT_EQ(calls("BoardManager::moveToken("), 0);
}

TEST_F(PlayStates, AHumanWithTheHalfRentBonusIsAskedFirst)
{
    startGame(2, 0, 0);
    NetGame& g = controller->game();
    g.m_bBonusesOn = true;
    g.getPlayer(0)->startGame();
    // Cash is read after startGame, so the comparisons below see only the rent.
    const int cash = g.getPlayer(0)->getCash();
    // Seat 1 owns square 1 and seat 0 stands on it, so seat 0 owes rent.
    g.setPlayerAsPropertyOwner(1, 1);
    g.getPlayer(0)->setSquare(1);
    controller->m_eState = kStateAfterMove;
    controller->setState(kStateRent);
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->acceptExitEvent, int(kCtlRentHalf));
    EXPECT_EQ(dialog()->declineExitEvent, int(kCtlRentPlain));
    // Nothing is paid while the question is open, and the controller goes back to the turn state.
    EXPECT_EQ(g.getPlayer(0)->getCash(), cash);
    EXPECT_TRUE(g.getPlayer(0)->isRentQuestionPending());
    EXPECT_EQ(controller->getState(), kStateTurn);
    // The answer pays.
    controller->handleEvent(kCtlRentHalf, nullptr);
    EXPECT_LT(g.getPlayer(0)->getCash(), cash);
    EXPECT_FALSE(g.getPlayer(0)->isRentQuestionPending());
}

TEST_F(PlayStates, TheBonusRollSplitsTheDistanceIntoTwoDice)
{
    struct Case {
        int distance;
        int first, second;
    };
    // The touch id is 300 plus the distance. 3 splits into 2 and 1, 11 into 6 and 5, and 4 into 3
    // and 1.
    const Case cases[] = {{3, 2, 1}, {11, 6, 5}, {4, 3, 1}};
    for (const Case& c : cases) {
        startGame(2, 0, 0);
        controller->m_eState = kStateTurn;
        controller->setState(kStateBonusRoll);
        // Each start of the bonus roll records these two highlight calls.
        EXPECT_EQ(calls("BoardManager::setPropertyHighlight(3, 2)"), 1);
        EXPECT_EQ(calls("BoardManager::setPropertyHighlight(2, 1)"), 1);
        controller->onTouch(300 + c.distance);
        EXPECT_EQ(controller->game().getDie(0), c.first);
        EXPECT_EQ(controller->game().getDie(1), c.second);
        EXPECT_EQ(controller->getState(), kStateTokenMove);
        // Clearing the record lets each case count its own highlight calls starting from zero.
        Platform::Os::CallRecord::Clear();
    }
    startGame(2, 0, 0);
    controller->m_eState = kStateTurn;
    controller->setState(kStateBonusRoll);
    // Distance 2 (touch 302) is not one of the cases above, and it leaves the bonus roll in place.
    controller->onTouch(302);
    EXPECT_EQ(controller->getState(), kStateBonusRoll);
}

TEST_F(PlayStates, TheAmountPadChecksABidByTheAuctionMode)
{
    struct Case {
        int mode;
        int bid;
        bool accepted;
    };
    // The highest bid is 50, from seat 1. In pay-own-bid mode 50 is refused and 60 accepted.
    // Sealed bids take 50 but refuse 99999.
    const Case cases[] = {
        {kAuctionPayOwnBid, 50, false}, // not above the highest bid
        {kAuctionSealedBids, 50, true}, {kAuctionPayOwnBid, 60, true},
        {kAuctionSealedBids, 99999, false}, // above the seat's cash
    };
    for (const Case& c : cases) {
        startGame(2, 0, 0);
        NetGame& g = controller->game();
        g.m_iAuctionMode = c.mode;
        g.initAuctionData(1, false);
        g.setPlayerAuctionBid(1, 50);
        controller->m_iAuctionSeat = 0;
        controller->m_iAuctionBidder = 1;
        // The bid travels as an integer packed into the event's pointer, not as a block.
        controller->handleEvent(kCtlAuctionBidEntered, reinterpret_cast<void*>(intptr_t(c.bid)));
        // An accepted bid makes the seat the last bidder.
        EXPECT_EQ(controller->m_iAuctionBidder == 0, c.accepted) << c.mode << " " << c.bid;
        EXPECT_EQ(dialog() != nullptr, !c.accepted) << c.mode << " " << c.bid;
        // A refused bid leaves a notice up. Pressing accept closes it, and drainUI empties the UI
        // queue before the next case.
        if (dialog() != nullptr)
            static_cast<Screen_Dialog*>(ScreenManager::GetInstance()->GetScreenById(19))
                ->pressAccept();
        drainUI();
    }
}

TEST_F(PlayStates, GameOverStoresTheStatisticsOfTheRuleSet)
{
    startGame(2, 0, 0);
    // The rule-set name picks the statistics key, giving stats.Devavor.
    GameController::s_RuleSet = "Devavor";
    // Seat 1 going bankrupt ends the game. Only its token is expected to be hidden.
    controller->game().getPlayer(1)->goBankrupt(true);
    controller->setState(kStateGameOver);
    EXPECT_TRUE(VantryPreferences::exists("stats.Devavor"));
    EXPECT_EQ(controller->m_bGameWon, 1);
    // Game over also sets the flag that stops autosave.
    EXPECT_NE(controller->flags() & GameController::kFlagNoAutosave, 0u);
    EXPECT_EQ(calls("BoardManager::hideToken(1)"), 1);
    EXPECT_EQ(calls("BoardManager::hideToken(0)"), 0);
}

TEST_F(PlayStates, TwoHumansTradingHandTheDeviceOverAtEachStep)
{
    startGame(2, 0, 0);
    // With both seats human, each trade step is expected to hand the device over.
    controller->game().getPlayer(1)->setHuman(true);
    controller->game().setPlayerAsPropertyOwner(0, 1);
    controller->m_eState = kStateTurn;
    controller->setState(kStateTrade);
    EXPECT_EQ(controller->m_iTradeSeat[1], 1);
    drainUI();
    // The first pass shows one pass-device screen. The second pass hands the device back to seat
    // 0, the initiator.
    controller->handleEvent(kCtlTradePassOffer, nullptr);
    EXPECT_EQ(uiCount(kUiPassDevice), 1);
    drainUI();
    controller->handleEvent(kCtlTradePassOffer, nullptr);
    ASSERT_EQ(uiCount(kUiPassDevice), 1);
    EXPECT_EQ(static_cast<PassDeviceInit*>(uiData(kUiPassDevice))->takingSeat, 0);
}

TEST_F(PlayStates, AComputerPartnerTurnsDownAnOfferForNothing)
{
    startGame(2, 0, 0);
    NetGame& g = controller->game();
    // Seat 1 owns square 39. Seat 0 flags it for trade without offering anything in return.
    g.setPlayerAsPropertyOwner(1, 39);
    controller->m_eState = kStateTurn;
    controller->setState(kStateTrade);
    g.flagPropertyForTrade(39, true);
    controller->handleEvent(kCtlTradePassOffer, nullptr);
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->acceptExitEvent, int(kCtlTradeRejected));
    static_cast<Screen_Dialog*>(ScreenManager::GetInstance()->GetScreenById(19))->pressAccept();
    // processEvents runs the rejection that the pressed dialog posted.
    controller->processEvents();
    // The initiator may change the offer: the answer is due from it again.
    EXPECT_EQ(controller->m_iTradeResponder, 0);
    EXPECT_EQ(controller->getState(), kStateTrade);
}

TEST_F(PlayStates, TheOverrideKeepsOrRestoresTheCamera)
{
    startGame(2, 0, 1);
    // Entering manage backs up the camera. Leaving with keep-camera must not restore it and clears
    // the kept flag. A plain leave after a second manage restores it once.
    controller->setNetworkOverrideState(kOverrideManage, kStateTurn);
    EXPECT_EQ(calls("BoardManager::backUpCamera()"), 1);
    controller->setNetworkOverrideState(kOverrideLeaveKeepCamera, kStateBuild);
    EXPECT_EQ(calls("BoardManager::restoreCameraFromBackup("), 0);
    EXPECT_EQ(controller->m_bOverrideCameraKept, 0);
    controller->setNetworkOverrideState(kOverrideManage, kStateTurn);
    controller->setNetworkOverrideState(kOverrideLeave, kStateTurn);
    EXPECT_EQ(calls("BoardManager::restoreCameraFromBackup("), 1);
}

TEST_F(PlayStates, BuildingThroughTheControllerKeepsTheBankAndTheEvenRule)
{
    startGame(2, 0, 0);
    NetGame& g = controller->game();
    // The tests take the squares of group 1, and owning all of them lets seat 0 build.
    const std::vector<short> squares = group(1);
    for (short sq : squares)
        g.setPlayerAsPropertyOwner(0, sq);
    const int housesBefore = g.getHousesInBank();
    controller->m_iBuildSquare = squares[0];
    controller->m_bKeepBuildSquare = 1;
    controller->m_eState = kStateTurn;
    controller->setState(kStateBuild);
    drainUI();
    // Two house requests on the first square. After commit, that square must hold 2, the group
    // must stay within one house, and the bank must drop by exactly the houses built.
    controller->handleEvent(kCtlBuildRequest, new BuildRequest {squares[0], 1, 0});
    controller->handleEvent(kCtlBuildRequest, new BuildRequest {squares[0], 1, 0});
    EXPECT_EQ(dialog(), nullptr);
    // A hotel before the group has its houses is refused with a notice.
    controller->handleEvent(kCtlBuildRequest, new BuildRequest {squares[1], 1, 1});
    EXPECT_NE(dialog(), nullptr);
    static_cast<Screen_Dialog*>(ScreenManager::GetInstance()->GetScreenById(19))->pressAccept();
    controller->handleEvent(kCtlBuildCommit, nullptr);
    // lowest starts above any house level and highest at zero, so the loop finds the real range.
    int built = 0, lowest = 99, highest = 0;
    for (short sq : squares) {
        const int level = g.getPropertyHouses(sq);
        built += level;
        lowest = std::min(lowest, level);
        highest = std::max(highest, level);
    }
    EXPECT_EQ(g.getPropertyHouses(squares[0]), 2);
    EXPECT_LE(highest - lowest, 1);
    EXPECT_EQ(g.getHousesInBank(), housesBefore - built);
}

TEST_F(PlayStates, TheHouseInfoShowsTheBanksRealCounts)
{
    startGame(2, 0, 0);
    NetGame& g = controller->game();
    // The bank counts are set below the maxima, so the info must report the bank's counts and not
    // the limits.
    g.m_sMaxHouses = 88;
    g.m_sMaxHotels = 22;
    g.m_sHousesInBank = 80;
    g.m_sHotelsInBank = 20;
    for (short sq : group(1))
        g.setPlayerAsPropertyOwner(0, sq);
    controller->m_iBuildSquare = group(1)[0];
    controller->m_bKeepBuildSquare = 1;
    controller->m_eState = kStateTurn;
    controller->setState(kStateBuild);
    auto* info = static_cast<HouseInfo*>(uiData(kUiHouseInfo));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->housesLeft, g.getHousesInBank());
    EXPECT_EQ(info->hotelsLeft, g.getHotelsInBank());
}

TEST_F(PlayStates, TheUtilityIsShownBesideItsGroup)
{
    startGame(2, 0, 0);
    NetGame& g = controller->game();
    // The utility after the group of the square before it is expected at the end of the build
    // list. It takes one display slot more than the squares counted.
    const short utility = short(controller->board().GetElectricCoSquareIndex());
    const int group = g.getPropertyGroupID(short(utility - 1));
    for (short sq : g.getGroupMembers(short(group)))
        g.setPlayerAsPropertyOwner(0, sq);
    controller->m_iBuildSquare = short(utility - 1);
    controller->m_bKeepBuildSquare = 1;
    controller->m_eState = kStateTurn;
    controller->setState(kStateBuild);
    auto* build = static_cast<BuildInit*>(uiData(kUiBuildInit));
    ASSERT_NE(build, nullptr);
    ASSERT_FALSE(build->squares.empty());
    EXPECT_EQ(build->squares.back().square, utility);
    EXPECT_EQ(build->displayCount, build->squareCount + 1);
}

TEST_F(PlayStates, ADebtIsSettledBeforeAnotherRoll)
{
    startGame(2, 0, 0);
    // Negative cash is a debt, so the roll is refused and the turn state stays.
    controller->game().getPlayer(0)->setCash(-20);
    controller->handleEvent(kCtlRoll, nullptr);
    EXPECT_EQ(controller->getState(), kStateTurn);
}

TEST_F(PlayStates, BankruptcyHandsTheSquaresToTheCreditor)
{
    startGame(3);
    NetGame& g = controller->game();
    g.setPlayerAsPropertyOwner(0, 1);
    g.setPlayerAsPropertyOwner(0, 3);
    Player& debtor = *g.getPlayer(0);
    // Rent of the seat's cash plus 100, paid to seat 2, leaves seat 0 at minus 100 and makes seat
    // 2 the creditor.
    g.changeMoney(0, 2, debtor.getCash() + 100, kMoneyRent);
    ASSERT_LT(debtor.getCash(), 0);
    controller->m_eState = kStateEndTurn;
    controller->setState(kStateBankrupt);
    EXPECT_TRUE(debtor.isBankrupt());
    EXPECT_EQ(g.getPropertyOwner(1), 2);
    EXPECT_EQ(g.getPropertyOwner(3), 2);
    EXPECT_EQ(calls("Screen16::setPlayerBankrupt(0, 1)"), 1);
}

TEST_F(PlayStates, TouchingASquareDuringAComputersTurnManagesOutOfTurn)
{
    startGame(2, 0, 1);
    controller->game().m_sCurrentPlayer = 0;
    controller->m_eState = kStateDecide;
    // Not before the first turn has been played.
    controller->game().m_sTurnCount = 1;
    controller->onTouch(301);
    EXPECT_EQ(controller->getNetworkOverrideState(), kOverrideNone);
    controller->game().m_sTurnCount = 2;
    controller->onTouch(301);
    EXPECT_EQ(controller->getNetworkOverrideState(), kOverrideManage);
    EXPECT_EQ(controller->m_iBuildSquare, 1);
}

TEST_F(PlayStates, ATouchBesideTheDiceDoesNotThrowThem)
{
    startGame(2, 0, 0);
    controller->m_eState = kStateTurn;
    controller->board().getDiceManager().setRollByTouch(true);
    // A touch at (10, 20) misses the dice, so touchBegan returns 0 even with roll-by-touch on.
    tarnex::TXTouchArgs touch;
    touch.x = 10;
    touch.y = 20;
    EXPECT_EQ(controller->touchBegan(touch), 0);
    EXPECT_EQ(controller->getState(), kStateTurn);
}

TEST_F(PlayStates, OnlyTheCardViewsTapCarriesOutTheCard)
{
    startGame(2, 0, 0);
    controller->m_eState = kStateCard;
    // Touch 301 leaves the card state as it is. In this test only touch 900 carries the card out.
    controller->onTouch(301);
    EXPECT_EQ(controller->getState(), kStateCard);
    controller->onTouch(900);
    EXPECT_NE(controller->getState(), kStateCard);
}
