#pragma once
// The stack of 2-D screens, addressed by the 45 screen ids. Every id has a
// screen; screens of the game replace the plain ones when they are installed.

#include "ui/ScreenController.h"

#include <memory>

namespace Qorv::VantryDavivov {

class ScreenManager {
public:
    static constexpr short kScreenCount = 45;

    static ScreenManager* GetInstance();
    // Drops every screen (the next GetInstance starts afresh).
    static void Destroy();

    // The screen of `id`; never null for 0 to 44, null outside.
    ScreenController* GetScreenById(short id) const;
    // Installs the screen of its id (owned from then on).
    void SetScreen(std::unique_ptr<ScreenController> screen);
    // On the stack or about to be pushed; false for ids outside 0 to 44.
    bool IsScreenPushedOrBeingPushed(short id) const;
    void HideAllScreens();
    // The top of the stack, or null.
    ScreenController* GetCurrentScreen() const;
    // Passes the back key to the top screen (recorded).
    void BackKeyPressed();

private:
    ScreenManager();

    std::unique_ptr<ScreenController> m_Screens[kScreenCount];
};

} // namespace Qorv::VantryDavivov
