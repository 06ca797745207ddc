/*
 * Applies a drawn card in two stages. handleCard looks the card up and works out its money amount:
 * on the speed board that amount is doubled for a raised-level seat, but only for action types
 * that fall numerically between kCardCollect and kCardPay. applyCardMoney then settles the
 * payments, and applyCardAction handles movement, jail and deck changes. Any type applyCardAction
 * does not match goes on to applySpeedCardAction. m_bHandlingCard is set on entry. The
 * next-station and next-utility cards set m_bCardRentModifier, which the rent code reads.
 */
#include "rules/Game.h"

#include "board/BoardManager.h"
#include "rules/CardAction.h"
#include "rules/Player.h"
#include "rules/SeatCodes.h"
#include "rules/SquareCodes.h"

// Card actions. Every payment goes through changeMoney with kMoneyCard, so the
// controller hears of each seat's part of a collect-from-each or pay-each card.

namespace {
// Searches from the square after `from`, wrapping around the board, for a full lap. `from` itself
// is checked last, and -1 is returned when no square of the group exists. For example, on 40
// squares, from 38 reaches square 0 at step 2.
short nextOfGroup(Game& game, short from, int group)
{
    const int size = game.getBoardSize();
    for (int step = 1; step <= size; ++step) {
        const short sq = static_cast<short>((from + step) % size);
        if (game.getPropertyGroupID(sq) == group)
            return sq;
    }
    return -1;
}
} // namespace

void Game::handleCard(short deck, short card, short seat)
{
    m_bHandlingCard = true;
    const CardData* c = m_CardDeckManager.GetCard(deck, card);
    // An unknown card returns at once with nothing applied, but m_bHandlingCard stays set.
    if (c == nullptr)
        return;
    // A seat outside 0..kSeats-1 still reaches applyCardMoney with its raw seat value, but skips
    // applyCardAction.
    Player* p = (seat >= 0 && seat < kSeats) ? getPlayer(seat) : nullptr;
    const bool doubled = isRushBoard() && p != nullptr && p->getPlayerLevel() == kSpeedLevelRaised
        && c->actionType >= kCardCollect && c->actionType <= kCardPay;
    // For example, a collect card worth 50 gives 100 to a raised-level seat on the speed board.
    applyCardMoney(deck, card, seat, *c, doubled ? 2 * c->amount1 : c->amount1);
    if (p != nullptr)
        applyCardAction(deck, *c, p);
}

int Game::collectFromEach(short seat, int amount)
{
    int sum = 0;
    for (short s = 0; s < m_sNumPlayers; ++s) {
        Player* other = getPlayer(s);
        // The drawer, bankrupt seats and seats already below zero cash are skipped. With three
        // other seats, one of them bankrupt, and an amount of 10, the drawer receives 20 in a
        // single payment from the bank.
        if (s == seat || other->isBankrupt() || other->getCash() < 0)
            continue;
        changeMoney(s, kBank, amount, kMoneyCard);
        sum += amount;
    }
    changeMoney(kBank, seat, sum, kMoneyCard);
    return sum;
}

int Game::payEachSeat(short seat, int amount)
{
    int sum = 0;
    for (short s = 0; s < m_sNumPlayers; ++s) {
        // Only the drawer and bankrupt seats are skipped; cash is not checked. The drawer then
        // pays the bank the total in one payment.
        if (s == seat || getPlayer(s)->isBankrupt())
            continue;
        changeMoney(kBank, s, amount, kMoneyCard);
        sum += amount;
    }
    changeMoney(seat, kBank, sum, kMoneyCard);
    return sum;
}

void Game::payToBank(short seat, int amount)
{
    changeMoney(seat, kBank, amount, kMoneyCard);
    // Money paid to the bank by a card is also added to the jackpot.
    addToJackpot(amount, true);
}

void Game::applyCardMoney(short deck, short card, short seat, const CardData& c, int d)
{
    Player* p = (seat >= 0 && seat < kSeats) ? getPlayer(seat) : nullptr;
    switch (c.actionType) {
    case kCardCollect:
        changeMoney(kBank, seat, d, kMoneyCard);
        break;
    case kCardCollectFromEach:
        // The sum actually collected is written back as the card's amount.
        m_CardDeckManager.SetCardDataAmount(deck, card, collectFromEach(seat, d));
        break;
    case kCardPay:
        payToBank(seat, d);
        break;
    case kCardRepairs:
        payToBank(seat, p != nullptr ? cardRepairs(p, c.amount1, c.amount2) : 0);
        break;
    case kCardPayEach:
        // Pay-each uses the card's plain amount1, so the speed-board doubling never applies to it.
        m_CardDeckManager.SetCardDataAmount(deck, card, payEachSeat(seat, c.amount1));
        break;
    case kCardPayPerSeat: {
        int sum = 0;
        for (short s = 0; s < m_sNumPlayers; ++s) {
            // Every seat that is not bankrupt counts, including the drawer, and a raised-level
            // seat counts twice. For example, four seats with one raised at 25 each give 125.
            if (!getPlayer(s)->isBankrupt())
                sum += getPlayer(s)->getPlayerLevel() == kSpeedLevelRaised ? 2 * c.amount1
                                                                           : c.amount1;
        }
        payToBank(seat, sum);
        break;
    }
    default:
        break;
    }
}

void Game::advanceTo(Player* p, short target)
{
    // A negative target means the search found no square, so the seat stays put.
    if (target < 0)
        return;
    // The forward distance is wrapped. On 40 squares, going from 35 to 5 moves 10.
    moveSeatBy(p, wrapSquare(target - p->getSquare()));
}

void Game::applyCardAction(short deck, const CardData& c, Player* p)
{
    const short sq = p->getSquare();
    switch (c.actionType) {
    case kCardAdvanceTo:
        // On the speed board, amount1 is translated through BoardManager. On the classic board it
        // is wrapped straight onto the board.
        advanceTo(p,
            static_cast<short>(isRushBoard()
                    ? BoardManager::GetRushFortuneTreasuryCardEquivalent(c.amount1)
                    : wrapSquare(c.amount1)));
        break;
    case kCardNextStation:
    case kCardNextUtility:
        advanceTo(p,
            nextOfGroup(
                *this, sq, c.actionType == kCardNextStation ? kGroupStations : kGroupUtilities));
        m_bCardRentModifier = true;
        break;
    case kCardGoBack:
        // Going back sets the square directly instead of moving, so passing start is cleared and
        // the landing is counted here. On 40 squares, going back 3 from square 2 ends on 39.
        p->setSquare(static_cast<short>(wrapSquare(sq - c.amount1)));
        p->setPassedStart(false);
        p->recomputeChanceToLandOnProperties();
        countLanding(p->getSquare());
        break;
    case kCardGoToJail:
        p->gotoJail();
        break;
    case kCardJailFree:
        p->setJailCard(deck, true);
        setGetOutOfJailCardInDeck(deck, false);
        break;
    default:
        applySpeedCardAction(c, p);
        break;
    }
}

void Game::applySpeedCardAction(const CardData& c, Player* p)
{
    switch (c.actionType) {
    case kCardFreeUpgrade:
        // The free-upgrade and free-hotel cards go to the current seat, not to `p`.
        getCurrentPlayer()->addFreeUpgadeCard();
        break;
    case kCardDemote:
        // The controller's level-change report joins here once it is wired in.
        board().downgradeToken(m_bAnimationsEnabled, m_sCurrentPlayer, true, false, true);
        break;
    case kCardFreeHotel:
        getCurrentPlayer()->addFreeHotelCard();
        break;
    case kCardLoseProperty:
        loseProperty(p);
        break;
    case kCardNextUnowned: {
        short target = getNextUnownedProperty(p->getSquare());
        // When no unowned property is found, the fallback is the next property another seat owns.
        // If neither exists, the target stays negative and advanceTo leaves the seat in place.
        if (target < 0)
            target = getNextPropertyOwnedByOtherPlayer(p->getSquare(), p->getPlayerID());
        advanceTo(p, target);
        break;
    }
    default:
        break;
    }
}
