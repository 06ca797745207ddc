/*
 * Answers read-only questions about the board in play and keeps the small amount of per-square
 * state behind them. Square data comes from m_Squares for the current board, with lookups off the
 * board falling back to 0, an empty string or kNoSquare. Group membership is cached per board in
 * m_GroupIndex. getGroupMembers builds the index the first time it is used after indexGroups marks
 * it stale, and every group query works from those member lists. Searches around the board rely on
 * wrapSquare, so they wrap past the last square. Seat counts cover seats 0..m_sNumPlayers-1.
 */
#include "rules/Game.h"

#include "board/BoardManager.h"
#include "rules/Player.h"
#include "rules/SeatCodes.h"
#include "rules/SquareCodes.h"

#include <algorithm>

int Game::getBoardSize()
{
    return board().GetBoardSquareCount();
}

bool Game::isOnBoard(short sq)
{
    return sq >= 0 && sq < getBoardSize();
}

int Game::wrapSquare(int sq)
{
    const int size = getBoardSize();
    // Negative values wrap too. On 40 squares, -3 gives 37 and 43 gives 3.
    return ((sq % size) + size) % size;
}

const PropertyData* Game::square(short sq)
{
    return isOnBoard(sq) ? &m_Squares[m_iBoard][sq] : nullptr;
}

int Game::getPropertyGroupID(short sq)
{
    // Negative squares stand for jail-card trade items and map to their own group.
    if (sq < 0)
        return kGroupJailCards;
    const PropertyData* p = square(sq);
    return p ? p->groupId : 0;
}

int Game::getPropertyCost(short sq)
{
    const PropertyData* p = square(sq);
    return p ? p->cost : 0;
}

int Game::getPropertyHouseCost(short sq)
{
    const PropertyData* p = square(sq);
    return p ? p->houseCost : 0;
}

int Game::getPropertyMortgageValue(short sq)
{
    // Half the cost, rounded down: a cost of 350 gives 175.
    return getPropertyCost(sq) >> 1;
}

int Game::getPropertyUnMortgageCost(short sq)
{
    const int v = getPropertyMortgageValue(sq);
    // Interest is the mortgage value divided by the divisor. A value of 100 with divisor 10 costs
    // 110 to lift, and a zero divisor adds no interest.
    return m_iMortgageInterestDivisor != 0 ? v + v / m_iMortgageInterestDivisor : v;
}

int Game::getPropertyName(short sq)
{
    const PropertyData* p = square(sq);
    return p ? p->nameStringId : 0;
}

int Game::getPropertyCardName(short sq)
{
    const PropertyData* p = square(sq);
    return p ? p->cardStringId : 0;
}

const char* Game::getPropertyCardPngName(short sq)
{
    const PropertyData* p = square(sq);
    return p ? p->cardImageName : "";
}

short Game::getPropertyOwner(short sq)
{
    if (sq < 0) {
        const int deck = sq == kTradeItemJailCardDeck0 ? 0 : 1;
        for (short s = 0; s < kSeats; ++s) {
            if (sq >= kTradeItemJailCardDeck1 && getPlayer(s)->hasJailCard(deck))
                return s;
        }
        return kOwnerNone;
    }
    // A non-negative square off the board is reported as not a property.
    return isOnBoard(sq) ? m_sOwner[sq] : kOwnerNotProperty;
}

short Game::getPropertyHouses(short sq) const
{
    // Squares are bounded by kSquares, not by the current board size.
    return (sq >= 0 && sq < kSquares) ? m_sHouses[sq] : 0;
}

void Game::setPropertyHouses(short sq, short level)
{
    if (sq >= 0 && sq < kSquares)
        m_sHouses[sq] = level;
}

bool Game::isPropertyMortgaged(short sq) const
{
    return getPropertyHouses(sq) == kLevelMortgaged;
}

bool Game::propertyHasHotel(short sq) const
{
    return getPropertyHouses(sq) > m_sHotelLevel;
}

bool Game::setPropertyAsMortgaged(short sq, bool on)
{
    // A square that has houses can neither be mortgaged nor lifted from a mortgage here.
    if (sq < 0 || sq >= kSquares || m_sHouses[sq] > 0)
        return false;
    m_sHouses[sq] = on ? kLevelMortgaged : kLevelUnimproved;
    return true;
}

void Game::setPlayerAsPropertyOwner(short seat, short sq)
{
    if (!isOnBoard(sq))
        return;
    const short previous = m_sOwner[sq];
    m_sOwner[sq] = seat;
    // Only a real change is reported, and the report carries the previous owner. Assigning a
    // square to the seat that already owns it says nothing.
    if (previous != seat)
        reportOwnerChange(sq, previous);
}

void Game::indexGroups()
{
    // Indexes are only marked stale here. Each one is rebuilt when it is next used.
    for (GroupIndex& index : m_GroupIndex)
        index.made = false;
}

void Game::makeGroupIndex(GroupIndex& index)
{
    // The index is reused, so old lists are cleared before it is refilled.
    for (std::vector<short>& squares : index.byNumber)
        squares.clear();
    index.others.clear();
    const int size = getBoardSize();
    for (short sq = 0; sq < size; ++sq) {
        const int id = m_Squares[m_iBoard][sq].groupId;
        // Ids from kLowest up to kLowest+kCount-1 go into fixed slots by offset. Other ids get an
        // entry in a list that is searched linearly. Squares are added in ascending order, so
        // front() is a group's lowest square.
        const int number = id - GroupIndex::kLowest;
        if (number >= 0 && number < GroupIndex::kCount) {
            index.byNumber[number].push_back(sq);
            continue;
        }
        auto known = std::find_if(index.others.begin(), index.others.end(),
            [id](const GroupMembers& g) { return g.group == id; });
        if (known == index.others.end())
            known = index.others.insert(index.others.end(), GroupMembers {id, {}});
        known->squares.push_back(sq);
    }
    index.made = true;
}

// The board in play fixes the board size, so each board's groups are found
// once and kept until indexGroups.
const std::vector<short>& Game::getGroupMembers(short group)
{
    // Unknown groups get a shared empty list, so callers can always iterate the result.
    static const std::vector<short> kNone;
    GroupIndex& index = m_GroupIndex[m_iBoard];
    if (!index.made)
        makeGroupIndex(index);
    const int number = group - GroupIndex::kLowest;
    if (number >= 0 && number < GroupIndex::kCount)
        return index.byNumber[number];
    for (const GroupMembers& g : index.others) {
        if (g.group == group)
            return g.squares;
    }
    return kNone;
}

int Game::getNumberOfPropertiesInGroup(short group)
{
    // The jail-card group counts one member per deck.
    if (group == kGroupJailCards)
        return CardDeckManager::kDeckCount;
    return static_cast<int>(getGroupMembers(group).size());
}

int Game::numberOfGroupOwnedByPlayer(short group, short seat)
{
    int n = 0;
    for (short sq : getGroupMembers(group))
        n += (m_sOwner[sq] == seat) ? 1 : 0;
    return n;
}

int Game::numberOfGroupNotOwnedByPlayer(short group, short seat)
{
    return getNumberOfPropertiesInGroup(group) - numberOfGroupOwnedByPlayer(group, seat);
}

int Game::numberOfPlayersThatOwnGroup(short group)
{
    bool seen[kSeats] = {};
    int n = 0;
    for (short sq : getGroupMembers(group)) {
        const short o = m_sOwner[sq];
        // Unowned squares are skipped, and each owning seat is counted once.
        if (o >= 0 && o < kSeats && !seen[o]) {
            seen[o] = true;
            ++n;
        }
    }
    return n;
}

bool Game::doesPlayerOwnGroup(short seat, short group)
{
    const std::vector<short>& members = getGroupMembers(group);
    // An empty group is never owned, even though every one of its (zero) squares would match.
    if (members.empty() || seat < 0)
        return false;
    for (short sq : members) {
        if (m_sOwner[sq] != seat)
            return false;
    }
    return true;
}

bool Game::doesOnePlayerOwnGroup(short group)
{
    return getGroupOwner(group, kNoSeat) >= 0;
}

short Game::getGroupOwner(short group, short exceptSeat)
{
    const std::vector<short>& members = getGroupMembers(group);
    if (members.empty())
        return kNoSeat;
    // Only the first member's owner can own the whole group, so it alone is tested.
    const short owner = m_sOwner[members.front()];
    if (owner < 0 || owner == exceptSeat || !doesPlayerOwnGroup(owner, group))
        return kNoSeat;
    return owner;
}

bool Game::isAnyOfGroupMortgaged(short group)
{
    for (short sq : getGroupMembers(group)) {
        if (m_sHouses[sq] == kLevelMortgaged)
            return true;
    }
    return false;
}

bool Game::isGroupCompletelyBuiltUp(short group)
{
    const std::vector<short>& members = getGroupMembers(group);
    for (short sq : members) {
        if (m_sHouses[sq] <= m_sHotelLevel)
            return false;
    }
    // A group counts as built up only when every member is above the hotel level. An empty group
    // does not count.
    return !members.empty();
}

int Game::getGroupHouses(short group)
{
    int sum = 0;
    for (short sq : getGroupMembers(group)) {
        if (m_sHouses[sq] != kLevelMortgaged)
            sum += m_sHouses[sq] + (m_bBuilding ? m_sHousesBeingBuilt[sq] : 0);
    }
    return sum;
}

bool Game::isPropertyEmpty(short group)
{
    for (short sq : getGroupMembers(group)) {
        // True when no member of the group has a level above 0.
        if (m_sHouses[sq] > 0)
            return false;
    }
    return true;
}

int Game::numberOfPropertiesOwnedByPlayer(short seat)
{
    int n = 0;
    const int size = getBoardSize();
    for (short sq = 0; sq < size; ++sq) {
        // Only squares with a group id above 0 are counted.
        if (m_Squares[m_iBoard][sq].groupId > 0 && m_sOwner[sq] == seat)
            ++n;
    }
    return n;
}

int Game::numberOfVantriesOwnedByPlayer(short seat, bool colourOnly)
{
    int n = 0;
    // Groups 1..8 are counted, or 1..10 when colourOnly is false.
    const short last = colourOnly ? 8 : 10;
    for (short g = 1; g <= last; ++g)
        n += doesPlayerOwnGroup(seat, g) ? 1 : 0;
    return n;
}

short Game::findNextPropertyOfGroup(short sq)
{
    const int size = getBoardSize();
    const int group = getPropertyGroupID(sq);
    // The lap stops one short, so sq itself is never returned. A square alone in its group gives
    // kNoSquare.
    for (int step = 1; step < size; ++step) {
        const short next = static_cast<short>(wrapSquare(sq + step));
        if (m_Squares[m_iBoard][next].groupId == group)
            return next;
    }
    return kNoSquare;
}

short Game::findPreviousPropertyOfGroup(short sq)
{
    const int size = getBoardSize();
    const int group = getPropertyGroupID(sq);
    for (int step = 1; step < size; ++step) {
        const short prev = static_cast<short>(wrapSquare(sq - step));
        if (m_Squares[m_iBoard][prev].groupId == group)
            return prev;
    }
    return kNoSquare;
}

short Game::getFirstPropertyofGroup(short group)
{
    const std::vector<short>& members = getGroupMembers(group);
    return members.empty() ? kNoSquare : members.front();
}

short Game::getLastPropertyofGroup(short group)
{
    const std::vector<short>& members = getGroupMembers(group);
    return members.empty() ? kNoSquare : members.back();
}

short Game::getNextUnownedProperty(short from)
{
    const int size = getBoardSize();
    for (int step = 1; step <= size; ++step) {
        const short sq = static_cast<short>(wrapSquare(from + step));
        // The scan covers a full lap, so `from` itself is checked last.
        if (m_Squares[m_iBoard][sq].groupId >= kGroupFirstColour && m_sOwner[sq] == kOwnerNone)
            return sq;
    }
    return kNoSquare;
}

short Game::getNextPropertyOwnedByOtherPlayer(short from, short seat)
{
    const int size = getBoardSize();
    for (int step = 1; step <= size; ++step) {
        const short sq = static_cast<short>(wrapSquare(from + step));
        if (m_Squares[m_iBoard][sq].groupId >= kGroupFirstColour && m_sOwner[sq] >= 0
            && m_sOwner[sq] != seat)
            return sq;
    }
    return kNoSquare;
}

short Game::findPropInNextBuyableGroup(short sq, bool forward)
{
    const int size = getBoardSize();
    const int group = getPropertyGroupID(sq);
    for (int step = 1; step < size; ++step) {
        const short next = static_cast<short>(wrapSquare(forward ? sq + step : sq - step));
        const int g = m_Squares[m_iBoard][next].groupId;
        // Only groups from kGroupFirstColour up to kGroupUtilities count, and sq's own group is
        // skipped.
        if (g < kGroupFirstColour || g > kGroupUtilities || g == group)
            continue;
        // A colour group is found only at its lowest square, so each group yields one stop.
        // Stations and utilities stop at any member.
        if (isColourGroup(g) && getFirstPropertyofGroup(static_cast<short>(g)) != next)
            continue;
        return next;
    }
    return kNoSquare;
}

int Game::computeMoveToSpaces(short from, short to)
{
    // This is the forward distance. On 40 squares, going from 38 to 2 is 4.
    return wrapSquare(to - from);
}

int Game::getNumberOfPlayersLeft()
{
    int n = 0;
    for (short s = 0; s < m_sNumPlayers; ++s)
        n += getPlayer(s)->isBankrupt() ? 0 : 1;
    return n;
}

int Game::getNumberOfHumanPlayers()
{
    int n = 0;
    for (short s = 0; s < m_sNumPlayers; ++s)
        n += getPlayer(s)->isHuman() ? 1 : 0;
    return n;
}

int Game::getNumberOfHumanPlayersLeft()
{
    int n = 0;
    for (short s = 0; s < m_sNumPlayers; ++s)
        n += (getPlayer(s)->isHuman() && !getPlayer(s)->isBankrupt()) ? 1 : 0;
    return n;
}

void Game::resetStats(StatData* stats)
{
    // A null pointer is ignored.
    if (stats != nullptr)
        *stats = StatData();
}

int Game::getPropertyLandedOnCount(short sq) const
{
    // Out-of-range squares report 0 instead of reading the array.
    return (sq >= 0 && sq < kSquares) ? m_sLandedCount[sq] : 0;
}

int Game::getPropertyTotalIncome(short sq) const
{
    return (sq >= 0 && sq < kSquares) ? m_iPropertyIncome[sq] : 0;
}
