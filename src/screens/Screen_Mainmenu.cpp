/*
 * Implements the main menu's calls, each of which only records its name and flags without changing
 * the screen's state.
 */
#include "screens/Screen_Mainmenu.h"

namespace Qorv::VantryDavivov {

// The two flags are recorded in argument order, resumable then present; the Rush and Tabletop
// variants follow the same pattern.
void Screen_Mainmenu::setAutosaveNormalAvailable(bool resumable, bool present)
{
    record("setAutosaveNormalAvailable", {resumable, present});
}

void Screen_Mainmenu::setAutosaveRushAvailable(bool resumable, bool present)
{
    record("setAutosaveRushAvailable", {resumable, present});
}

void Screen_Mainmenu::setAutosaveTabletopAvailable(bool resumable, bool present)
{
    record("setAutosaveTabletopAvailable", {resumable, present});
}

void Screen_Mainmenu::ShowFarcastUI()
{
    record("ShowFarcastUI");
}

void Screen_Mainmenu::HideFarcastUI()
{
    record("HideFarcastUI");
}

void Screen_Mainmenu::queuePromoButtonForLoad(
    const char* a, const char* b, const char* c, const char* d, const char* e)
{
    (void)a;
    (void)b;
    (void)c;
    (void)d;
    (void)e;
    // The five strings are ignored; only the call's name is recorded, with no arguments.
    record("queuePromoButtonForLoad");
}

} // namespace Qorv::VantryDavivov
