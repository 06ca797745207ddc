/*
 * Binds Game to a fixed array of NetPlayer seats. Seat, current-player and trade-side lookups
 * index that array, and a few methods record the local human's statistics in m_StatData. Each seat
 * is given its game when constructed and again in init, before Game::init runs.
 */
#include "rules/NetGame.h"

NetGame::NetGame()
{
    for (short s = 0; s < kSeats; ++s) {
        m_Players[s].init(this, s);
        m_Players[s].setNetGame(this);
    }
}

void NetGame::init()
{
    for (NetPlayer& p : m_Players)
        p.setNetGame(this);
    Game::init();
}

Player* NetGame::getPlayer(short seat)
{
    return (seat >= 0 && seat < kSeats) ? &m_Players[seat] : nullptr;
}

Player* NetGame::getCurrentPlayer()
{
    // An out-of-range current seat falls back to seat 0, so the result is never null.
    return &m_Players[(m_sCurrentPlayer >= 0 && m_sCurrentPlayer < kSeats) ? m_sCurrentPlayer : 0];
}

Player* NetGame::getNextPlayer()
{
    return getPlayer(getNextPlayerID());
}

bool NetGame::isGameOver()
{
    if (getNumberOfPlayersLeft() <= 1)
        return true;
    // A table of computer seats plays on until one seat is left.
    return !m_bIsNetworkGame && getNumberOfHumanPlayers() > 0 && getNumberOfHumanPlayersLeft() == 0;
}

Player* NetGame::getTradePlayer(short side)
{
    if (side < 0 || side > 1)
        return nullptr;
    const short seat = m_sTradePlayers[side];
    // The side's seat must also be below the number of players.
    return (seat >= 0 && seat < m_sNumPlayers) ? &m_Players[seat] : nullptr;
}

void NetGame::checkMoney()
{
    for (short s = 0; s < m_sNumPlayers; ++s) {
        const NetPlayer& p = m_Players[s];
        if (p.isHuman() && !p.isRemote() && p.getCash() > m_StatData.v[StatData::kMostMoney])
            m_StatData.v[StatData::kMostMoney] = p.getCash();
    }
}

void NetGame::checkMaxBuildings()
{
    for (short s = 0; s < m_sNumPlayers; ++s) {
        const NetPlayer& p = m_Players[s];
        if (!p.isHuman() || p.isRemote())
            continue;
        int houses = 0;
        int hotels = 0;
        for (short sq = 0; sq < kSquares; ++sq) {
            if (m_sOwner[sq] != s)
                continue;
            // Levels above m_sHotelLevel count as one hotel; lower positive levels add their level
            // to the house count.
            if (m_sHouses[sq] > m_sHotelLevel)
                ++hotels;
            else if (m_sHouses[sq] > 0)
                houses += m_sHouses[sq];
        }
        int& mostHouses = m_StatData.v[StatData::kMostHouses];
        int& mostHotels = m_StatData.v[StatData::kMostHotels];
        if (houses > mostHouses)
            (m_iGameType == kGameTypeSpeedBoard ? mostHotels : mostHouses) = houses;
        if (hotels > mostHotels)
            mostHotels = hotels;
    }
}

void NetGame::addGameWon()
{
    const NetPlayer& winner = *static_cast<NetPlayer*>(getCurrentPlayer());
    if (!winner.isHuman() || winner.isRemote())
        return;
    ++m_StatData.v[StatData::kGamesWon];
    for (short s = 0; s < m_sNumPlayers; ++s) {
        // Stops at the first non-human seat, so a win is credited to the AI level of the
        // lowest-numbered computer seat only.
        if (m_Players[s].isHuman())
            continue;
        const int level = m_Players[s].getAILevel();
        if (level >= kAILevelEasiest && level <= kAILevelHard)
            ++m_StatData.v[StatData::kWinsVsLevel + level];
        break;
    }
}
