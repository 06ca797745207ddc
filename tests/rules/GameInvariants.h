#pragma once

#include "rules/HeadlessTable.h"
#include "rules/NetGame.h"

#include <map>
#include <sstream>
#include <string>

// Checks of a headless game after a turn: buildings conserved against the
// bank limits, owner codes valid, and each seat's cash plus what others owe
// it equal to its ledger rebuilt from the money callbacks.
class GameInvariants {
public:
    // `pendingAuctionOwner`: a property may stand at owner -2 (up for auction)
    // between turns.
    GameInvariants(int startingCash, bool pendingAuctionOwner)
        : m_iStart(startingCash)
        , m_bPendingAuctionOwner(pendingAuctionOwner)
    {
    }

    // Empty when all hold, else what broke.
    std::string check(HeadlessTable& run) const
    {
        NetGame& g = run.game();
        std::ostringstream out;
        checkBuildings(g, out);
        checkOwners(g, out);
        checkMoney(g, run.moneyLog(), out);
        return out.str();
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
        if (houses + g.getHousesInBank() != g.getMaxHousesInBank())
            out << "houses " << houses << "+" << g.getHousesInBank() << "; ";
        if (hotels + g.getHotelsInBank() != g.getMaxHotelsInBank())
            out << "hotels " << hotels << "+" << g.getHotelsInBank() << "; ";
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

    void checkMoney(NetGame& g, const std::vector<HeadlessTable::MoneyEvent>& log,
        std::ostringstream& out) const
    {
        std::map<short, long> ledger;
        for (short s = 0; s < g.getNumPlayers(); ++s)
            ledger[s] = m_iStart;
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
            long owed = 0;
            for (short t = 0; t < g.getNumPlayers(); ++t) {
                if (g.getPlayer(t)->getCreditor() == s)
                    owed += g.getPlayer(t)->getDebt();
            }
            if (p->getCash() + owed != ledger[s])
                out << "seat " << s << " cash " << p->getCash() << " ledger " << ledger[s] << "; ";
        }
    }

    int m_iStart;
    bool m_bPendingAuctionOwner;
};
