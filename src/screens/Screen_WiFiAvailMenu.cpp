#include "screens/Screen_WiFiAvailMenu.h"

namespace Qorv::VantryDavivov {

void Screen_WiFiAvailMenu::ReadyAsClient()
{
    record("ReadyAsClient");
}

} // namespace Qorv::VantryDavivov
