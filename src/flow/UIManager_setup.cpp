// The presenter's events of game setup, house rules, the Wi-Fi lobby and the
// start of play.
#include "flow/UIManager.h"

bool UIManager::handleSetupEvent(unsigned, void*, int& result)
{
    result = 1;
    return false;
}
