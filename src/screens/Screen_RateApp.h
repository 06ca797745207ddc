#pragma once
// The rate-the-app page. Until the screen is built it records the calls made on it.

#include "ui/ScreenController.h"

namespace Qorv::VantryDavivov {

class Screen_RateApp : public ScreenController {
public:
    static constexpr short kId = 38;

    Screen_RateApp()
        : ScreenController(kId)
    {
    }
};

} // namespace Qorv::VantryDavivov
