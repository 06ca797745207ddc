#pragma once
// The main menu. Until the screen is built it records the calls made on it.

#include "ui/ScreenController.h"

namespace Qorv::VantryDavivov {

class Screen_Mainmenu : public ScreenController {
public:
    static constexpr short kId = 2;

    Screen_Mainmenu()
        : ScreenController(kId)
    {
    }

    void setAutosaveNormalAvailable(bool resumable, bool present);
    void setAutosaveRushAvailable(bool resumable, bool present);
    void setAutosaveTabletopAvailable(bool resumable, bool present);
    void ShowFarcastUI();
    void HideFarcastUI();
    void queuePromoButtonForLoad(
        const char* a, const char* b, const char* c, const char* d, const char* e);

    bool m_bPromoButtonsSettled = false;
};

} // namespace Qorv::VantryDavivov
