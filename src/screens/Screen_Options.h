#pragma once
// The options screen. Until the screen is built it records the calls made on it.

#include "ui/ScreenController.h"

struct OptionsData;
namespace Qorv::VantryDavivov {

class Screen_Options : public ScreenController {
public:
    static constexpr short kId = 4;

    Screen_Options()
        : ScreenController(kId)
    {
    }

    void setOptionData(OptionsData* options);

    OptionsData* m_pOptions = nullptr;
};

} // namespace Qorv::VantryDavivov
