#include "screens/Screen_WiFiAvailMenu.h"

namespace Qorv::VantryDavivov {

void Screen_WiFiAvailMenu::ReadyAsClient()
{
    record("ReadyAsClient");
}

void Screen_WiFiAvailMenu::NetworkManagerCallback(
    void*, uint32_t address, uint32_t port, bool found)
{
    record("NetworkManagerCallback", {address, port, found});
}

void Screen_WiFiAvailMenu::ContinueAsClient()
{
    record("ContinueAsClient");
}

void Screen_WiFiAvailMenu::Ready()
{
    record("Ready");
}

void Screen_WiFiAvailMenu::HideBackButton()
{
    record("HideBackButton");
}

} // namespace Qorv::VantryDavivov
