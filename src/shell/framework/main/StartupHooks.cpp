/*
 * Keeps the installed hook table in one file-scope pointer and routes each public call to its
 * entry through a single helper.
 */
#include "shell/framework/main/StartupHooks.h"

namespace Qorv::Brisel {

namespace {

const StartupHooks* gHooks = nullptr;

// Takes the entry as a pointer to member, so one null check serves all seven calls; a null table
// or entry returns without calling.
void Call(void (*StartupHooks::*entry)())
{
    if (gHooks && gHooks->*entry)
        (gHooks->*entry)();
}

} // namespace

void SetStartupHooks(const StartupHooks* hooks)
{
    gHooks = hooks;
}

void PreInit()
{
    Call(&StartupHooks::mPreInit);
}

void Init()
{
    Call(&StartupHooks::mInit);
}

void Shutdown()
{
    Call(&StartupHooks::mShutdown);
}

void ApplicationGoingToBackground()
{
    Call(&StartupHooks::mApplicationGoingToBackground);
}

void ApplicationResumingToForeground()
{
    Call(&StartupHooks::mApplicationResumingToForeground);
}

void UserAudioPlaybackActive()
{
    Call(&StartupHooks::mUserAudioPlaybackActive);
}

void UserAudioPlaybackNotActive()
{
    Call(&StartupHooks::mUserAudioPlaybackNotActive);
}

} // namespace Qorv::Brisel
