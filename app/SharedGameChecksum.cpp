/*
 * Works out a CRC-32 of the game as saved for the network, with each device's own records taken
 * out first so that every device of a LAN game gets the same value. OwnRecordsAside holds those
 * records for one save: its constructor copies and clears them, the save runs while it lives, and
 * its destructor puts them back. The CRC is taken after the records are restored, over just the
 * bytes saveGame reported.
 */
#include "app/SharedGameChecksum.h"

#include "engine/txutility/TXUtil.h"
#include "net/session/VantryMultiplayerSession.h"
#include "rules/GameDimensions.h"
#include "rules/NetGame.h"
#include "rules/SeatCodes.h"

#include <vector>

namespace {

// The device's own records, set aside while the shared game is written.
class OwnRecordsAside {
public:
    explicit OwnRecordsAside(NetGame& game)
        : m_Game(game)
        , m_Dice(game.m_DiceStats)
        , m_iSeed(game.m_iRandomSeed)
        , m_sBuildingSeat(game.m_sBuildingPlayer)
        , m_asTradeSeats {game.m_sTradePlayers[0], game.m_sTradePlayers[1]}
    {
        game.m_DiceStats = DiceStats();
        game.m_iRandomSeed = 0;
        // A build or trade still open is part of the shared game, so only closed ones lose their
        // seats.
        if (!game.isBuilding())
            game.m_sBuildingPlayer = kNoSeat;
        if (!game.isTradeInProgress())
            game.m_sTradePlayers[0] = game.m_sTradePlayers[1] = kNoSeat;
        // Swapping with the empty memories held here, instead of copying, leaves each seat with
        // none during the save; the destructor's second swap gives every seat its own back.
        for (short s = 0; s < kSeats; ++s)
            game.getPlayer(s)->swapComputerMemory(m_Memory[s]);
    }
    ~OwnRecordsAside()
    {
        for (short s = 0; s < kSeats; ++s)
            m_Game.getPlayer(s)->swapComputerMemory(m_Memory[s]);
        m_Game.m_DiceStats = m_Dice;
        m_Game.m_iRandomSeed = m_iSeed;
        m_Game.m_sBuildingPlayer = m_sBuildingSeat;
        m_Game.m_sTradePlayers[0] = m_asTradeSeats[0];
        m_Game.m_sTradePlayers[1] = m_asTradeSeats[1];
    }
    OwnRecordsAside(const OwnRecordsAside&) = delete;
    OwnRecordsAside& operator=(const OwnRecordsAside&) = delete;

private:
    NetGame& m_Game;
    DiceStats m_Dice;
    int m_iSeed;
    short m_sBuildingSeat;
    short m_asTradeSeats[2];
    Player::ComputerMemory m_Memory[kSeats];
};

} // namespace

SharedGameChecksum ChecksumSharedGame(NetGame& game)
{
    std::vector<char> blob(Game::kSaveBufferSize);
    SharedGameChecksum result;
    {
        OwnRecordsAside aside(game);
        result.length = game.saveGame(
            blob.data(), Qorv::VantryDavivov::VantryMultiplayerSession::kNetVersion, true);
    }
    // When saveGame writes nothing (a length of 0 or less), crc stays 0.
    if (result.length > 0)
        result.crc = tarnex::TXUtil::crc32(
            1, reinterpret_cast<const unsigned char*>(blob.data()), unsigned(result.length));
    return result;
}
