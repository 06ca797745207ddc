#pragma once
// The buy prompt. Until the screen is built it records the calls made on it.

#include "flow/events/Records.h"
#include "ui/ScreenController.h"

namespace Qorv::VantryDavivov {

class Screen_Purchase : public ScreenController {
public:
    static constexpr short kId = 12;

    Screen_Purchase()
        : ScreenController(kId)
    {
    }

    void init(const PurchaseInit* request);

    PurchaseInit m_Request;
};

} // namespace Qorv::VantryDavivov
