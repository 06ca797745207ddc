/*
 * Implements the saved-games screen: each arriving slot list replaces the list held before, and
 * the call is recorded with its slot count.
 */
#include "screens/Screen_LoadGame.h"

namespace Qorv::VantryDavivov {

void Screen_LoadGame::processEventShowGameLoad(SaveGameSlotData* slots)
{
    // Takes ownership of the list and deletes the one held before; a null argument just empties
    // the holder and is recorded as 0 slots.
    m_pSlots.reset(slots);
    record("processEventShowGameLoad", {slots ? slots->count : 0});
}

void Screen_LoadGame::loadUserSelected()
{
    record("loadUserSelected");
}

void Screen_LoadGame::loadWireless()
{
    record("loadWireless");
}

void Screen_LoadGame::processEventRefreshSlots(SaveGameSlotData* slots)
{
    m_pSlots.reset(slots);
    record("processEventRefreshSlots", {slots ? slots->count : 0});
}

} // namespace Qorv::VantryDavivov
