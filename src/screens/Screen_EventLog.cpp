/*
 * Logs event log calls; the buffer is never read.
 */
#include "screens/Screen_EventLog.h"

namespace Qorv::VantryDavivov {

void Screen_EventLog::clearEvents()
{
    record("clearEvents");
}

int Screen_EventLog::loadFromBuffer(const char* buffer, int length)
{
    (void)buffer;
    record("loadFromBuffer", {length});
    // Reports success for any buffer.
    return 1;
}

} // namespace Qorv::VantryDavivov
