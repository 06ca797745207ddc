// Carrying out the open trade, and the speed board's fairness tests.
#include "rules/Game.h"

#include "rules/AIPlayer.h"
#include "rules/AIPlayerData.h"
#include "rules/Player.h"

#include <cstdint>

using Qorv::VantryDavivov::AIPlayer;

// 0 or 1 when a trade seat owns the square, else -1.
short Game::tradeSideOfOwner(short sq) const
{
    // A square owned by any seat outside the two trade seats also gives -1, so tradeItemsHeld
    // rejects an offer that lists it.
    if (sq < 0 || sq >= kSquares || m_sOwner[sq] < 0)
        return -1;
    if (m_sOwner[sq] == m_sTradePlayers[0])
        return 0;
    return m_sOwner[sq] == m_sTradePlayers[1] ? 1 : -1;
}

// Every flagged square and card must belong to one of the two trade seats.
bool Game::tradeItemsHeld()
{
    for (short sq = 0; sq < kSquares; ++sq) {
        if (m_bTradeFlags[sq] && tradeSideOfOwner(sq) < 0)
            return false;
    }
    for (short d = 0; d < 2; ++d) {
        if (m_bTradeJailCards[d] && !isJailCardHeldInTrade(d))
            return false;
    }
    return true;
}

// The receiver remembers each square at its estimate scaled by how it rated
// the two sides of the trade.
void Game::recordTradePrices()
{
    for (short sq = 0; sq < kSquares; ++sq) {
        if (!m_bTradeFlags[sq])
            continue;
        const short giving = tradeSideOfOwner(sq);
        // giving is 0 or 1 here because doTrade runs this only after tradeItemsHeld; if side 0
        // owns the square, side 1 receives it.
        const short receiving = static_cast<short>(1 - giving);
        const short receiver = m_sTradePlayers[receiving];
        AIPlayer* ai = computerPart(receiver);
        if (ai == nullptr)
            continue;
        const int64_t estimate = ai->EstimatePropertyValue(sq, receiver);
        const int divisor = ai->GetEstimatedTradeValue(giving);
        // The product is taken in 64 bits before dividing. For example, estimate 200, receiving
        // side valued 300 and giving side valued 150 give a price of 400. A zero giving value
        // keeps the plain estimate.
        const int64_t price
            = divisor != 0 ? estimate * ai->GetEstimatedTradeValue(receiving) / divisor : estimate;
        ai->GetAIPlayerData().SetPricePaidForProperty(sq, static_cast<int>(price));
    }
}

void Game::moveTradedSquares()
{
    for (short sq = 0; sq < kSquares; ++sq) {
        if (!m_bTradeFlags[sq])
            continue;
        const short giver = m_sOwner[sq];
        // The receiver is read from current ownership, so it must be taken before
        // setPlayerAsPropertyOwner hands the square over.
        const short receiver = m_sTradePlayers[1 - tradeSideOfOwner(sq)];
        const short group = static_cast<short>(getPropertyGroupID(sq));
        // Buildings on the whole group are sold before any square of the group changes owner.
        if (!isPropertyEmpty(group))
            sellAllHousesInGroup(group);
        setPlayerAsPropertyOwner(receiver, sq);
        reportTrade(giver, receiver, sq, 0);
    }
}

void Game::moveTradedJailCards()
{
    for (short d = 0; d < 2; ++d) {
        if (!m_bTradeJailCards[d])
            continue;
        Player* a = getTradePlayer(0);
        Player* b = getTradePlayer(1);
        // tradeItemsHeld has confirmed that one of the two holds this card, so when seat 0 lacks
        // it, seat 1 is the holder.
        Player* from = a->hasJailCard(d) ? a : b;
        Player* to = from == a ? b : a;
        from->setJailCard(d, false);
        to->setJailCard(d, true);
        reportTrade(from->getPlayerID(), to->getPlayerID(),
            d == 0 ? kTradeItemJailCardDeck0 : kTradeItemJailCardDeck1, 0);
    }
}

int Game::doTrade()
{
    // Nothing is changed unless a trade is open, both sides accepted, both seats exist and every
    // listed item is still held.
    if (!m_bTradeInProgress || !m_bTradeAccepted[0] || !m_bTradeAccepted[1])
        return 0;
    if (getTradePlayer(0) == nullptr || getTradePlayer(1) == nullptr || !tradeItemsHeld())
        return 0;
    for (short side = 0; side < 2; ++side) {
        // The values are refreshed here because recordTradePrices reads them through
        // GetEstimatedTradeValue.
        if (AIPlayer* ai = computerPart(m_sTradePlayers[side]))
            ai->ComputeTradeValues();
    }
    reportTrade(0, 0, kTradeExecuted, kTradeExecuted);
    if (m_iTradeMoney != 0) {
        // The sign picks the payer. A positive amount means side 0 pays side 1, so -50 means side
        // 1 pays 50 to side 0.
        const short payer = m_sTradePlayers[m_iTradeMoney > 0 ? 0 : 1];
        const short receiver = m_sTradePlayers[m_iTradeMoney > 0 ? 1 : 0];
        const int amount = m_iTradeMoney > 0 ? m_iTradeMoney : -m_iTradeMoney;
        changeMoney(payer, receiver, amount, kMoneyTrade);
        reportTrade(payer, receiver, kTradeItemMoney, amount);
    }
    // Prices are recorded before squares move, because tradeSideOfOwner needs the owners as they
    // were before the trade.
    recordTradePrices();
    moveTradedSquares();
    moveTradedJailCards();
    cancelTrade();
    return 1;
}

// Costs of the offered squares: given when `seat` owns them, else received.
static void sumOfferCosts(Game& game, int seat, const TradeData& offer, int& given, int& received)
{
    given = received = 0;
    for (short sq = 0; sq < kSquares; ++sq) {
        if (!offer.squares[sq].flagged)
            continue;
        (offer.squares[sq].owner == seat ? given : received) += game.getPropertyCost(sq);
    }
}

bool Game::judgeOffer(int seat, const TradeData& offer, bool (AIPlayer::*judge)(int, int, int))
{
    // The current seat's computer part does the judging, not `seat`'s. The result is false off the
    // speed board or when the current seat has no computer part.
    AIPlayer* ai = computerPart(m_sCurrentPlayer);
    if (!isRushBoard() || ai == nullptr)
        return false;
    int given = 0;
    int received = 0;
    sumOfferCosts(*this, seat, offer, given, received);
    // The third argument is the net cash: side 0's money minus side 1's money.
    return (ai->*judge)(given, received, offer.players[0].money - offer.players[1].money);
}

bool Game::isFairTrade(int seat, const TradeData& offer)
{
    return judgeOffer(seat, offer, &AIPlayer::isFairTrade);
}

bool Game::isFairStealCard(int seat, const TradeData& offer)
{
    return judgeOffer(seat, offer, &AIPlayer::isFairStealCard);
}
