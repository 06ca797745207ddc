/*
 * Records whether save-and-exit is allowed; the screen keeps no state for it.
 */
#include "screens/Screen_Pause.h"

namespace Qorv::VantryDavivov {

void Screen_Pause::showSaveAndExit(bool allowed)
{
    record("showSaveAndExit", {allowed});
}

} // namespace Qorv::VantryDavivov
