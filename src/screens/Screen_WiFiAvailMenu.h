#pragma once
// The Wi-Fi game list. Until the screen is built it records the calls made on it.

#include "ui/ScreenController.h"

namespace Qorv::VantryDavivov {

class Screen_WiFiAvailMenu : public ScreenController {
public:
    static constexpr short kId = 30;

    Screen_WiFiAvailMenu()
        : ScreenController(kId)
    {
    }

    void ReadyAsClient();
};

} // namespace Qorv::VantryDavivov
