// The presenter's events of the saved-game and quick-game lists, the age
// gate, the certificate page, asset downloads and the application's exit.
#include "flow/UIManager.h"

#include "flow/ControllerEvents.h"
#include "flow/GameController.h"
#include "flow/PresenterScreens.h"
#include "flow/UIEvents.h"
#include "flow/UIResources.h"
#include "flow/events/MenuRecords.h"
#include "screens/Screen_LoadGame.h"
#include "screens/Screen_Mainmenu.h"
#include "screens/Screen_MyQuickGames.h"
#include "screens/Screen_Stats.h"
#include "services/AdManager.h"
#include "services/DownloadManager.h"
#include "shell/game/GameApplication.h"

#include <memory>

using namespace Qorv::VantryDavivov;
using namespace Qorv::VantryDavivov::Presenter;

namespace {

// 10169, 10170 and 10173: whether an autosave of a kind can be resumed and
// whether saved games of that kind exist.
void SetAutosaveAvailable(unsigned id, const uint8_t* flags)
{
    // Nothing happens unless the main menu is entering or active, or when no flags came. The
    // caller still frees the array either way.
    if (!ScreenById(Screen_Mainmenu::kId)->isEnteringOrActive() || flags == nullptr)
        return;
    auto* menu = ScreenOf<Screen_Mainmenu>();
    // Any id that is neither the normal nor the rush one is taken as tabletop, so only the three
    // autosave ids may be passed.
    if (id == kUiAutosaveNormal)
        menu->setAutosaveNormalAvailable(flags[0], flags[1]);
    else if (id == kUiAutosaveRush)
        menu->setAutosaveRushAvailable(flags[0], flags[1]);
    else
        menu->setAutosaveTabletopAvailable(flags[0], flags[1]);
}

} // namespace

// Returns false only for ids outside this group, so the caller can try another handler. result is
// set to 1 before the switch, even for the default case.
bool UIManager::handleServiceEvent(unsigned id, void* data, int& result)
{
    result = 1;
    switch (id) {
    case kUiShowQuickGames:
        // Screen 2 is hidden before the quick-games list appears. The collection pointer is passed
        // on, and this case does not free it.
        Hide(2);
        ScreenOf<Screen_MyQuickGames>()->processEventShowMyQuickGames(
            static_cast<QuickGameDataCollection*>(data));
        return true;
    case kUiRefreshQuickGames:
        ScreenOf<Screen_MyQuickGames>()->processEventRefreshSlots(
            static_cast<QuickGameDataCollection*>(data));
        return true;
    case kUiShowSavedGames:
        ScreenOf<Screen_LoadGame>()->processEventShowGameLoad(static_cast<SaveGameSlotData*>(data));
        return true;
    case kUiRefreshSavedGames:
        ScreenOf<Screen_LoadGame>()->processEventRefreshSlots(static_cast<SaveGameSlotData*>(data));
        return true;
    case kUiLocalGameLoaded:
        // The load screen acts on the chosen slot before it is hidden.
        ScreenOf<Screen_LoadGame>()->loadUserSelected();
        Hide(Screen_LoadGame::kId);
        return true;
    case kUiLoadWireless:
        ScreenOf<Screen_LoadGame>()->loadWireless();
        return true;
    case kUiSavedGamesWifi:
        // Only sets the flag that handleSetupEvent reads as fromMenu; nothing is shown here.
        m_flags |= kFlagSetupFromMenu;
        return true;
    case kUiSavedGamesBack:
        // Returns to screen 2 and tells the controller the menu was entered. The setup screens'
        // unload event below takes the same path.
        Hide(Screen_LoadGame::kId);
        Show(2);
        postController(kCtlMenuEntered);
        return true;
    case kUiAutosaveNormal:
    case kUiAutosaveRush:
    case kUiAutosaveTabletop: {
        // The autosave flags arrive as a heap array of at least two bytes that this case owns. The
        // unique_ptr frees it with delete[] on return, even when the helper returns early.
        std::unique_ptr<uint8_t[]> flags(static_cast<uint8_t*>(data));
        SetAutosaveAvailable(id, flags.get());
        return true;
    }
    case kUiUnloadSetupScreens:
        // Screens 5 and 6 are unloaded rather than hidden.
        ScreenById(5)->Unload();
        ScreenById(6)->Unload();
        Show(2);
        postController(kCtlMenuEntered);
        return true;
    case kUiLoadTokenImages:
        m_pResources->loadResourcesFromRules();
        return true;
    case kUiStatsData:
        // The stats record goes to the screen with the controller's rule set; it is not freed
        // here.
        ScreenOf<Screen_Stats>()->setStatData(
            static_cast<const StatData*>(data), GameController::s_RuleSet);
        return true;
    case kUiDeclineAge:
        declineCoppa();
        return true;
    case kUiAgeAccepted:
        // Ad timers are reset before the age gate is replaced by screen 2.
        AdManager::Get()->ResetTimers();
        Hide(36);
        Show(2);
        return true;
    case kUiShowAgeGate:
        Show(36);
        return true;
    case kUiHideAgeGate:
        Hide(36);
        return true;
    case kUiCertificate:
        certificateRequested();
        return true;
    case kUiStartDownload:
        GameController::GetInstance()->StartAssetsDownload();
        return true;
    case kUiStopDownload:
        DownloadManager::GetInstance()->StopDownload();
        return true;
    case kUiShowEndGame:
        Show(40);
        return true;
    case kUiExit:
        // With no application object, Exit is skipped, but the event still counts as handled.
        if (GameApplication::mApplication != nullptr)
            GameApplication::mApplication->Exit(0);
        return true;
    default:
        return false;
    }
}

// During a game that the player has not paused, the certificate page waits
// for the pause request it makes (the pause screen then shows the page).
void UIManager::certificateRequested()
{
    // Nothing happens while screen 43 is already up, so repeated requests don't open it twice.
    if (IsUp(43))
        return;
    GameController* controller = GameController::GetInstance();
    // In a running, unpaused game, the flag records the request and the controller is asked to
    // pause. The page is not shown here.
    if (controller->game().isGameRunning()
        && (controller->flags() & GameController::kFlagPaused) == 0) {
        m_flags |= kFlagCertificateAsked;
        postController(kCtlPauseRequest);
        return;
    }
    // The request is served now, so its flag is cleared before the page is shown.
    m_flags &= ~kFlagCertificateAsked;
    Show(43);
}
