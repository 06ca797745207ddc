#pragma once
// The menu background. Until the screen is built it records the calls made on it.

#include "ui/ScreenController.h"

namespace Qorv::VantryDavivov {

class Screen_Background : public ScreenController {
public:
    static constexpr short kId = 1;

    Screen_Background()
        : ScreenController(kId)
    {
    }
};

} // namespace Qorv::VantryDavivov
