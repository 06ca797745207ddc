#include "rules/Game.h"

#include "board/BoardManager.h"
#include "rules/Player.h"

// Card actions. Every payment goes through changeMoney with reason 4, so the
// controller hears of each seat's part of a collect-from-each or pay-each card.

namespace {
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
    if (c == nullptr)
        return;
    Player* p = (seat >= 0 && seat < kSeats) ? getPlayer(seat) : nullptr;
    const bool doubled = isRushBoard() && p != nullptr && p->getPlayerLevel() == 1
        && c->actionType >= 1 && c->actionType <= 3;
    applyCardMoney(deck, card, seat, *c, doubled ? 2 * c->amount1 : c->amount1);
    if (p != nullptr)
        applyCardAction(deck, *c, p);
}

int Game::collectFromEach(short seat, int amount)
{
    int sum = 0;
    for (short s = 0; s < m_sNumPlayers; ++s) {
        Player* other = getPlayer(s);
        if (s == seat || other->isBankrupt() || other->getCash() < 0)
            continue;
        changeMoney(s, -1, amount, kMoneyCard);
        sum += amount;
    }
    changeMoney(-1, seat, sum, kMoneyCard);
    return sum;
}

int Game::payEachSeat(short seat, int amount)
{
    int sum = 0;
    for (short s = 0; s < m_sNumPlayers; ++s) {
        if (s == seat || getPlayer(s)->isBankrupt())
            continue;
        changeMoney(-1, s, amount, kMoneyCard);
        sum += amount;
    }
    changeMoney(seat, -1, sum, kMoneyCard);
    return sum;
}

void Game::payToBank(short seat, int amount)
{
    changeMoney(seat, -1, amount, kMoneyCard);
    addToJackpot(amount, true);
}

void Game::applyCardMoney(short deck, short card, short seat, const CardData& c, int d)
{
    Player* p = (seat >= 0 && seat < kSeats) ? getPlayer(seat) : nullptr;
    switch (c.actionType) {
    case 1:
        changeMoney(-1, seat, d, kMoneyCard);
        break;
    case 2:
        m_CardDeckManager.SetCardDataAmount(deck, card, collectFromEach(seat, d));
        break;
    case 3:
        payToBank(seat, d);
        break;
    case 4:
        payToBank(seat, p != nullptr ? cardRepairs(p, c.amount1, c.amount2) : 0);
        break;
    case 5:
        m_CardDeckManager.SetCardDataAmount(deck, card, payEachSeat(seat, c.amount1));
        break;
    case 18: {
        int sum = 0;
        for (short s = 0; s < m_sNumPlayers; ++s) {
            if (!getPlayer(s)->isBankrupt())
                sum += getPlayer(s)->getPlayerLevel() == 1 ? 2 * c.amount1 : c.amount1;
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
    if (target < 0)
        return;
    moveSeatBy(p, wrapSquare(target - p->getSquare()));
}

void Game::applyCardAction(short deck, const CardData& c, Player* p)
{
    const short sq = p->getSquare();
    switch (c.actionType) {
    case 6:
        advanceTo(p,
            static_cast<short>(isRushBoard()
                    ? BoardManager::GetRushFortuneTreasuryCardEquivalent(c.amount1)
                    : wrapSquare(c.amount1)));
        break;
    case 7:
    case 8:
        advanceTo(p, nextOfGroup(*this, sq, c.actionType == 7 ? 9 : 10));
        m_bCardRentModifier = true;
        break;
    case 9:
        p->setSquare(static_cast<short>(wrapSquare(sq - c.amount1)));
        p->setPassedStart(false);
        p->recomputeChanceToLandOnProperties();
        countLanding(p->getSquare());
        break;
    case 10:
        p->gotoJail();
        break;
    case 11:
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
    case 13:
        getCurrentPlayer()->addFreeUpgadeCard();
        break;
    case 14:
        // The controller's level-change report joins here once it is wired in.
        board().downgradeToken(m_bAnimationsEnabled, m_sCurrentPlayer, true, false, true);
        break;
    case 15:
        getCurrentPlayer()->addFreeHotelCard();
        break;
    case 16:
        loseProperty(p);
        break;
    case 17: {
        short target = getNextUnownedProperty(p->getSquare());
        if (target < 0)
            target = getNextPropertyOwnedByOtherPlayer(p->getSquare(), p->getPlayerID());
        advanceTo(p, target);
        break;
    }
    default:
        break;
    }
}
