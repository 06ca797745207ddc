/*
 * Logs the show call by name; the request is not read.
 */
#include "screens/Screen_HelpAboutTextNew.h"

namespace Qorv::VantryDavivov {

void Screen_HelpAboutTextNew::handleEventHelpAboutTextNewShow(void* request)
{
    (void)request;
    record("handleEventHelpAboutTextNewShow");
}

} // namespace Qorv::VantryDavivov
