#pragma once
// The Wi-Fi game list. Until the screen is built it records the calls made on
// it and keeps its lobby state: 1 once every seat is ready on the host, 2
// once a joined device has the host's game, 3 once a returning device is
// back in the running game. Closing the screen consumes the state and starts
// the game accordingly.

#include "ui/ScreenController.h"

#include <cstdint>

namespace Qorv::VantryDavivov {

class Screen_WiFiAvailMenu : public ScreenController {
public:
    static constexpr short kId = 30;

    Screen_WiFiAvailMenu()
        : ScreenController(kId)
    {
    }

    void ReadyAsClient();
    // A host found or lost by the session's browser (address and port as reported).
    void NetworkManagerCallback(void* user, uint32_t address, uint32_t port, bool found);
    void ContinueAsClient();
    // Every seat is ready: the host may start.
    void Ready();
    void HideBackButton();

    int lobbyState() const { return m_iLobbyState; }
    // The state as the screen's exit takes it (back to 0).
    int takeLobbyState();

private:
    int m_iLobbyState = 0;
};

} // namespace Qorv::VantryDavivov
