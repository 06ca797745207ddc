#include "app/LanPlayer.h"

#include "flow/ControllerEvents.h"
#include "flow/GameController.h"
#include "flow/GameState.h"
#include "net/vNetFuns.h"
#include "rules/AuctionCodes.h"
#include "rules/DecisionCode.h"
#include "rules/NetGame.h"

#include <algorithm>
#include <cstdint>

namespace {

// The controller's auction step in which a seat of this device bids.
constexpr int kAuctionHumanBids = 6;
// The smallest raise of a bid.
constexpr int kBidStep = 10;

bool InTrade(int state)
{
    return state == kStateTrade || state == kStateFairTrade || state == kStateStealTrade;
}

} // namespace

short LanPlayer::ownSeat(GameController& controller)
{
    NetGame& game = controller.game();
    const unsigned me = vNetFuns::getMyNetId();
    for (short s = 0; s < game.getNumPlayers() && s < kSeats; ++s) {
        NetPlayer& seat = game.seat(s);
        if (seat.getClientId(false) == me && seat.isHuman() && !seat.isRemote())
            return seat.isBankrupt() ? short(-1) : s;
    }
    return -1;
}

void LanPlayer::post(GameController& controller, unsigned event, long data)
{
    controller.enqueueEvent(event, reinterpret_cast<void*>(intptr_t(data)));
}

void LanPlayer::act(GameController& controller)
{
    // What was asked before is taken first (with what it leads to).
    if (controller.hasQueuedEvents() || !controller.game().isGameRunning())
        return;
    const short seat = ownSeat(controller);
    if (seat < 0)
        return;
    NetPlayer& me = controller.game().seat(seat);
    if (answerPurchase(controller, me) || bid(controller, me) || answerTrade(controller, me))
        return;
    if (controller.getState() == kStateTurn && controller.game().getCurrentPlayerID() == seat)
        playTurn(controller, me);
}

// The purchase prompt of the square the seat reached: buy when the price
// leaves the computer player's cash reserve, else pass it to auction.
bool LanPlayer::answerPurchase(GameController& controller, NetPlayer& me)
{
    NetGame& game = controller.game();
    if (controller.getState() != kStateAfterMove || !game.m_bSavedFlagA
        || game.getCurrentPlayerID() != me.getPlayerID())
        return false;
    const int price = game.getPropertyCost(me.getSquare());
    const bool buy
        = me.canAffordProperty(me.getSquare()) && me.getCash() - price >= me.GetMinCashReserve();
    post(controller, buy ? kCtlBuyPressed : kCtlPassPressed);
    return true;
}

// An auction waiting for this seat's bid: raise while the computer player's
// estimate of the square and the cash beyond its reserve allow, else pass.
bool LanPlayer::bid(GameController& controller, NetPlayer& me)
{
    if (controller.getState() != kStateAuction || controller.m_iAuctionState != kAuctionHumanBids
        || controller.m_iAuctionSeat != me.getPlayerID())
        return false;
    NetGame& game = controller.game();
    const short square = game.getAuctionPropertyID();
    const int offer = game.getCurrentMaxAuctionBid() + kBidStep;
    const int worth = me.EstimatePropertyValue(square, me.getPlayerID());
    const int spare = me.getCash() - me.GetMinCashReserve();
    if (offer <= std::min(worth, spare) && offer <= me.getCash())
        post(controller, kCtlAuctionBidEntered, offer);
    else
        post(controller, kCtlAuctionPass);
    return true;
}

// A trade offered to this seat: accepted when the computer player values
// what it gets at least as much as what it gives.
bool LanPlayer::answerTrade(GameController& controller, NetPlayer& me)
{
    NetGame& game = controller.game();
    if (!InTrade(controller.getState()) || controller.m_iTradeResponder != 1
        || game.m_sTradePlayers[1] != me.getPlayerID() || controller.m_iTradeMode != 3)
        return false;
    const int value = me.ComputeTradeValues();
    const bool accept = value != NetPlayer::kNotInTrade && value >= 0;
    post(controller, accept ? kCtlTradeAccepted : kCtlTradeRejected);
    return true;
}

// The seat's turn: out of debt or bankrupt, out of jail, the roll; after
// its rolls, building and unmortgaging, then the end of the turn.
void LanPlayer::playTurn(GameController& controller, NetPlayer& me)
{
    const int turn = controller.game().getTurnCount();
    if (me.getCash() < 0) {
        if (me.AISellAndMortgage(0, 0) != kDecisionMoneyRaised)
            post(controller, kCtlEndTurn, 1);
        return;
    }
    if (!me.isTurnOver()) {
        // One try a turn to leave jail before the roll, as the computer would.
        if (me.isInJail() && m_iJailTurn != turn) {
            m_iJailTurn = turn;
            if (me.hasJailCard(0) || me.hasJailCard(1)) {
                post(controller, kCtlUseJailCard);
                return;
            }
            if (me.CheckPayToGetOutOFJail()) {
                post(controller, kCtlPayBail);
                return;
            }
        }
        post(controller, kCtlRoll, 1);
        return;
    }
    if (m_iBuiltTurn != turn) {
        if (me.BuildHouses() == kDecisionBuilt)
            return;
        m_iBuiltTurn = turn;
    }
    post(controller, kCtlEndTurn, 1);
}
