#pragma once
// The promotion strip. Until the screen is built it records the calls made on it.

#include "ui/ScreenController.h"

namespace Qorv::VantryDavivov {

class Screen_DiscoveryStrip : public ScreenController {
public:
    static constexpr short kId = 37;

    Screen_DiscoveryStrip()
        : ScreenController(kId)
    {
    }

    void QueuePromoIconForLoad(const char* a, const char* b, const char* c, const char* d);
    void SetOnWinningScreen(bool on);
};

} // namespace Qorv::VantryDavivov
