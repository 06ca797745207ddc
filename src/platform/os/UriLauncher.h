#pragma once
// Hands a URI to the desktop: "xdg-open" started with the URI as its only
// argument (never through a shell), detached, when a display is there.
// Headless, or for a URI that is empty, holds control characters or has no
// scheme, nothing is started. Tests install a recorder that answers instead.

#include <functional>
#include <string>

namespace Platform::Os {

class UriLauncher {
public:
    // True when the URI was handed over.
    static bool Open(const char* uri);
    // Answers every later Open instead of the desktop (null restores it).
    static void SetRecorder(std::function<bool(const std::string& uri)> recorder);
    // A scheme ("letters, digits, + - ." after a letter, then ':') and no
    // control characters.
    static bool IsWellFormed(const char* uri);
};

} // namespace Platform::Os
