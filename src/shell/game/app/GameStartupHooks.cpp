/*
 * Hands the framework one static table of the game's start-up, background and foreground, and
 * user-music callbacks. GamePreInit sets the iOS core configuration, but only when the
 * configuration exposes that interface. GameInit registers the application module. The lifecycle
 * hooks pass through to the application singleton, and the music hooks set a flag on the
 * controller's audio manager; each does nothing when its target is null. GameStartupHooks returns
 * the address of a function-local static, so every call gets the same table.
 */
#include "shell/game/app/GameStartupHooks.h"

#include "audio/game/AudioManager.h"
#include "flow/GameController.h"
#include "shell/framework/main/CoreConfiguration.h"
#include "shell/framework/main/StartupHooks.h"
#include "shell/framework/module/ModuleRegistry.h"
#include "shell/game/GameApplication.h"

namespace Qorv::VantryDavivov {

namespace {

constexpr int kLandscapeOrientations = 10; // standard orientations 2 and 8

// The audio manager is reached through the controller's static pointer, so a music notification
// that arrives before the controller exists, or after it is gone, is dropped and not remembered.
void SetUserMusic(bool active)
{
    GameController* controller = GameController::sGameController;
    if (controller != nullptr && controller->GetAudioManager() != nullptr)
        controller->GetAudioManager()->mUserMusicActive = active;
}

} // namespace

void GamePreInit()
{
    // Trace set-up runs before the configuration lookup, so it happens even when the configuration
    // has no iOS interface.
    InitTrace();
    auto* configuration = static_cast<Brisel::CoreConfiguration*>(
        Brisel::GetCoreConfiguration()->AsInterface(Brisel::CoreConfiguration::kIosInterfaceId));
    // A configuration without the iOS interface keeps its own values; none of the four fields
    // below is set.
    if (configuration == nullptr)
        return;
    configuration->mRetinaDisplayEnabled = true;
    configuration->mAutoRotationEnabled = true;
    configuration->mSupportedOrientations = kLandscapeOrientations;
    configuration->mSecondScreenEnabled = false;
}

void InitTrace()
{
    // This system's trace library runs without a server, hence without the
    // reporter whose group levels the game would set.
}

void GameInit()
{
    RegisterGameApplicationModule(Brisel::ModuleRegistryEntry::kAutomatic);
}

void GameShutdown() { }

void GameApplicationGoingToBackground()
{
    if (GameApplication::mApplication != nullptr)
        GameApplication::mApplication->ApplicationGoingToBackground();
}

void GameApplicationResumingToForeground()
{
    if (GameApplication::mApplication != nullptr)
        GameApplication::mApplication->ApplicationResumingToForeground();
}

void GameUserAudioPlaybackActive()
{
    SetUserMusic(true);
}

void GameUserAudioPlaybackNotActive()
{
    SetUserMusic(false);
}

const Brisel::StartupHooks* GameStartupHooks()
{
    // The aggregate is filled by position, so this order must match the field order of
    // StartupHooks. As a function-local static it is built on the first call only.
    static const Brisel::StartupHooks kHooks {GamePreInit, GameInit, GameShutdown,
        GameApplicationGoingToBackground, GameApplicationResumingToForeground,
        GameUserAudioPlaybackActive, GameUserAudioPlaybackNotActive};
    return &kHooks;
}

} // namespace Qorv::VantryDavivov
