/*
 * Handles the card decks for the rules model. Drawing moves a deck's stored position forward,
 * skips cards that cannot be played at that moment, records the last deck and card, and can pass
 * the card to handleCard. The helpers work out repair bills from the buildings standing, move a
 * token and count its landing, and on the speed board take a square away from a seat.
 */
#include "rules/Game.h"

#include "board/BoardManager.h"
#include "engine/txutility/TXUtil.h"
#include "rules/CardAction.h"
#include "rules/Player.h"
#include "rules/SeatCodes.h"
#include "rules/SquareCodes.h"

void Game::setGetOutOfJailCardInDeck(short deck, bool inDeck)
{
    // The deck manager stores the opposite flag, so `inDeck` false marks the jail card as removed.
    m_CardDeckManager.SetGetOutJailCardRemoved(deck, !inDeck);
}

bool Game::isCardSkippable(short deck, short card, short seat)
{
    // A jail-free card is skipped while it is out of the deck. A collect-from-each card is skipped
    // when any other non-bankrupt seat cannot pay its amount, e.g. 50 from each with a seat
    // holding 30. Every other card is playable.
    const int type = m_CardDeckManager.GetCardData(deck, card, 0);
    if (type == kCardJailFree)
        return m_CardDeckManager.GetGetOutJailCardRemoved(deck);
    if (type != kCardCollectFromEach)
        return false;
    const int amount = m_CardDeckManager.GetCardData(deck, card, 1);
    for (short s = 0; s < m_sNumPlayers; ++s) {
        Player* p = getPlayer(s);
        if (s != seat && !p->isBankrupt() && amount >= 0 && p->getCash() < amount)
            return true;
    }
    return false;
}

short Game::drawCard(short deck, short seat, bool apply)
{
    CardDeckManager& decks = m_CardDeckManager;
    const int size = decks.GetRushMode() ? decks.GetRushDeckSize() : decks.GetDeckSize();
    if (deck < 0 || deck > 1 || size < 1)
        return -1;
    short card = -1;
    // One full cycle at most: a deck whose every card is skippable yields none.
    for (int tries = 0; tries < size && card < 0; ++tries) {
        // The position advances before each look, so the card taken is the one after the stored
        // position. The double modulo keeps a negative index in range.
        const short pos = static_cast<short>(((decks.GetDeckIndex(deck) + 1) % size + size) % size);
        decks.SetDeckIndex(deck, pos);
        const short candidate = decks.GetDeckCard(deck, pos);
        if (!isCardSkippable(deck, candidate, seat))
            card = candidate;
    }
    // The last deck and card are recorded even when nothing was drawn, with the card as -1.
    m_bHandlingCard = false;
    decks.SetLastDeck(deck);
    decks.SetLastCard(deck, card);
    if (apply && card >= 0)
        handleCard(deck, card, seat);
    return card;
}

void Game::moveSeatBy(Player* p, int steps)
{
    p->move(static_cast<short>(steps));
    // A move always counts as a landing on the square it reaches.
    countLanding(p->getSquare());
}

int Game::cardRepairs(Player* p, int perHouse, int perHotel)
{
    int sum = 0;
    for (short sq = 0; sq < kSquares; ++sq) {
        if (m_sOwner[sq] != p->getPlayerID())
            continue;
        const short level = m_sHouses[sq];
        // A hotel is charged once at perHotel, and houses are charged per level, e.g. 3 houses at
        // 25 cost 75. Mortgaged and unimproved squares cost nothing.
        if (!isRushBoard() && level > m_sHotelLevel)
            sum += perHotel;
        else if (level > 0)
            sum += perHouse * level;
    }
    return sum;
}

void Game::loseProperty(Player* p)
{
    // Classic games take nothing. The scan starts at a random square and wraps round, but stops
    // with nothing taken once it reaches the start square.
    if (!isRushBoard())
        return;
    const int size = getBoardSize();
    const short seat = p->getPlayerID();
    const int start = static_cast<int>(tarnex::TXUtil::randomInt(static_cast<unsigned>(size)));
    for (int step = 0; step < size; ++step) {
        const short sq = static_cast<short>((start + step) % size);
        if (sq == kStartSquare)
            return;
        const int g = getPropertyGroupID(sq);
        // Only a square in a colour group that the seat does not own in full can be taken.
        if (m_sOwner[sq] != seat || g < kGroupFirstColour
            || numberOfGroupNotOwnedByPlayer(static_cast<short>(g), seat) == 0)
            continue;
        // The refund is the square's full purchase price.
        if (p->shouldPlayerbeRefundedDuringLosePropertyCard())
            changeMoney(kBank, seat, getPropertyCost(sq), kMoneyRefund);
        // A mortgaged square is reset to unimproved and the board's mortgage marker updated before
        // the square goes back to no owner.
        if (m_sHouses[sq] == kLevelMortgaged) {
            m_sHouses[sq] = kLevelUnimproved;
            board().setMortgagedProperty(sq, seat, 3);
        }
        setPlayerAsPropertyOwner(kOwnerNone, sq);
        board().setPropertyOwners();
        // The controller logs the lost square once it is wired in.
        return;
    }
}
