// The timed, polled side of an auction (state 31): the bidding order, the
// computer seats' bids with pauses the player can follow, human and remote
// bids, fast-forwarding when only computer seats are left, and the close.
// The trade step waits for the other device's answer in a network trade.
#include "flow/GameController.h"

#include "rules/AuctionCodes.h"

#include "audio/game/AudioManager.h"
#include "flow/ControllerEvents.h"
#include "flow/TextFormat.h"
#include "flow/UIEvents.h"
#include "flow/UIManager.h"
#include "flow/Utils.h"
#include "flow/events/DialogInit.h"
#include "net/GamePacket.h"
#include "rules/DecisionCode.h"
#include "screens/Screen_PassDevice.h"
#include "ui/ScreenManager.h"

#include <cstring>

using namespace Qorv::VantryDavivov;

namespace {

// Reports whether the UI manager shows a dialog of the kinds picked by these flags. The hand-over
// step waits while it does.
bool DialogsA()
{
    UIManager* ui = UIManager::getInstance();
    return ui != nullptr
        && ui->isDialogVisible(true, true, true, true, true, true, true, false, true);
}

// Auction steps of the polled auction.
enum AuctionStep : short {
    kAuctionOpened = 0,
    kAuctionNextBidder = 1,
    // Closed, and the auction screen opens the bankrupt seat's next auction.
    kAuctionClosed = 2,
    kAuctionHandOver = 3,
    // setAuctionState treats this step specially: it clears the withdrawal flag and handles the
    // tutorial.
    kAuctionHumanBids = 6,
    // refreshAuctionUI turns bidding off at this step and at kAuctionRemoteBid.
    kAuctionComputerBid = 7,
    kAuctionPause = 8,
    kAuctionDecided = 9,
    kAuctionRemoteBid = 10,
};

} // namespace

// Does nothing when the step is unchanged, so the UI step event is posted once per change.
void GameController::announceAuctionStep(short step)
{
    if (m_iAuctionState == step)
        return;
    m_iAuctionState = step;
    postUIValue(kUiAuctionStep, m_Game.getCurrentMaxAuctionBid());
    refreshAuctionUI();
    enableDockIconsFromGameState();
}

void GameController::auctionCommonTail()
{
    m_Game.checkMoney();
    conditionalAutosave();
}

// Polled with the frame time and dispatched on the current step. Steps 2 and 6 have no case: they
// wait until an event changes the step, for example a bid answer setting step 1. The function
// always returns true.
bool GameController::updateAuction(float dt)
{
    switch (m_iAuctionState) {
    case kAuctionOpened:
        // Autosave stays off for the whole auction, and closeAuction clears the flag.
        m_uFlags |= kFlagNoAutosave;
        enableDockIconsFromGameState();
        // A resumed auction goes straight to human bidding, which also handles the tutorial,
        // instead of picking a bidder.
        if (m_bAuctionResumed)
            setAuctionState(kAuctionHumanBids);
        else
            announceAuctionStep(kAuctionNextBidder);
        auctionCommonTail();
        break;
    case kAuctionNextBidder:
        auctionNextBidder();
        break;
    case kAuctionHandOver: {
        // The hand-over waits while a blocking dialog shows or the pass-device screen is still
        // entering.
        const int passDevice
            = ScreenManager::GetInstance()->GetScreenById(Screen_PassDevice::kId)->getSubstate();
        if (DialogsA() || passDevice == ScreenController::kEntering)
            break;
        setAuctionState(kAuctionHumanBids);
        postUIValue(kUiShowDock, 1);
        enableDockIconsFromGameState();
        break;
    }
    case kAuctionComputerBid:
        // Counts down the 2.0-second timer set by auctionHaveAIBid. Hurry ends the wait at once.
        // Then the bid sound plays and a 1.5-second pause follows, so the player can watch each
        // computer bid.
        m_fAuctionBidTimer -= dt;
        if (m_fAuctionBidTimer <= 0.0f || m_bAuctionHurry) {
            playSFX(AudioManager::kSoundAuctionBid, false);
            m_fAuctionBidTimer = 1.5f;
            announceAuctionStep(kAuctionPause);
        }
        break;
    case kAuctionPause:
        m_fAuctionBidTimer -= dt;
        if (m_fAuctionBidTimer <= 0.0f || m_bAuctionHurry)
            announceAuctionStep(kAuctionNextBidder);
        break;
    case kAuctionDecided:
        closeAuction();
        break;
    case kAuctionRemoteBid: {
        int detail = 0;
        // Any popped result other than an auction bid leaves the step at 10, to be polled again
        // next frame.
        if (m_Game.popCommand(detail) != kDecisionAuctionBid)
            break;
        const short bidder = short(detail);
        Player* p = m_Game.getPlayer(bidder);
        // A human bidding from the other device becomes the tracked human seat. A bid of at least
        // 1 makes that seat the leader.
        if (p != nullptr && p->isHuman())
            m_iAuctionHumanSeat = bidder;
        if (m_Game.getPlayerAuctionBid(bidder) >= 1)
            m_iAuctionBidder = bidder;
        m_fAuctionBidTimer = 1.5f;
        announceAuctionStep(kAuctionPause);
        break;
    }
    default:
        break;
    }
    return true;
}

// Advances the seat round-robin past withdrawn seats, trying at most one full cycle. For example,
// with 4 seats, at seat 1, and seat 2 withdrawn, the turn goes to seat 3. m_iAuctionAux counts how
// many times this has run.
void GameController::auctionNextBidder()
{
    const short seats = m_Game.getNumPlayers();
    ++m_iAuctionAux;
    for (short tries = 0; tries < seats; ++tries) {
        m_iAuctionSeat = short((m_iAuctionSeat + 1) % seats);
        if (m_Game.getPlayerAuctionBid(m_iAuctionSeat) >= 0)
            break;
    }
    int active;
    // In pay-own-bid mode, the active seats are those not withdrawn. In the other modes, the
    // leader resets each turn and every seat counts as active.
    if (m_Game.m_iAuctionMode == kAuctionPayOwnBid) {
        active = 0;
        for (short s = 0; s < seats; ++s)
            active += m_Game.getPlayerAuctionBid(s) != -1;
    } else {
        m_iAuctionBidder = -1;
        active = seats;
    }
    // After each full round (the counter is a multiple of the seat count), the auction ends if no
    // seat has bid at least 1. With 3 seats and a counter of 3, where all bids are 0 or -1, it
    // closes with no winner.
    if (m_iAuctionAux != 0 && m_iAuctionAux % seats == 0) {
        int withoutBid = 0;
        for (short s = 0; s < seats; ++s)
            withoutBid += m_Game.getPlayerAuctionBid(s) < 1;
        if (withoutBid == seats)
            active = 0;
    }
    const short leader = m_Game.getPlayerIDWithMaxAuctionBid();
    // In sealed mode, the auction is decided as soon as the leader query names a real seat, not a
    // no-bid or tie code.
    const bool sealedDecided = m_Game.m_iAuctionMode == kAuctionSealedBids && leader != kLeaderNoBid
        && leader != kLeaderSealedTie;
    // The auction also ends when the turn comes back to the leader, meaning nobody outbid them in
    // a whole round.
    if (sealedDecided || active < 1 || m_iAuctionSeat == m_iAuctionBidder) {
        decideAuction();
        return;
    }
    Player* p = m_Game.getPlayer(m_iAuctionSeat);
    if (p->isRemote()) {
        announceAuctionStep(kAuctionRemoteBid);
    } else if (p->isHuman()) {
        // The same human bids at once. A different human gets the pass-device dialog in an offline
        // game with two or more humans left, then waits in the hand-over step.
        if (m_iAuctionSeat == m_iAuctionHumanSeat) {
            m_bAuctionHurry = 0;
            setAuctionState(kAuctionHumanBids);
        } else {
            if (!isNetworkGame() && m_Game.getNumberOfHumanPlayersLeft() >= 2)
                preparePassPhoneDialog(m_iAuctionSeat, m_iAuctionHumanSeat);
            m_iAuctionHumanSeat = m_iAuctionSeat;
            m_bAuctionHurry = 0;
            announceAuctionStep(kAuctionHandOver);
        }
    } else if (m_Game.m_iAuctionMode == kAuctionPayOwnBid && onlyComputersBid()) {
        fastForwardAuction();
    } else {
        auctionHaveAIBid();
    }
    enableDockIconsFromGameState();
    auctionCommonTail();
}

// Ignores withdrawn seats. Any remaining human gives false, and at least two computers must
// remain. With a single computer left this is false, so it bids through the normal timed path.
bool GameController::onlyComputersBid()
{
    int computers = 0;
    for (short s = 0; s < m_Game.getNumPlayers(); ++s) {
        if (m_Game.getPlayerAuctionBid(s) <= -1)
            continue;
        if (m_Game.getPlayer(s)->isHuman())
            return false;
        ++computers;
    }
    return computers >= 2;
}

// A negative winner logs the no-sale message. Otherwise it logs the winner, the square and the
// amount, and then a second message. Step 9 then runs closeAuction on the next poll.
void GameController::decideAuction()
{
    const short square = m_Game.getAuctionPropertyID();
    if (m_Game.determineCurrentAuctionWinner() < 0) {
        formatMessage(0x689EE680, {squareName(square)});
        addEventToLog(m_szMessageText, true);
    } else {
        const short winner = m_Game.getPlayerIDWithMaxAuctionBid();
        char16_t money[256];
        Utils::convertCashToString(m_Game.getCurrentMaxAuctionBid(), money, 256, s_MK != 0, true);
        formatMessage(0xEDC588D5, {tokenName(winner), squareName(square), money});
        addEventToLog(m_szMessageText, false);
        formatMessage(0xB28BA8D0, {tokenName(winner), squareName(square)});
        addEventToLog(m_szMessageText, true);
    }
    m_Game.completeAuction();
    announceAuctionStep(kAuctionDecided);
    enableDockIconsFromGameState();
    auctionCommonTail();
}

// Turns off auction packets while the computers bid in a loop until one active seat is left. The
// loop ends only when MakeAuctionBid reports enough departures. next is the first active seat
// after the starting one. latest holds the last bid made, and maximum holds the starting seat's
// own last bid, or the opening highest bid if it never bid.
void GameController::fastForwardAuction()
{
    const short seats = m_Game.getNumPlayers();
    m_Game.allowAuctionPackets(false);
    const short first = m_iAuctionSeat;
    int maximum = m_Game.getCurrentMaxAuctionBid();
    short next = first;
    for (short i = 1; i <= seats; ++i) {
        const short s = short((first + i) % seats);
        if (m_Game.getPlayerAuctionBid(s) > -1) {
            next = s;
            break;
        }
    }
    int active = 0;
    for (short s = 0; s < seats; ++s)
        active += m_Game.getPlayerAuctionBid(s) > -1;
    int latest = 0;
    bool otherLeft = false;
    while (active > 1) {
        NetPlayer& bidder = m_Game.seat(m_iAuctionSeat);
        if (bidder.MakeAuctionBid() == kDecisionAuctionLeft) {
            refreshAuctionUI();
            --active;
            otherLeft = otherLeft || m_iAuctionSeat != first;
        } else {
            m_iAuctionBidder = m_iAuctionSeat;
            refreshAuctionUI();
            latest = m_Game.getPlayerAuctionBid(m_iAuctionSeat);
            if (m_iAuctionSeat == first)
                maximum = latest;
        }
        if (active <= 1)
            break;
        for (short tries = 0; tries < seats; ++tries) {
            m_iAuctionSeat = short((m_iAuctionSeat + 1) % seats);
            if (m_Game.getPlayerAuctionBid(m_iAuctionSeat) > -1)
                break;
        }
    }
    m_Game.allowAuctionPackets(true);
    // Only the server sends a summary afterwards, as two or three packets. If a seat other than
    // the first withdrew, it sends (first, latest), then (next, 0). Otherwise it sends (first,
    // maximum), (next, latest), then (first, 0).
    if (isServer() && isNetworkGame()) {
        if (otherLeft) {
            sendAuctionBid(first, latest);
            sendAuctionBid(next, 0);
        } else {
            sendAuctionBid(first, maximum);
            sendAuctionBid(next, latest);
            sendAuctionBid(first, 0);
        }
    }
    enableDockIconsFromGameState();
    auctionCommonTail();
}

// Writes the bid as 4 little-endian bytes, whatever the host's byte order. For example, 300
// (0x12C) becomes 2C 01 00 00, and -1 becomes FF FF FF FF.
void GameController::sendAuctionBid(short seat, int bid)
{
    GamePacket packet(kGameCmdAuctionBid, seat);
    packet.initPayload(4);
    const uint32_t value = uint32_t(bid);
    uint8_t* d = packet.getData();
    for (int i = 0; i < 4; ++i)
        d[i] = uint8_t(value >> (8 * i));
    m_Game.txCommand(&packet);
}

// A bid that is not a withdrawal makes this seat the leader. When hurrying, the bid skips the
// computer-bid step and goes straight to the pause, which then uses the 2.0-second timer instead
// of 1.5.
void GameController::auctionHaveAIBid()
{
    NetPlayer& bidder = m_Game.seat(m_iAuctionSeat);
    if (bidder.MakeAuctionBid() != kDecisionAuctionLeft)
        m_iAuctionBidder = m_iAuctionSeat;
    m_fAuctionBidTimer = 2.0f;
    announceAuctionStep(m_bAuctionHurry ? kAuctionPause : kAuctionComputerBid);
}

// Clears the auction's autosave block, seat and resume flag, then deals cards and updates the
// board owners. The current player's bankruptcy decides what follows. Another property still to
// auction from a bankrupt player leaves the polled step at 2, where updateAuction does nothing.
void GameController::closeAuction()
{
    m_uFlags &= ~kFlagNoAutosave;
    m_iAuctionSeat = -1;
    m_bAuctionResumed = 0;
    m_BoardManager.dealCards();
    m_BoardManager.setPropertyOwners();
    Player* p = currentPlayer();
    if (m_Game.m_bTableTopMode) {
        m_BoardManager.getDiceManager().setDiceOrientation(p->getScreenOrientation());
        postUIValue(kUiSeatOrientation, p->getScreenOrientation());
    }
    const bool bankruptToBank = p->isBankrupt();
    if (bankruptToBank
        && m_Game.findNextPropertyForAuction(short(BoardManager::GetCornerOneSquareIndex()))
            != -1) {
        postUI(kUiBankruptAuction);
        // Closed once: the screen's answer starts the next auction.
        m_iAuctionState = kAuctionClosed;
    } else {
        postUI(kUiAuctionEnd);
        setState(bankruptToBank ? kStateTurnStart : kStateTurn);
    }
    playSFX(AudioManager::kSoundAuctionEnd, false);
}

// Restores an auction from a little-endian snapshot of at least 32 bytes. Bytes 2, 4, 6, 8 and 10
// hold the 16-bit square, seat, human seat, leader and round counter. Bytes 12 to 15 hold the
// highest bid, and bytes 16 to 31 hold four seat bids. Bytes 0 and 1 are not read. Null data
// changes nothing.
void GameController::updateAuctionFromData(int state, const char* data)
{
    if (data == nullptr)
        return;
    auto i16 = [data](int at) { return int16_t(uint8_t(data[at]) | (uint8_t(data[at + 1]) << 8)); };
    auto i32 = [data](int at) {
        return int32_t(uint32_t(uint8_t(data[at])) | (uint32_t(uint8_t(data[at + 1])) << 8)
            | (uint32_t(uint8_t(data[at + 2])) << 16) | (uint32_t(uint8_t(data[at + 3])) << 24));
    };
    m_eState = state; // the snapshot's state, entry actions skipped
    const short square = i16(2);
    m_iAuctionSeat = i16(4);
    m_iAuctionHumanSeat = i16(6);
    m_iAuctionBidder = i16(8);
    m_iAuctionAux = i16(10);
    const int maximum = i32(12);
    int bids[4];
    for (int s = 0; s < 4; ++s)
        bids[s] = i32(16 + 4 * s);
    m_Game.initAuction(square, maximum, bids);
    // Step 10 makes this device wait for the other side's next bid before the screen opens.
    m_iAuctionState = kAuctionRemoteBid;
    handleEvent(kCtlAuctionOpen, nullptr);
    refreshAuctionUI();
    enableDockIconsFromGameState();
    postUI(kUiShowHud);
    postUIValue(kUiShowDock, 1);
}

bool GameController::updateTrade(float)
{
    // Acts only in trade mode 7 and only before the trade starts closing. The closing flag set
    // below stops any later calls.
    if ((m_uFlags & kFlagTradeClosing) != 0 || m_iTradeMode != 7)
        return true;
    int detail = 0;
    const int result = m_Game.popCommand(detail);
    if (result == kDecisionNone)
        return true;
    const short me = thisDeviceSeat();
    // other is whichever of the two trade seats this device does not play.
    const short other = me == m_iTradeSeat[0] ? m_iTradeSeat[1] : m_iTradeSeat[0];
    if (result == kDecisionTradeCountered) {
        // A counter-offer flips the responder between 0 and 1 and moves to mode 3.
        m_iTradeResponder ^= 1;
        m_bTradeFirstTurn = 0;
        m_iTradeMode = 3;
        enableDockIconsFromGameState();
        refreshTradeUI();
    } else if (result == kDecisionTradeRejected || result == kDecisionTradeAccepted) {
        Player* p = m_Game.getPlayer(other);
        // An accept or reject is shown here only when the other seat is not human.
        if (p == nullptr || p->isHuman())
            return true;
        const bool accepted = result == kDecisionTradeAccepted;
        tradeNotice(accepted ? 0xBC02ADBD : 0xE9699997, other,
            accepted ? kCtlTradeAccepted : kCtlTradeRejected, true);
        m_uFlags |= kFlagTradeClosing;
        postUI(kUiTradeClosed);
    }
    return true;
}
