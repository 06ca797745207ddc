// The auction screen's events, the auction step setter and the record that
// refreshes the auction screen.
#include "flow/GameController.h"

#include "rules/AuctionCodes.h"

#include "audio/game/AudioManager.h"
#include "flow/ControllerEvents.h"
#include "flow/UIEvents.h"
#include "flow/Utils.h"
#include "flow/events/DialogInit.h"
#include "flow/events/Records.h"
#include "screens/Screen_Auction.h"
#include "ui/ScreenManager.h"

using Qorv::VantryDavivov::Screen_Auction;
using Qorv::VantryDavivov::ScreenManager;

namespace {

// Callers dereference the result without a null check, so the auction screen must be registered
// with the screen manager whenever these helpers run.
Screen_Auction* AuctionScreen()
{
    return static_cast<Screen_Auction*>(
        ScreenManager::GetInstance()->GetScreenById(Screen_Auction::kId));
}

} // namespace

// Loads the string for textId into a 256-character buffer and queues a dialog of the given type.
// The accept and decline events are the control events the dialog sends back. The Pass and
// Withdraw prompts pass events handled below, so the player's answer comes back into
// handleEventAuction.
void GameController::auctionQuestion(uint32_t textId, int accept, int decline, int type)
{
    char16_t text[256];
    Utils::getString(textId, text, 256);
    DialogInit d = makeDialog(type, text);
    d.acceptExitEvent = accept;
    d.declineExitEvent = decline;
    queueDialog(d);
}

// Marks the screen busy, then moves to step 1. The polled auction reads step 1 as "pick the next
// bidder". The guard keeps a repeated answer from posting the step event or refreshing a second
// time.
void GameController::auctionStepAfterAnswer()
{
    AuctionScreen()->m_bBusy = true;
    if (m_iAuctionState != 1) {
        m_iAuctionState = 1;
        postUIValue(kUiAuctionStep, m_Game.getCurrentMaxAuctionBid());
        refreshAuctionUI();
        enableDockIconsFromGameState();
    }
}

// Reads the acting seat's cash and the highest bid once, before the switch. With no player in that
// seat, cash counts as 0. Every event, including unknown ones, ends with a refresh and a dock
// update and returns 1.
int GameController::handleEventAuction(unsigned id, void* data)
{
    const short seat = m_iAuctionSeat;
    Player* p = m_Game.getPlayer(seat);
    const int cash = p != nullptr ? p->getCash() : 0;
    const int highest = m_Game.getCurrentMaxAuctionBid();
    switch (id) {
    case kCtlAuctionOpen:
        postUI(kUiAuctionStart, makeAuctionInit());
        break;
    case kCtlAuctionPassPressed:
        auctionQuestion(0x3F0B3A17, kCtlAuctionPass, -1, DialogInit::kQuestion);
        break;
    case kCtlAuctionPass:
        // A pass stores bid 0, and a withdrawal stores -1. The next-bidder rotation skips only
        // negative bids, so a passing seat stays in the turn order and a withdrawn seat does not.
        m_Game.setPlayerAuctionBid(seat, 0);
        auctionStepAfterAnswer();
        break;
    case kCtlAuctionWithdrawPressed:
        auctionQuestion(
            0x26DE8E87, kCtlAuctionWithdraw, kCtlAuctionWithdrawCancelled, DialogInit::kQuestion);
        break;
    case kCtlAuctionWithdraw:
        m_Game.setPlayerAuctionBid(seat, -1);
        auctionStepAfterAnswer();
        break;
    case kCtlAuctionWithdrawCancelled:
        AuctionScreen()->m_bWithdrawalAsked = false;
        break;
    case kCtlAuctionBidPressed:
        // In pay-own-bid mode, a player holding less than the current highest bid only gets a
        // notice. For example, with 150 cash against a 200 bid, no bid pad opens.
        if (cash < highest && m_Game.m_iAuctionMode == kAuctionPayOwnBid) {
            auctionQuestion(0x09423A01, -1, -1, DialogInit::kNotice);
        } else {
            auto* pad = new PinPadRequest;
            pad->cash = cash;
            pad->second = highest;
            pad->third = m_Game.getPropertyCost(m_Game.getAuctionPropertyID());
            pad->limitToCash = 1;
            postUI(kUiBidPad, pad);
        }
        break;
    case kCtlAuctionBidEntered: {
        // The entered amount arrives packed into the data pointer itself.
        const int amount = int(reinterpret_cast<intptr_t>(data));
        // The checks run in this order: cash first, then, in pay-own-bid mode only, the bid must
        // beat the highest. With 300 cash and a highest bid of 200, a bid of 350 gets the first
        // notice, 200 gets the second, and 250 is stored.
        if (cash < amount) {
            auctionQuestion(0xACF0F2C7, -1, -1, DialogInit::kNotice);
        } else if (highest >= amount && m_Game.m_iAuctionMode == kAuctionPayOwnBid) {
            auctionQuestion(0x326E9786, -1, -1, DialogInit::kNotice);
        } else {
            m_Game.setPlayerAuctionBid(seat, amount);
            AuctionScreen()->m_bBusy = true;
            // This seat becomes the leader. The rotation compares the leader with the next seat to
            // decide when the auction ends.
            m_iAuctionBidder = seat;
            if (m_iAuctionState != 1) {
                m_iAuctionState = 1;
                postUIValue(kUiAuctionStep, m_Game.getCurrentMaxAuctionBid());
                refreshAuctionUI();
                enableDockIconsFromGameState();
            }
            playSFX(Qorv::VantryDavivov::AudioManager::kSoundAuctionBid, false);
        }
        break;
    }
    case kCtlAuctionEnded:
        setState(kStateAuctionNext);
        break;
    default:
        break;
    }
    // Runs after every event, even after branches that already refreshed.
    refreshAuctionUI();
    enableDockIconsFromGameState();
    return 1;
}

// Allocates the record that postUI receives. The owner table always has 40 entries, and squares
// past the board's count get owner 0. Seat data is capped at four seats, and each seat below the
// player count must exist.
AuctionInit* GameController::makeAuctionInit()
{
    auto* r = new AuctionInit;
    const short square = m_Game.getAuctionPropertyID();
    r->squareNameId = m_Game.getPropertyName(square);
    r->cardImage = m_Game.getPropertyCardPngName(square);
    const int n = m_BoardManager.GetBoardSquareCount();
    for (short sq = 0; sq < 40; ++sq)
        r->owners[sq] = sq < n ? int8_t(m_Game.getPropertyOwner(sq)) : 0;
    r->seatCount = m_Game.getNumPlayers();
    r->price = m_Game.getPropertyCost(square);
    r->square = square;
    for (short s = 0; s < m_Game.getNumPlayers() && s < 4; ++s) {
        Player* p = m_Game.getPlayer(s);
        r->seats[s].cash = p->getCash();
        r->seats[s].tokenName = p->getTokenName();
        r->seats[s].outOfGame = p->isBankrupt();
        r->seats[s].colourIndex = p->getColourIndex();
    }
    return r;
}

// Does what announceAuctionStep does, but step 6 (human bidding) also clears the withdrawal flag.
// It then either shows tutorial 18, once the screen reports a load value above 0, or marks the
// tutorial as pending.
void GameController::setAuctionState(short s)
{
    if (m_iAuctionState == s)
        return;
    m_iAuctionState = s;
    postUIValue(kUiAuctionStep, m_Game.getCurrentMaxAuctionBid());
    if (s != 6) {
        refreshAuctionUI();
        enableDockIconsFromGameState();
        return;
    }
    Screen_Auction* screen = AuctionScreen();
    screen->m_bWithdrawalAsked = false;
    refreshAuctionUI();
    enableDockIconsFromGameState();
    if (screen->m_iLoadValue > 0)
        showTutorial(18, nullptr, kCtlAuctionTutorialChain, Screen_Auction::kId, 0, 0);
    else
        screen->m_bTutorialPending = true;
}

void GameController::refreshAuctionUI()
{
    auto* r = new AuctionUIStateData;
    const short seat = m_iAuctionSeat;
    Player* p = m_Game.getPlayer(seat);
    r->actingSeat = seat;
    r->seatBid = m_Game.getPlayerAuctionBid(seat);
    // In a network game, only a human on this device may act. Offline, any human seat may act.
    r->mayActHere = p != nullptr && (isNetworkGame() ? isLocalHuman(p) : p->isHuman());
    // Bidding is off during step 7 (computer bid) and step 10 (remote bid).
    r->mayBid = m_iAuctionState != 7 && m_iAuctionState != 10;
    r->highestBid = m_Game.getCurrentMaxAuctionBid();
    r->highestBidder = m_iAuctionBidder;
    // A leader of -1 (none) or a seat outside 0 to 3 sends no token name.
    if (m_iAuctionBidder >= 0 && m_iAuctionBidder <= 3)
        r->bidderToken = m_Game.getPlayer(m_iAuctionBidder)->getTokenName();
    for (short s = 0; s < m_Game.getNumPlayers() && s < 4; ++s)
        r->cash[s] = m_Game.getPlayer(s)->getCash();
    postUI(kUiAuctionRefresh, r);
}
