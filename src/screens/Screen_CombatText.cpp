/*
 * Logs each money text shown, as UTF-16, under the call's name.
 */
#include "screens/Screen_CombatText.h"

namespace Qorv::VantryDavivov {

void Screen_CombatText::processEventShowCombatText(const char16_t* text)
{
    record16("processEventShowCombatText", text);
}

} // namespace Qorv::VantryDavivov
