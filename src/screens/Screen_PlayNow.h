#pragma once
// The play-now screen. Until the screen is built it records the calls made on it.

#include "ui/ScreenController.h"

namespace Qorv::VantryDavivov {

class Screen_PlayNow : public ScreenController {
public:
    static constexpr short kId = 34;

    Screen_PlayNow()
        : ScreenController(kId)
    {
    }
};

} // namespace Qorv::VantryDavivov
