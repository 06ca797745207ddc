/*
 * Edits an open build one step at a time. A tap walks the tapped square's whole group, prices each
 * step, checks cash and the limited bank's stock, and records the pending steps, the pending stock
 * and the running total. Whole-group sales, the bank's stock recount and read-only queries of
 * pending levels work on the same pending arrays. initBuilding must open a build before the edit
 * methods change anything, and cancelBuild discards it.
 */
#include "rules/Game.h"

#include "rules/Player.h"
#include "rules/SeatCodes.h"
#include "rules/SquareCodes.h"

#include <algorithm>

// Builds change pending levels only; doBuilding applies them. "Level" below is
// the built level plus the pending change while a build is open. Members of a
// group are visited in board order with the tapped square last.

namespace {
// The tapped square is moved to the end so the other members are evened up before it changes. A
// tapped square that is not in the list is appended anyway.
std::vector<short> visitOrder(std::vector<short> members, short tapped)
{
    members.erase(std::remove(members.begin(), members.end(), tapped), members.end());
    members.push_back(tapped);
    return members;
}
} // namespace

// Pending steps count only while a build is open, so outside a build this is the built level.
short Game::levelOf(short sq) const
{
    return static_cast<short>(m_sHouses[sq] + (m_bBuilding ? m_sHousesBeingBuilt[sq] : 0));
}

// The classic top level is one past m_sHotelLevel, the hotel. The speed board has its own fixed
// top.
short Game::maxBuildLevel() const
{
    return isRushBoard() ? kSpeedMaxBuildLevel : static_cast<short>(m_sHotelLevel + 1);
}

// Full price of the building step that reaches `level` (1 or more).
int Game::buildStepPrice(short sq, short level)
{
    // On the speed board the house cost is scaled by the current player's multiplier for the step
    // below `level`, e.g. level 3 uses index 2. Every classic step costs the house cost.
    const int houseCost = getPropertyHouseCost(sq);
    if (!isRushBoard())
        return houseCost;
    return houseCost
        * getCurrentPlayer()->getRushModeHotelCostMultiplier(sq, static_cast<short>(level - 1));
}

int Game::unmortgagePrice(short sq, bool onBoard)
{
    // Lifting a mortgage that stands on the board costs the unmortgage cost. Undoing a mortgage
    // made earlier in this build costs only the mortgage value it returned.
    return onBoard ? getPropertyUnMortgageCost(sq) : getPropertyMortgageValue(sq);
}

bool Game::bankHasBuildingFor(short level) const
{
    // `level` is the level being raised from. Raising from m_sHotelLevel needs a hotel and any
    // other raise needs a house, counting the build's pending stock changes.
    const bool hotel = !isRushBoard() && level == m_sHotelLevel;
    const int stock
        = hotel ? m_sHotelsInBank + m_sPendingHotels : m_sHousesInBank + m_sPendingHouses;
    return stock >= 1;
}

void Game::applyBankForRaise(short newLevel)
{
    // Reaching the hotel takes one hotel and gives back the houses it replaces, e.g. with
    // m_sHotelLevel 4 it is one hotel out and four houses in. Any other step to level 1 or more
    // takes one house. An unlimited bank tracks nothing.
    if (!m_bLimitedBank)
        return;
    if (!isRushBoard() && newLevel == m_sHotelLevel + 1) {
        --m_sPendingHotels;
        m_sPendingHouses = static_cast<short>(m_sPendingHouses + m_sHotelLevel);
    } else if (newLevel >= 1) {
        --m_sPendingHouses;
    }
}

void Game::applyBankForLower(short newLevel)
{
    // Dropping from the hotel to m_sHotelLevel returns the hotel and takes that many houses back.
    // Any other drop to level 0 or more returns one house, and mortgaging returns nothing.
    if (!m_bLimitedBank)
        return;
    if (!isRushBoard() && newLevel == m_sHotelLevel) {
        ++m_sPendingHotels;
        m_sPendingHouses = static_cast<short>(m_sPendingHouses - m_sHotelLevel);
    } else if (newLevel >= 0) {
        ++m_sPendingHouses;
    }
}

void Game::initBuilding(short seat)
{
    // Opening a build first discards any earlier pending state.
    cancelBuild();
    m_sBuildingPlayer = seat;
    m_bBuilding = true;
}

void Game::cancelBuild()
{
    // Drops every pending step, pending stock change and the free-house flag. Built levels and
    // money are not touched.
    m_iTotalBuildingCost = 0;
    for (short& p : m_sHousesBeingBuilt)
        p = 0;
    m_sPendingHouses = 0;
    m_sPendingHotels = 0;
    m_bFreeHouseUsed = false;
    m_bBuilding = false;
}

// Price of raising member `m` from `level` by one step.
int Game::raisePrice(short m, short level, bool free)
{
    // Lifting a mortgage is priced by unmortgagePrice even when the free house is offered. A free
    // step costs 0.
    if (level == kLevelMortgaged)
        return unmortgagePrice(m, m_sHouses[m] == kLevelMortgaged);
    if (free)
        return 0;
    const short next = static_cast<short>(level + 1);
    // A member with pending sales buys a house back at the half price it was credited at, so
    // lowering and then raising again nets zero.
    if (m_sHousesBeingBuilt[m] < 0)
        return buildStepPrice(m, next) >> 1; // buying back a house marked for sale
    // A new speed-board step goes through getSpecificPropertyRushHotelCost, which makes it 0 while
    // the current player's free hotel cards outnumber the pending raises.
    return isRushBoard() ? getSpecificPropertyRushHotelCost(m, next, false, false)
                         : buildStepPrice(m, next);
}

// Money returned by lowering member `m` from `level` by one step.
int Game::lowerValue(short m, short level)
{
    // For a drop to the mortgaged level: if the square stood mortgaged, this undoes a pending
    // unmortgage and returns its cost; otherwise it mortgages the square and pays the mortgage
    // value.
    if (level == kLevelUnimproved)
        return m_sHouses[m] == kLevelMortgaged ? getPropertyUnMortgageCost(m)
                                               : getPropertyMortgageValue(m);
    if (m_sHousesBeingBuilt[m] > 0)
        return buildStepPrice(m, level); // a pending purchase is refunded in full
    // A standing building sells for half its step price, rounded down by the shift, e.g. 150 gives
    // 75 and 75 gives 37.
    return buildStepPrice(m, level) >> 1;
}

// The group of `sq` while the building seat owns it, else 0.
int Game::buildGroupOf(short sq)
{
    const short seat = m_sBuildingPlayer;
    // Returning 0 makes the edit methods, which need a group of at least kGroupFirstColour, do
    // nothing.
    if (!m_bBuilding || !isOnBoard(sq) || seat < 0 || seat >= kSeats || m_sOwner[sq] != seat)
        return 0;
    return getPropertyGroupID(sq);
}

int Game::addAHouseToProperty(short sq, int& errors, bool apply, bool useFreeHouse)
{
    errors = 0;
    const short seat = m_sBuildingPlayer;
    const int g = buildGroupOf(sq);
    if (g < kGroupFirstColour)
        return 0;
    Player* p = getPlayer(seat);
    // The free house covers only one step per build. It is never used to lift a mortgage.
    bool offerFree = useFreeHouse && !m_bFreeHouseUsed && p->isCheatAvailable(kBonusFreeHouse);
    // Only a colour group owned in full can hold buildings. For any other group the target is
    // capped at 0, so a tap can at most lift mortgages.
    const bool whole = isColourGroup(g) && doesPlayerOwnGroup(seat, static_cast<short>(g));
    int t = levelOf(sq);
    if (!whole && t > 0)
        t = 0;
    int total = 0;
    bool possible = false;
    // Each member rises at most one step per call. Members below the tapped square's level are
    // brought up to it first, then the tapped square goes one higher. E.g. with a whole group at
    // 2, 1, 2 and the first square tapped, the middle square rises to 2 and the tapped one to 3.
    for (short m : visitOrder(getGroupMembers(static_cast<short>(g)), sq)) {
        if (m == sq)
            t = std::min<int>(t + 1, maxBuildLevel());
        const int target = whole ? t : std::min(t, 0);
        const short level = levelOf(m);
        if (level >= target || m_sOwner[m] != seat)
            continue;
        const bool free = offerFree && level >= 0;
        const int price = raisePrice(m, level, free);
        const int sum = price + total + m_iTotalBuildingCost;
        // The cash test counts this step, the steps already priced in this call and the build's
        // running total. E.g. 300 in cash with 200 pending fails on a 150 step. A negative sum is
        // a net refund and passes.
        if (p->getCash() < sum && sum >= 0 && (m_sHousesBeingBuilt[m] >= 0 || p->getCash() >= 0)) {
            errors = kBuildErrorCash;
            // A failure stops the walk. Steps already applied to earlier members in this call stay
            // pending.
            break;
        }
        // Mortgaged members need no building from the bank; any other member needs stock of the
        // piece its step takes.
        if (m_bLimitedBank && level >= 0 && !bankHasBuildingFor(level)) {
            errors |= kBuildErrorBankShort;
            break;
        }
        if (free) {
            m_bFreeHouseUsed = true;
            offerFree = false;
        }
        possible = true;
        // With apply false the walk only prices the tap and leaves pending steps and stock alone.
        if (apply) {
            ++m_sHousesBeingBuilt[m];
            applyBankForRaise(static_cast<short>(level + 1));
        }
        total += price;
    }
    if (apply) {
        m_iTotalBuildingCost += total;
        if (!isRushBoard())
            checkMaxBuildings();
    }
    // Returns the money the tap costs, 1 when it is possible but costs nothing, or 0 when nothing
    // could be raised. An error after some steps still returns their cost, with `errors` set.
    return total != 0 ? total : (possible ? 1 : 0);
}

int Game::removeAHouseFromProperty(short sq, bool apply)
{
    const short seat = m_sBuildingPlayer;
    const int g = buildGroupOf(sq);
    if (g < kGroupFirstColour)
        return 0;
    int t = levelOf(sq);
    int money = 0;
    bool possible = false;
    for (short m : visitOrder(getGroupMembers(static_cast<short>(g)), sq)) {
        // This mirrors the raise. Members above the tapped square's level drop one step, then the
        // tapped square drops one, no lower than mortgaged. E.g. with 3, 2, 2 and the second
        // square tapped, the first drops to 2 and the tapped one to 1. Group ownership is not
        // required, so any owned square can be mortgaged.
        if (m == sq)
            t = std::max<int>(t - 1, kLevelMortgaged);
        const short level = levelOf(m);
        if (level <= t || m_sOwner[m] != seat)
            continue;
        // In a limited bank, breaking a hotel while the bank (counting pending changes) holds
        // fewer than m_sHotelLevel houses is handed to breakHotelWithShortage, and its net change
        // is returned instead.
        if (apply && !isRushBoard() && m_bLimitedBank && level == m_sHotelLevel + 1
            && m_sHousesInBank + m_sPendingHouses < m_sHotelLevel)
            return breakHotelWithShortage(sq);
        const int value = lowerValue(m, level);
        possible = true;
        if (apply) {
            --m_sHousesBeingBuilt[m];
            applyBankForLower(static_cast<short>(level - 1));
        }
        money += value;
    }
    if (apply)
        m_iTotalBuildingCost -= money;
    checkMaxBuildings();
    // Returns the money freed as a negative number, 1 when a step was possible but worth nothing,
    // or 0 when nothing could be lowered.
    return money != 0 ? -money : (possible ? 1 : 0);
}

// Breaking a hotel when the bank lacks the houses to replace it: the whole
// group is sold, then houses go back on the tapped square while the bank has
// them. Returns the net change of the build's total.
int Game::breakHotelWithShortage(short sq)
{
    const short group = static_cast<short>(getPropertyGroupID(sq));
    // The sale is negated to match removeAHouseFromProperty's sign for money freed.
    int net = -sellAllHousesInGroup(group);
    // The rebuild is capped at one full group's worth of steps, e.g. m_sHotelLevel 4 and three
    // members allow 15.
    const int maxSteps = (m_sHotelLevel + 1) * static_cast<int>(getGroupMembers(group).size());
    for (int i = 0; i < maxSteps && m_sHousesInBank + m_sPendingHouses > 0; ++i) {
        int errors = 0;
        const int r = addAHouseToProperty(sq, errors, true, false);
        // A result of 1 is a step that costs no money. A result of 0, or any error, ends the
        // rebuild.
        if (r != 1)
            net += r;
        if (r == 0 || errors != 0)
            break;
    }
    checkMaxBuildings();
    return net;
}

int Game::sellAllHousesInGroup(short group)
{
    // Non-colour groups have no buildings and yield 0. Inside a build the sale only becomes
    // pending; outside a build the bank pays at once.
    if (!isColourGroup(group))
        return 0;
    const int money = m_bBuilding ? sellGroupInBuild(group) : sellGroupNoBuild(group);
    checkMaxBuildings();
    return money;
}

int Game::sellGroupNoBuild(short group)
{
    const std::vector<short>& members = getGroupMembers(group);
    int money = 0;
    for (short m : members) {
        const short level = m_sHouses[m];
        // Unimproved and mortgaged members have nothing to sell.
        if (level <= 0)
            continue;
        if (m_bLimitedBank) {
            // A hotel returns one hotel to the bank, and houses return one per level.
            if (!isRushBoard() && level > m_sHotelLevel)
                ++m_sHotelsInBank;
            else
                m_sHousesInBank = static_cast<short>(m_sHousesInBank + level);
        }
        // A classic sale is half the house cost per level, rounded down once, e.g. 3 houses at 50
        // give 75. Speed-board steps are halved one by one, each rounded down.
        if (!isRushBoard()) {
            money += (getPropertyHouseCost(m) * level) / 2;
        } else {
            for (short step = 1; step <= level; ++step)
                money += buildStepPrice(m, step) >> 1;
        }
        m_sHouses[m] = kLevelUnimproved;
    }
    // The payee is the owner of the group's last member. Nothing is paid when that square has no
    // owner or the sale is worth 0.
    const short owner = members.empty() ? kOwnerNone : m_sOwner[members.back()];
    if (owner >= 0 && money > 0)
        changeMoney(kBank, owner, money, kMoneyBuildings);
    return money;
}

int Game::sellGroupInBuild(short group)
{
    int money = 0;
    for (short m : getGroupMembers(group)) {
        const short level = levelOf(m);
        // Only the building seat's members that stand above level 0 at their current level count.
        if (m_sOwner[m] != m_sBuildingPlayer || level <= 0)
            continue;
        const short built = m_sHouses[m];
        if (m_bLimitedBank) {
            if (!isRushBoard() && level > m_sHotelLevel)
                ++m_sPendingHotels;
            else
                m_sPendingHouses = static_cast<short>(m_sPendingHouses + level);
        }
        // `standing` is how many of the current levels are already built. Levels above it are
        // pending purchases refunded in full, and those up to it sell at half. E.g. built 2 with
        // one pending step at a step price of 100 gives 100 + 50 + 50 = 200.
        const short standing = std::min<short>(level, std::max<short>(built, 0));
        for (short k = static_cast<short>(standing + 1); k <= level; ++k)
            money += buildStepPrice(m, k);
        for (short k = 1; k <= standing; ++k)
            money += buildStepPrice(m, k) >> 1;
        // A pending unmortgage stays; every building goes.
        m_sHousesBeingBuilt[m] = static_cast<short>(built < 0 ? 1 : -built);
    }
    // Credits reduce the build's total, which can turn it negative, a net refund.
    m_iTotalBuildingCost -= money;
    return money;
}

bool Game::canPlayerAffordAllBuildings()
{
    if (m_sBuildingPlayer < 0 || m_sBuildingPlayer >= kSeats)
        return false;
    // A net refund (a negative total) always counts as affordable. A building seat out of range
    // never does.
    return getPlayer(m_sBuildingPlayer)->getCash() >= m_iTotalBuildingCost
        || m_iTotalBuildingCost < 0;
}

bool Game::areAnyHouseBeingBuilt()
{
    // Any nonzero pending step counts, including sales and mortgages.
    for (short sq = 0; sq < kSquares; ++sq) {
        if (m_sOwner[sq] == m_sBuildingPlayer && m_sHousesBeingBuilt[sq] != 0)
            return true;
    }
    return false;
}

void Game::updateBuildingsInBank()
{
    // The stock is recomputed from scratch as the maximum less every building standing on the
    // board; pending changes are not counted. With an unlimited bank only checkMaxBuildings runs.
    if (m_bLimitedBank) {
        m_sHousesInBank = m_sMaxHouses;
        m_sHotelsInBank = m_sMaxHotels;
        for (short sq = 0; sq < kSquares; ++sq) {
            const short level = m_sHouses[sq];
            if (!isRushBoard() && level > m_sHotelLevel)
                --m_sHotelsInBank;
            else if (level > 0)
                m_sHousesInBank = static_cast<short>(m_sHousesInBank - level);
        }
    }
    checkMaxBuildings();
}

int Game::getHousesInBank() const
{
    // While a build is open the pending changes are counted, so the stock matches the pending
    // levels.
    return m_sHousesInBank + (m_bBuilding ? m_sPendingHouses : 0);
}

int Game::getHotelsInBank() const
{
    return m_sHotelsInBank + (m_bBuilding ? m_sPendingHotels : 0);
}

int Game::getHousesBeingBuilt(short sq) const
{
    return (m_bBuilding && sq >= 0 && sq < kSquares) ? m_sHousesBeingBuilt[sq] : 0;
}

int Game::getTotalHousesBeingBuilt() const
{
    int total = 0;
    // Only pending raises are summed; pending sales and mortgages count as 0.
    for (short sq = 0; sq < kSquares; ++sq)
        total += std::max<int>(getHousesBeingBuilt(sq), 0);
    return total;
}

int Game::getHousesBeingBuiltTo(short sq) const
{
    return (sq >= 0 && sq < kSquares) ? levelOf(sq) : 0;
}

short Game::findPropertyOfGroupWithMostHousesBeingBuiltTo(short group) const
{
    short best = -1;
    // The scan starts at square 1 and keeps the first square with the highest level, so ties go to
    // the earlier square. It returns -1 when no square in the current board row belongs to the
    // group.
    for (short sq = 1; sq < kSquares; ++sq) {
        if (m_Squares[m_iBoard][sq].groupId != group)
            continue;
        if (best < 0 || levelOf(sq) > levelOf(best))
            best = sq;
    }
    return best;
}

int Game::getSpecificPropertyRushHotelCost(short sq, short step, bool selling, bool refund)
{
    // Step 0 costs nothing.
    if (step == 0)
        return 0;
    Player* p = getCurrentPlayer();
    if (isRushBoard() && !selling) {
        // `refund` leaves one raise out of the count. E.g. 2 free hotel cards with 2 pending
        // raises give 0 with refund and the full price without it.
        const int pending = getTotalHousesBeingBuilt() - (refund ? 1 : 0);
        if (p->getNumFreeHotelCards() > pending)
            return 0;
    }
    return getPropertyHouseCost(sq)
        * p->getRushModeHotelCostMultiplier(sq, static_cast<short>(step - 1));
}
