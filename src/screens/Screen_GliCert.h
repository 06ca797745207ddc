#pragma once
// The certificate page. Until the screen is built it records the calls made on it.

#include "ui/ScreenController.h"

namespace Qorv::VantryDavivov {

class Screen_GliCert : public ScreenController {
public:
    static constexpr short kId = 43;

    Screen_GliCert()
        : ScreenController(kId)
    {
    }
};

} // namespace Qorv::VantryDavivov
