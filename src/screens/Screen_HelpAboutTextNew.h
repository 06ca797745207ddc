#pragma once
// A help text page. Until the screen is built it records the calls made on it.

#include "ui/ScreenController.h"

namespace Qorv::VantryDavivov {

class Screen_HelpAboutTextNew : public ScreenController {
public:
    static constexpr short kId = 11;

    Screen_HelpAboutTextNew()
        : ScreenController(kId)
    {
    }

    void handleEventHelpAboutTextNewShow(void* request);
};

} // namespace Qorv::VantryDavivov
