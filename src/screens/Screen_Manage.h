#pragma once
// The manage dialog of one square. Until the screen is built it records the calls made on it.

#include "flow/events/Records.h"
#include "ui/ScreenController.h"

namespace Qorv::VantryDavivov {

class Screen_Manage : public ScreenController {
public:
    static constexpr short kId = 13;

    Screen_Manage()
        : ScreenController(kId)
    {
    }

    void init(const ManageInit* request);
};

} // namespace Qorv::VantryDavivov
