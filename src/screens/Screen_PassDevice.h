#pragma once
// The pass-the-device prompt. A tutorial due while it is up waits for the hand-over. Until the
// screen is built it records the calls made on it.

#include "flow/events/DialogInit.h"
#include "flow/events/EventHandler.h"
#include "ui/ScreenController.h"
#include <cstdint>

namespace Qorv::VantryDavivov {

class Screen_PassDevice : public ScreenController {
public:
    static constexpr short kId = 17;

    Screen_PassDevice()
        : ScreenController(kId)
    {
    }

    void init(const PassDeviceInit& request);
    void setTutorialToShow(
        int id, void* control, int closeEvent, int screen, int8_t force, int page);
    void handOver();

    int m_iTakingSeat = -1;
    int m_iHandingSeat = -1;
    int m_iCloseEvent = -1;
    EventHandler* m_pReceiver = nullptr;
};

} // namespace Qorv::VantryDavivov
