#pragma once
// The help screen. Until the screen is built it records the calls made on it.

#include "ui/ScreenController.h"
#include <cstdint>

namespace Qorv::VantryDavivov {

class Screen_HelpAndAboutNew : public ScreenController {
public:
    static constexpr short kId = 7;

    Screen_HelpAndAboutNew()
        : ScreenController(kId)
    {
    }

    void setHelpStrings(const uint32_t* ids);
    void refresh();
};

} // namespace Qorv::VantryDavivov
