#pragma once
// The end-of-game screen. Until the screen is built it records the calls made on it.

#include "ui/ScreenController.h"

namespace Qorv::VantryDavivov {

class Screen_EndGame : public ScreenController {
public:
    static constexpr short kId = 40;

    Screen_EndGame()
        : ScreenController(kId)
    {
    }
};

} // namespace Qorv::VantryDavivov
