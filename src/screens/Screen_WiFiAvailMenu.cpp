/*
 * Implements the Wi-Fi list's lobby state: Ready, ReadyAsClient and ContinueAsClient set it to 1,
 * 2 and 3 after recording, and takeLobbyState hands it out once and resets it.
 */
#include "screens/Screen_WiFiAvailMenu.h"

namespace Qorv::VantryDavivov {

void Screen_WiFiAvailMenu::ReadyAsClient()
{
    record("ReadyAsClient");
    m_iLobbyState = 2;
}

void Screen_WiFiAvailMenu::NetworkManagerCallback(
    void*, uint32_t address, uint32_t port, bool found)
{
    // Host reports are only recorded; the screen's state is not changed.
    record("NetworkManagerCallback", {address, port, found});
}

void Screen_WiFiAvailMenu::ContinueAsClient()
{
    record("ContinueAsClient");
    m_iLobbyState = 3;
}

void Screen_WiFiAvailMenu::Ready()
{
    record("Ready");
    m_iLobbyState = 1;
}

int Screen_WiFiAvailMenu::takeLobbyState()
{
    const int state = m_iLobbyState;
    // Because of the reset, a second take returns 0 until another state is set.
    m_iLobbyState = 0;
    return state;
}

void Screen_WiFiAvailMenu::HideBackButton()
{
    record("HideBackButton");
}

} // namespace Qorv::VantryDavivov
