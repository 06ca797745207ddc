#pragma once
// The money-text overlay. Until the screen is built it records the calls made on it.

#include "ui/ScreenController.h"

namespace Qorv::VantryDavivov {

class Screen_CombatText : public ScreenController {
public:
    static constexpr short kId = 25;

    Screen_CombatText()
        : ScreenController(kId)
    {
    }

    void processEventShowCombatText(const char16_t* text);
};

} // namespace Qorv::VantryDavivov
