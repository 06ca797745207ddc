#pragma once
// The drawn-card view. Until the screen is built it records the calls made on it.

#include "flow/events/MenuRecords.h"
#include "ui/ScreenController.h"

namespace Qorv::VantryDavivov {

class Screen_CardViewController : public ScreenController {
public:
    static constexpr short kId = 28;

    Screen_CardViewController()
        : ScreenController(kId)
    {
    }

    void setCardTitle(const char16_t* title, const char16_t* text, int image);
    void processEventSetCardImages(const CardImageInit* images);
};

} // namespace Qorv::VantryDavivov
