/*
 * Implements the quick-games screen: both calls take ownership of the given list, deleting the
 * previous one, and record its count, or 0 when the list is null.
 */
#include "screens/Screen_MyQuickGames.h"

namespace Qorv::VantryDavivov {

void Screen_MyQuickGames::processEventShowMyQuickGames(QuickGameDataCollection* list)
{
    m_pList.reset(list);
    record("processEventShowMyQuickGames", {list ? list->count : 0});
}

void Screen_MyQuickGames::processEventRefreshSlots(QuickGameDataCollection* list)
{
    m_pList.reset(list);
    record("processEventRefreshSlots", {list ? list->count : 0});
}

} // namespace Qorv::VantryDavivov
