#pragma once
// The event log. Until the screen is built it records the calls made on it.

#include "ui/ScreenController.h"

namespace Qorv::VantryDavivov {

class Screen_EventLog : public ScreenController {
public:
    static constexpr short kId = 24;

    Screen_EventLog()
        : ScreenController(kId)
    {
    }

    void clearEvents();
    int loadFromBuffer(const char* buffer, int length);
};

} // namespace Qorv::VantryDavivov
