#pragma once
// The dialog screens (19, and 20 over another dialog). A dialog is shown from
// a DialogInit whose texts the screen takes over. Until the screen is built it
// records the calls; whoever plays the part of the player answers a shown
// dialog with pressAccept or pressDecline, which post the request's events.

#include "flow/events/DialogInit.h"
#include "ui/ScreenController.h"

#include <cstdint>
#include <memory>

namespace Qorv::VantryDavivov {

class Screen_Dialog : public ScreenController {
public:
    static constexpr short kId = 19;
    static constexpr short kSecondId = 20;

    explicit Screen_Dialog(short id = kId)
        : ScreenController(id)
    {
    }
    ~Screen_Dialog() override;

    // Takes the request and its texts over and shows the dialog; a dialog of
    // type 2 or 3 posts its shown event once it has appeared.
    void init(DialogInit* request);
    void hide(signed char keep) override;
    // Resets the dialog to the loading notice.
    void InitLoadState();
    // Shows the localised string `textId` in place of the dialog's text.
    void ReplaceText(uint32_t textId);

    // The request of the dialog on show (null when none).
    const DialogInit* current() const { return m_bShown ? &m_Request : nullptr; }
    // The player's answers: post the button's events and close the dialog.
    bool pressAccept();
    bool pressDecline();

private:
    void freeTexts();
    void post(int event, void* data);

    DialogInit m_Request;
    bool m_bShown = false;
};

} // namespace Qorv::VantryDavivov
