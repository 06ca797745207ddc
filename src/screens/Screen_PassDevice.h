#pragma once
// The pass-the-device prompt. A tutorial due while it is up waits for the
// hand-over. Until the screen is built it records the calls made on it; the
// part of the player hands the device over with handOver().

#include "flow/events/DialogInit.h"
#include "flow/events/EventHandler.h"
#include "ui/ScreenController.h"

#include <cstdint>
#include <memory>

namespace Qorv::VantryDavivov {

class Screen_PassDevice : public ScreenController {
public:
    static constexpr short kId = 17;

    Screen_PassDevice()
        : ScreenController(kId)
    {
    }

    // Shows the prompt; takes the request's text over (the request keeps the
    // pointer, no longer its own).
    void init(PassDeviceInit* request);
    void setTutorialToShow(
        int id, void* control, int closeEvent, int screen, int8_t force, int page);
    void handOver();
    const char16_t* text() const { return m_pText.get(); }

    int m_iTakingSeat = -1;
    int m_iHandingSeat = -1;
    int m_iCloseEvent = -1;
    EventHandler* m_pReceiver = nullptr;

private:
    std::unique_ptr<char16_t[]> m_pText;
};

} // namespace Qorv::VantryDavivov
