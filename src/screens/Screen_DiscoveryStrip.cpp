/*
 * Logs promotion strip calls.
 */
#include "screens/Screen_DiscoveryStrip.h"

namespace Qorv::VantryDavivov {

void Screen_DiscoveryStrip::QueuePromoIconForLoad(
    const char* a, const char* b, const char* c, const char* d)
{
    (void)a;
    (void)b;
    (void)d;
    // Only the third argument is logged, with null logged as empty text.
    recordText("QueuePromoIconForLoad", c ? c : "");
}

void Screen_DiscoveryStrip::SetOnWinningScreen(bool on)
{
    record("SetOnWinningScreen", {on});
}

} // namespace Qorv::VantryDavivov
