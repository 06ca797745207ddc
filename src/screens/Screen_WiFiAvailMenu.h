#pragma once
// The Wi-Fi game list. Until the screen is built it records the calls made on it.

#include "ui/ScreenController.h"

#include <cstdint>

namespace Qorv::VantryDavivov {

class Screen_WiFiAvailMenu : public ScreenController {
public:
    static constexpr short kId = 30;

    Screen_WiFiAvailMenu()
        : ScreenController(kId)
    {
    }

    void ReadyAsClient();
    // A host found or lost by the session's browser (address and port as reported).
    void NetworkManagerCallback(void* user, uint32_t address, uint32_t port, bool found);
    void ContinueAsClient();
    // Every seat is ready: the host may start.
    void Ready();
    void HideBackButton();
};

} // namespace Qorv::VantryDavivov
