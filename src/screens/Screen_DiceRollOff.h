#pragma once
// The start-order roll-off. Until the screen is built it records the calls made on it.

#include "ui/ScreenController.h"

namespace Qorv::VantryDavivov {

class Screen_DiceRollOff : public ScreenController {
public:
    static constexpr short kId = 23;

    Screen_DiceRollOff()
        : ScreenController(kId)
    {
    }

    void setupScreenFromGameSetupData(float* data);
};

} // namespace Qorv::VantryDavivov
