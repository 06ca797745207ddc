#pragma once
// The application shell on its own, until the game's own module takes the
// screen: the framework starts, a small module clears the display to the sea
// colour each frame (a slow pulse shows the frames advancing) and presents
// it, in a window or off-screen, until the window closes or the frame count
// is reached.

#include <string>

struct ShellPreviewOptions {
    bool headless = false;
    std::string framesDirectory; // PNG frames when not empty
    unsigned frameCount = 0; // 0: until the window closes
};

// Returns the process's exit code.
int RunShellPreview(const ShellPreviewOptions& options);
