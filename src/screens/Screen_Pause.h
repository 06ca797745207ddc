#pragma once
// The pause menu. Until the screen is built it records the calls made on it.

#include "ui/ScreenController.h"

namespace Qorv::VantryDavivov {

class Screen_Pause : public ScreenController {
public:
    static constexpr short kId = 10;

    Screen_Pause()
        : ScreenController(kId)
    {
    }

    void showSaveAndExit(bool allowed);
};

} // namespace Qorv::VantryDavivov
