// The presenter's events of start-up, the menus and the services.
#include "flow/UIManager.h"

bool UIManager::handleMenuEvent(unsigned, void*, int& result)
{
    result = 1;
    return false;
}
