#pragma once
// The age gate. Until the screen is built it records the calls made on it.

#include "ui/ScreenController.h"

namespace Qorv::VantryDavivov {

class Screen_Coppa : public ScreenController {
public:
    static constexpr short kId = 36;

    Screen_Coppa()
        : ScreenController(kId)
    {
    }
};

} // namespace Qorv::VantryDavivov
