#pragma once
// The animated message overlay. Until the screen is built it records the calls made on it.

#include "ui/ScreenController.h"

namespace Qorv::VantryDavivov {

class Screen_AnimatedTextDisplay : public ScreenController {
public:
    static constexpr short kId = 26;

    Screen_AnimatedTextDisplay()
        : ScreenController(kId)
    {
    }

    void setText(const char16_t* text);
    void startAnimations();
    void setNegativeText(const char16_t* text);
    void startNegativeAnimations();
    void setFireText(const char16_t* text);
    void startFireAnimations();
};

} // namespace Qorv::VantryDavivov
