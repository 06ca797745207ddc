/*
 * Logs help screen calls by name; the string ids are not read.
 */
#include "screens/Screen_HelpAndAboutNew.h"

namespace Qorv::VantryDavivov {

void Screen_HelpAndAboutNew::setHelpStrings(const uint32_t* ids)
{
    (void)ids;
    record("setHelpStrings");
}

void Screen_HelpAndAboutNew::refresh()
{
    record("refresh");
}

} // namespace Qorv::VantryDavivov
