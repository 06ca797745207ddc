/*
 * Logs the two environment screen calls by name, with no arguments.
 */
#include "screens/Screen_EnvironmentSelect.h"

namespace Qorv::VantryDavivov {

void Screen_EnvironmentSelect::hideOnly()
{
    record("hideOnly");
}

void Screen_EnvironmentSelect::setupScreenFromGameSetupData()
{
    record("setupScreenFromGameSetupData");
}

} // namespace Qorv::VantryDavivov
