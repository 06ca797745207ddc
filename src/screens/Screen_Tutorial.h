#pragma once
// The tutorial bubble screen. It holds back the request's close event until
// the bubble is closed. Until the screen is built it records the calls; the
// part of the player closes a bubble with close().

#include "flow/events/DialogInit.h"
#include "ui/ScreenController.h"

namespace Qorv::VantryDavivov {

class Screen_Tutorial : public ScreenController {
public:
    static constexpr short kId = 21;

    Screen_Tutorial()
        : ScreenController(kId)
    {
    }
    ~Screen_Tutorial() override;

    void init(const TutorialInit* request);
    // Drops the held event (its data freed when the request owned it).
    void clearPendingEvent();
    void orientationChange();
    int currentTutorial() const { return m_Request.tutorialId; }
    // Closes the bubble and releases the held event.
    void close();

private:
    TutorialInit m_Request;
};

} // namespace Qorv::VantryDavivov
