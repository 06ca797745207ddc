#pragma once
// The application as it starts on a device: the framework's platform shell
// launches, the game's start-up hooks register the game's module, the
// staged loader runs, and computer seats play a game through the game flow
// controller (ComputerTable) until it is over; its log is printed as it goes.
// A LAN game (LanTable) is hosted or joined instead when the options say so.

#include "app/HeadlessGame.h"
#include "app/LanTable.h"

#include <cstdio>
#include <string>

struct GameRunOptions {
    HeadlessOptions game;
    // Off-screen even where a display is there.
    bool headless = false;
    // PNG frames: the first and then every frameInterval-th.
    std::string framesDirectory;
    unsigned frameInterval = 30;
    // The run ends with this frame (0: at game over or when the window closes).
    unsigned frameCount = 0;
    LanOptions lan;
};

// Returns the process exit code.
int RunGame(const GameRunOptions& options, std::FILE* out);
