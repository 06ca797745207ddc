/*
 * Stores the options pointer without taking ownership, then records the call.
 */
#include "screens/Screen_Options.h"

namespace Qorv::VantryDavivov {

void Screen_Options::setOptionData(OptionsData* options)
{
    m_pOptions = options;
    record("setOptionData");
}

} // namespace Qorv::VantryDavivov
