#pragma once

#include "board/BoardManager.h"
#include "rules/GameDimensions.h"
#include "rules/HeadlessTable.h"
#include "rules/NetGame.h"
#include "rules/SquareCodes.h"

#include <algorithm>
#include <climits>
#include <map>
#include <sstream>
#include <string>

// Checks of a game after a turn or a command: buildings conserved against
// the bank limits, levels and owner codes valid, and each seat's cash plus
// what others owe it equal to its ledger rebuilt from the money callbacks.
// Between whole turns also: no seat left standing on the go-to-jail square,
// every jailed seat on the jail square (checkJail).
class GameInvariants {
public:
    using MoneyLog = std::vector<HeadlessTable::MoneyEvent>;

    // `pendingAuctionOwner`: a property may stand at owner -2 (up for auction)
    // between turns.
    GameInvariants(int startingCash, bool pendingAuctionOwner)
        : m_bPendingAuctionOwner(pendingAuctionOwner)
    {
        for (long& start : m_Start)
            start = startingCash;
    }

    // Empty when all hold, else what broke.
    std::string check(HeadlessTable& run) const { return check(run.game(), run.moneyLog()); }

    // The same for a game whose money callbacks since the ledger's start are `log`.
    std::string check(NetGame& g, const MoneyLog& log) const
    {
        std::ostringstream out;
        checkBuildings(g, out);
        checkOwners(g, out);
        checkMoney(g, log, out);
        return out.str();
    }

    // Empty when the jail holds between turns, else what broke. (Commands
    // applied one by one may leave a seat on the go-to-jail square until the
    // flow carries out its square's action.)
    static std::string checkJail(NetGame& g)
    {
        std::ostringstream out;
        checkJail(g, out);
        return out.str();
    }

    // Starts the ledger from the seats' money now (after a whole-game sync);
    // the caller starts a new log.
    void restartLedger(NetGame& g)
    {
        for (short s = 0; s < g.getNumPlayers() && s < kSeats; ++s)
            m_Start[s] = g.getPlayer(s)->getCash() + owedTo(g, s);
    }

private:
    static void checkBuildings(NetGame& g, std::ostringstream& out)
    {
        int houses = 0, hotels = 0;
        const int top = g.isRushBoard() ? 4 : g.getHotelLevel() + 1;
        for (short sq = 0; sq < g.getBoardSize(); ++sq) {
            const short level = g.getPropertyHouses(sq);
            if (level < -1 || level > top)
                out << "level " << level << " on " << sq << "; ";
            if (!g.isRushBoard() && level > g.getHotelLevel())
                ++hotels;
            else if (level > 0)
                houses += level;
        }
        for (short sq = 0; sq < g.getBoardSize(); ++sq) {
            const int group = g.getPropertyGroupID(sq);
            if (group >= 1 && !isColourGroup(group) && g.getPropertyHouses(sq) > 0)
                out << "buildings on " << sq << " of group " << group << "; ";
        }
        for (short group = kGroupFirstColour; group <= kGroupLastColour; ++group)
            checkEvenBuilding(g, group, out);
        if (houses + g.getHousesInBank() != g.getMaxHousesInBank())
            out << "houses " << houses << "+" << g.getHousesInBank() << "; ";
        if (hotels + g.getHotelsInBank() != g.getMaxHotelsInBank())
            out << "hotels " << hotels << "+" << g.getHotelsInBank() << "; ";
    }

    // Buildings stand only on a group one seat owns whole, none of it
    // mortgaged, and the levels of its squares differ by one at most.
    static void checkEvenBuilding(NetGame& g, short group, std::ostringstream& out)
    {
        const std::vector<short> members = g.getGroupMembers(group);
        if (members.empty())
            return;
        short low = SHRT_MAX, high = SHRT_MIN;
        for (short m : members) {
            low = std::min(low, g.getPropertyHouses(m));
            high = std::max(high, g.getPropertyHouses(m));
        }
        if (high <= 0)
            return;
        const short owner = g.getPropertyOwner(members[0]);
        if (owner < 0 || !g.doesPlayerOwnGroup(owner, group) || low < 0 || high - low > 1)
            out << "group " << group << " built " << low << ".." << high << "; ";
    }

    void checkOwners(NetGame& g, std::ostringstream& out) const
    {
        for (short sq = 0; sq < g.getBoardSize(); ++sq) {
            const short owner = g.getPropertyOwner(sq);
            const bool property = g.getPropertyGroupID(sq) >= 1;
            const bool unowned = owner == -1 || (m_bPendingAuctionOwner && owner == -2);
            const bool valid
                = property ? (unowned || (owner >= 0 && owner < g.getNumPlayers())) : owner == -3;
            if (!valid || (owner >= 0 && g.getPlayer(owner)->isBankrupt()))
                out << "owner " << owner << " of " << sq << "; ";
            if (owner < 0 && g.getPropertyHouses(sq) != 0)
                out << "unowned " << sq << " at level " << g.getPropertyHouses(sq) << "; ";
        }
    }

    // A seat that lands on the go-to-jail square goes to jail at once.
    static void checkJail(NetGame& g, std::ostringstream& out)
    {
        const short goToJail = short(g.board().GetGoToJailSquareIndex());
        const short jail = short(g.board().GetJailSquareIndex());
        for (short s = 0; s < g.getNumPlayers(); ++s) {
            Player* p = g.getPlayer(s);
            if (p->isBankrupt())
                continue;
            if (p->getSquare() == goToJail)
                out << "seat " << s << " stays on the go-to-jail square " << goToJail << "; ";
            if (p->isInJail() && p->getSquare() != jail)
                out << "seat " << s << " in jail on " << p->getSquare() << "; ";
        }
    }

    static long owedTo(NetGame& g, short s)
    {
        long owed = 0;
        for (short t = 0; t < g.getNumPlayers(); ++t) {
            if (g.getPlayer(t)->getCreditor() == s)
                owed += g.getPlayer(t)->getDebt();
        }
        return owed;
    }

    void checkMoney(NetGame& g, const MoneyLog& log, std::ostringstream& out) const
    {
        std::map<short, long> ledger;
        for (short s = 0; s < g.getNumPlayers() && s < kSeats; ++s)
            ledger[s] = m_Start[s];
        for (const HeadlessTable::MoneyEvent& e : log) {
            if (e.from >= 0)
                ledger[e.from] -= e.amount;
            if (e.to >= 0)
                ledger[e.to] += e.amount;
        }
        for (short s = 0; s < g.getNumPlayers(); ++s) {
            Player* p = g.getPlayer(s);
            if (p->isBankrupt())
                continue;
            const long owed = owedTo(g, s);
            if (p->getCash() + owed != ledger[s])
                out << "seat " << s << " cash " << p->getCash() << " ledger " << ledger[s] << "; ";
        }
    }

    long m_Start[kSeats] = {};
    bool m_bPendingAuctionOwner;
};
