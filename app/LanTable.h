#pragma once
// The table of a LAN game on this device, hosted (--host) or joined
// (--join). It goes through the lobby as the person at the Wi-Fi screens
// would, through the session's events: the host opens the game (its seat
// first, then the seats kept for the devices that join, then the computer
// seats it plays) and starts it once every device is ready; a joining
// device connects, says it is ready once seated and takes the host's game
// when it arrives. From then on each device prints the game's log and plays
// its own seat (LanPlayer); the host's computer seats play through its
// controller. A client whose host goes away, or that cannot reach it, says
// so and ends with exit code 1; at the end each device prints a checksum of
// its saved game, the same on every device.

#include "app/ComputerTable.h"
#include "app/LanAddress.h"
#include "app/LanPlayer.h"

#include <chrono>
#include <cstdio>
#include <memory>

namespace Qorv::VantryDavivov {
class VantryMultiplayerSession;
}

struct LanOptions {
    enum Role { kLocal, kHost, kJoin };
    Role role = kLocal;
    // kJoin: the host to join.
    LanAddress host;
    // kHost: seats kept for devices that join (the rest are computer seats).
    int guests = 1;
};

class LanTable : public ComputerTable {
public:
    LanTable(const HeadlessOptions& options, const LanOptions& lan, std::FILE* out);

protected:
    bool begin(GameController& controller) override;
    bool play(GameController& controller) override;
    void finish(GameController& controller, short winner) override;

private:
    bool hostLobby(GameController& controller);
    bool joinLobby(GameController& controller);
    void openGame(GameController& controller);
    void connect(Qorv::VantryDavivov::VantryMultiplayerSession& session);
    void seated(GameController& controller, Qorv::VantryDavivov::VantryMultiplayerSession& session);
    // A joining device that lost its host, or never reached it, ends here.
    void lost(const char* what);
    // The host stays until the devices that joined have left (each leaves at
    // its own game over), so that none misses the end of the game.
    bool guestsStillThere(GameController& controller) const;

    LanOptions m_Lan;
    LanPlayer m_Player;
    int m_iStep = 0;
    bool m_bOver = false;
    std::chrono::steady_clock::time_point m_LeaveBy;
};

// Sets up what the table needs before the application starts (for a LAN
// game: the session and this device's identity) and makes it.
std::unique_ptr<ComputerTable> MakeTable(
    const HeadlessOptions& options, const LanOptions& lan, std::FILE* out);
