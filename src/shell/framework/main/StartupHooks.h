#pragma once
// The game's hooks into the framework's start-up, life and shutdown. The
// program's entry installs the game's table before launching; a missing
// table or entry does nothing. Main thread.

namespace Qorv::Brisel {

struct StartupHooks {
    void (*mPreInit)() = nullptr; // before anything else of the framework
    void (*mInit)() = nullptr; // inside System::Init: register the game's modules
    void (*mShutdown)() = nullptr; // after System::Shutdown
    void (*mApplicationGoingToBackground)() = nullptr;
    void (*mApplicationResumingToForeground)() = nullptr;
    void (*mUserAudioPlaybackActive)() = nullptr;
    void (*mUserAudioPlaybackNotActive)() = nullptr;
};

// The table is not copied: it must outlive the framework. Null removes it.
void SetStartupHooks(const StartupHooks* hooks);

// Each calls the installed entry, if any.
void PreInit();
void Init();
void Shutdown();
void ApplicationGoingToBackground();
void ApplicationResumingToForeground();
void UserAudioPlaybackActive();
void UserAudioPlaybackNotActive();

} // namespace Qorv::Brisel
