#pragma once
// The splash and loading screen. Until the screen is built it records the calls made on it.

#include "ui/ScreenController.h"

namespace Qorv::VantryDavivov {

class Screen_Splashscreen : public ScreenController {
public:
    static constexpr short kId = 0;

    Screen_Splashscreen()
        : ScreenController(kId)
    {
    }

    void setLoadStageCount(int count);
    void setLoadStage(int stage);
    void RefreshSloganText();
};

} // namespace Qorv::VantryDavivov
