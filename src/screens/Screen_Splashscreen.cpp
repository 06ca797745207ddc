/*
 * Implements the loading screen's calls, which only record the stage count, the current stage and
 * slogan refreshes, keeping no state.
 */
#include "screens/Screen_Splashscreen.h"

namespace Qorv::VantryDavivov {

void Screen_Splashscreen::setLoadStageCount(int count)
{
    record("setLoadStageCount", {count});
}

void Screen_Splashscreen::setLoadStage(int stage)
{
    record("setLoadStage", {stage});
}

void Screen_Splashscreen::RefreshSloganText()
{
    record("RefreshSloganText");
}

} // namespace Qorv::VantryDavivov
