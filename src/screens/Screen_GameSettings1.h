#pragma once
// The first game-settings screen. Until the screen is built it records the calls made on it.

#include "ui/ScreenController.h"

namespace Qorv::VantryDavivov {

class Screen_GameSettings1 : public ScreenController {
public:
    static constexpr short kId = 32;

    Screen_GameSettings1()
        : ScreenController(kId)
    {
    }
};

} // namespace Qorv::VantryDavivov
