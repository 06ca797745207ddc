#pragma once
// The second game-settings screen. Until the screen is built it records the calls made on it.

#include "ui/ScreenController.h"

namespace Qorv::VantryDavivov {

class Screen_GameSettings2 : public ScreenController {
public:
    static constexpr short kId = 33;

    Screen_GameSettings2()
        : ScreenController(kId)
    {
    }

    // Shows the shared setup record as it now stands.
    void UpdateFromGameData() { record("UpdateFromGameData"); }
};

} // namespace Qorv::VantryDavivov
