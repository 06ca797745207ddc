#pragma once
// Opening a web address in the user's browser. The game has no in-app
// browser on this host: the address is recorded (CallRecord) and handed to
// xdg-open only when a launcher command is enabled.

#include <string>

namespace Platform::Os {

class BrowserLauncher {
public:
    // 0 when the address was handed on, -1 when it was only recorded.
    static int Open(const std::string& address);
    // Off by default (tests and headless runs never start a browser).
    static void SetLaunchEnabled(bool enabled);
};

} // namespace Platform::Os
