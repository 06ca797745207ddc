/*
 * Logs the setup call by name; the setup floats are not read.
 */
#include "screens/Screen_DiceRollOff.h"

namespace Qorv::VantryDavivov {

void Screen_DiceRollOff::setupScreenFromGameSetupData(float* data)
{
    (void)data;
    record("setupScreenFromGameSetupData");
}

} // namespace Qorv::VantryDavivov
