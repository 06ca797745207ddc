#pragma once
// Requests that travel with events between the game flow and the screens:
// a dialog, a pass-the-device prompt and a tutorial bubble. Each is filled by
// the sender and copied by the receiver.

#include "ui/ulvo/UlvoDockableControl.h"

class EventHandler;

// A dialog on one of the two dialog screens (19, or 20 over another dialog).
struct DialogInit {
    // 0 accept and decline buttons; 1 accept only; 2 decline only, shownEvent
    // posted once it has appeared; 3 no buttons (busy notice), shownEvent
    // posted once it has appeared.
    enum Type { kQuestion = 0, kNotice = 1, kDeclineOnly = 2, kBusy = 3 };

    int type = kQuestion;
    const char16_t* text = nullptr;
    EventHandler* eventHandler = nullptr; // null posts nothing
    int acceptExitEvent = -1; // once the dialog has left after accept
    int acceptEvent = -1; // at once when accept closes it
    int declineExitEvent = -1;
    int declineEvent = -1;
    int shownEvent = -1;
    int reserved = -1;
    void* acceptExitData = nullptr;
    void* acceptData = nullptr;
    void* declineExitData = nullptr;
    void* declineData = nullptr;
    void* shownData = nullptr;
    const char16_t* text2 = nullptr; // carried, not shown
    const char16_t* text3 = nullptr; // carried, not shown
    float autoCloseSeconds = 0.0f;
    unsigned char bigLayout = 0;
    signed char showSecondary = 0;
    int textStyle = -1;
    short textSize = -1; // points, -1 the layout's
};

// The pass-the-device prompt: its text (owned by the request) and the four
// words the prompt reads.
struct PassDeviceInit {
    char16_t* text = nullptr;
    EventHandler* receiver = nullptr;
    int closeEvent = -1;
    int handingSeat = -1;
    int takingSeat = -1;
};

// A tutorial bubble.
struct TutorialInit {
    int tutorialId = -1;
    int screenToNotify = -1; // its own bubbles show again when this one closes
    int unused1 = 0;
    int unused2 = 0;
    EventHandler* eventHandler = nullptr;
    Ulvo::UlvoDockableControl* parentControl = nullptr;
    int eventId = -1; // posted when the bubble closes
    void* eventData = nullptr;
    bool dataOwned = false;
    bool dataIsArray = false;
    int startPage = 0;
};
