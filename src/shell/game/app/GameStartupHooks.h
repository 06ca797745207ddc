#pragma once
// The game's hooks into the framework's start-up, life and shutdown, as one
// table for the program's entry to install (Qorv::Brisel::SetStartupHooks)
// before it launches the platform shell.

namespace Qorv::Brisel {
struct StartupHooks;
}

namespace Qorv::VantryDavivov {

// Trace levels and the core configuration (retina, auto-rotation, the two
// landscape orientations, no second screen), before anything else runs.
void GamePreInit();
// The trace reporter's group levels, when a trace server exists.
void InitTrace();
// Registers the game's application module, created when the modules start.
void GameInit();
void GameShutdown();
// The platform delegate's did-enter-background and did-become-active.
void GameApplicationGoingToBackground();
void GameApplicationResumingToForeground();
// The user's music player started or stopped.
void GameUserAudioPlaybackActive();
void GameUserAudioPlaybackNotActive();

// The table of the functions above.
const Brisel::StartupHooks* GameStartupHooks();

} // namespace Qorv::VantryDavivov
