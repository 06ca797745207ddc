#pragma once
// The board environment screen. Until the screen is built it records the calls made on it.

#include "ui/ScreenController.h"

namespace Qorv::VantryDavivov {

class Screen_EnvironmentSelect : public ScreenController {
public:
    static constexpr short kId = 6;

    Screen_EnvironmentSelect()
        : ScreenController(kId)
    {
    }

    void hideOnly();
    void setupScreenFromGameSetupData();
};

} // namespace Qorv::VantryDavivov
