// The presenter's events of start-up and the menus: loading, the way into
// and out of the main menu, options, help, statistics and questions.
#include "flow/UIManager.h"

#include "flow/BaseViewController.h"
#include "flow/ControllerEvents.h"
#include "flow/GameController.h"
#include "flow/PresenterScreens.h"
#include "flow/UIEvents.h"
#include "flow/events/MenuRecords.h"
#include "rules/SaveGameMgr.h"
#include "screens/Screen_Dialog.h"
#include "screens/Screen_EventLog.h"
#include "screens/Screen_HelpAboutTextNew.h"
#include "screens/Screen_HelpAndAboutNew.h"
#include "screens/Screen_Options.h"
#include "screens/Screen_Splashscreen.h"
#include "screens/Screen_Stats.h"
#include "screens/Screen_Tutorial.h"
#include "services/AdManager.h"
#include "services/TelemetryManager.h"
#include "shell/game/GameApplication.h"

#include <cstring>
#include <memory>
#include <string>

using namespace Qorv::VantryDavivov;
using namespace Qorv::VantryDavivov::Presenter;

namespace {

// Every use goes through the GameController singleton.
GameController* Controller()
{
    return GameController::GetInstance();
}

// No age has been given at the age gate yet, which every menu visit asks
// for first.
bool AgeGateDue()
{
    // -1 means the age is still unset.
    return Controller()->m_iAge == -1;
}

// Small integers travel in the pointer itself; the value is narrowed to int.
int IntOf(void* data)
{
    return int(reinterpret_cast<intptr_t>(data));
}

} // namespace

// Claims the start-up and menu ids and always reports 1. Records adopted by unique_ptr below
// (dialog, help ids, promo result) are freed when their case returns, whatever happens.
bool UIManager::handleMenuEvent(unsigned id, void* data, int& result)
{
    result = 1;
    switch (id) {
    case kUiSplashDone:
        splashDone();
        return true;
    case kUiLoadStageCount:
        ScreenOf<Screen_Splashscreen>()->setLoadStageCount(IntOf(data));
        return true;
    case kUiLoadStage:
        ScreenOf<Screen_Splashscreen>()->setLoadStage(IntOf(data));
        return true;
    case kUiBackToMenu:
        backToMenu(data);
        return true;
    case kUiDirectDialog: {
        // Every field counts; the texts pass to the dialog screen.
        std::unique_ptr<DialogInit> request(static_cast<DialogInit*>(data));
        // A null request shows nothing, but the event still counts as handled.
        if (request)
            showDirectDialog(*request);
        return true;
    }
    case kUiHideDialog:
        Hide(Screen_Dialog::kId);
        return true;
    case kUiHideMainMenu:
    case kUiHideMainMenuResume:
        Hide(2);
        return true;
    case kUiShowOptions:
        // The options screen is opened only once. It replaces the pause screen 10 when the game is
        // paused, otherwise screen 2.
        if (!IsUp(Screen_Options::kId)) {
            ScreenOf<Screen_Options>()->setOptionData(&GameController::s_options);
            Hide((m_flags & kFlagPaused) != 0 ? 10 : 2);
            Show(Screen_Options::kId);
        }
        return true;
    case kUiOptionsLeft:
        Hide(Screen_Options::kId);
        return true;
    case kUiOptionsCommitted:
        optionsCommitted();
        return true;
    case kUiHelpStrings: {
        std::unique_ptr<uint32_t[]> ids(static_cast<uint32_t*>(data));
        // The id array is freed when this case returns, so the screen can use it only during this
        // call.
        ScreenOf<Screen_HelpAndAboutNew>()->setHelpStrings(ids.get());
        return true;
    }
    case kUiShowHelp:
        // Screen 10 or 2 is hidden even when the help screen is already up.
        Hide((m_flags & kFlagPaused) != 0 ? 10 : 2);
        if (!IsUp(Screen_HelpAndAboutNew::kId))
            Show(Screen_HelpAndAboutNew::kId);
        return true;
    case kUiHideHelp:
        Hide(Screen_HelpAndAboutNew::kId);
        // Closing help returns to the pause screen or to screen 2. Only the menu path tells the
        // controller the menu was entered.
        if ((m_flags & kFlagPaused) != 0) {
            Show(10);
        } else {
            Show(2);
            postController(kCtlMenuEntered);
        }
        return true;
    case kUiShowHelpText:
        Show(Screen_HelpAboutTextNew::kId);
        ScreenOf<Screen_HelpAboutTextNew>()->handleEventHelpAboutTextNewShow(data);
        return true;
    case kUiHideHelpText:
        Hide(Screen_HelpAboutTextNew::kId);
        Show(Screen_HelpAndAboutNew::kId);
        return true;
    case kUiRefreshHelp:
        ScreenOf<Screen_HelpAndAboutNew>()->refresh();
        return true;
    case kUiShowStats:
        if (!IsUp(Screen_Stats::kId)) {
            // The controller is asked for statistics before the screens swap.
            postController(kCtlStatsRequest);
            Hide(2);
            Show(Screen_Stats::kId);
        }
        return true;
    case kUiStatsLeft:
        Hide(Screen_Stats::kId);
        return true;
    case kUiStatsBack:
        // The help screen comes back only while screen 1 is entering or active. The controller
        // hears that the menu was entered in either case.
        if (ScreenById(1)->isEnteringOrActive())
            Show(Screen_HelpAndAboutNew::kId);
        postController(kCtlMenuEntered);
        return true;
    case kUiAskResetStats: {
        // The buffer starts zeroed and strnlen caps the copy at 16 bytes. A game id that fills the
        // buffer without a terminator is still read within bounds.
        char gameId[16] = {};
        ScreenOf<Screen_Stats>()->getGameID(gameId);
        directQuestion(0x610a41d1, m_pEventTarget, kCtlResetStats,
            new std::string(gameId, strnlen(gameId, sizeof gameId)));
        return true;
    }
    case kUiQuestion: {
        // The text pointer is used as given and is not in DeleterOf's table, so its sender keeps
        // it. The answer comes back here as kUiEndQuestionYes or kUiEndQuestionNo.
        DialogInit request;
        request.text = static_cast<const char16_t*>(data);
        request.eventHandler = this;
        request.acceptExitEvent = kUiEndQuestionYes;
        request.declineExitEvent = kUiEndQuestionNo;
        queueDialog(request, 0, Screen_Dialog::kId);
        return true;
    }
    case kUiEndQuestionYes:
    case kUiEndQuestionNo:
        // The answer's own id is forwarded to the controller unchanged.
        postController(id);
        return true;
    case kUiShowPromoStrip:
        Show(37);
        return true;
    case kUiPromoStripDone: {
        std::unique_ptr<PromoStripDone> done(static_cast<PromoStripDone*>(data));
        Hide(37);
        // A null record, an event of -1 or a missing receiver forwards nothing. The record's data
        // value is sent packed into a pointer.
        if (done && done->event != -1 && done->receiver != nullptr)
            done->receiver->enqueueEvent(
                unsigned(done->event), reinterpret_cast<void*>(intptr_t(done->data)));
        return true;
    }
    default:
        return false;
    }
}

void UIManager::splashDone()
{
    Hide(Screen_Splashscreen::kId);
    AdManager* ads = AdManager::Get();
    ads->m_bStaticBanner = true;
    GameController* controller = Controller();
    // A returning user goes to the age gate or screen 2, and the controller always hears
    // kCtlMenuEntered.
    if (!controller->m_bFirstTimeUser) {
        if (GameApplication::mApplication != nullptr)
            GameApplication::mApplication->m_bMenuStarted = true;
        // When the age gate is due the controller is told kCtlAgeDeclined, and screen 2 is not
        // shown.
        if (AgeGateDue())
            postController(kCtlAgeDeclined);
        else
            Show(2);
        postController(kCtlMenuEntered);
        return;
    }
    SaveGameMgr* saves = controller->saveGameMgr();
    // A first-time user with no save manager, or with nothing resumable for 31, starts a new
    // setup. Otherwise the autosave is resumed.
    if (saves == nullptr || !saves->isAGameResumable(31)) {
        postController(kCtlNewSetup, new uint8_t[2] {0, 0});
        NetGame& game = controller->game();
        // House rules, the house-rules flag, rush mode and game type are reset before screen 33
        // appears, so nothing from an earlier game carries over.
        game.resetAllHouseRules();
        controller->m_bHouseRulesGame = 0;
        game.getCardDeckManager().SetRushMode(false);
        game.setGameType(0);
        Show(33);
        return;
    }
    // The banner is set up only when ads are enabled; the resume request is posted either way.
    if (ads->m_bEnabled) {
        ads->EnableBannerTimer(true);
        ads->AddBannerToParentView();
        ads->ShowBanner();
        ads->ShowBannerBackgroundImage();
    }
    postController(kCtlResumeAutosave);
}

void UIManager::backToMenu(void* data)
{
    // A tutorial still showing has its pending event cleared, so it does not fire after leaving
    // the game.
    if (ScreenById(Screen_Tutorial::kId)->isEnteringOrActive())
        ScreenOf<Screen_Tutorial>()->clearPendingEvent();
    enqueueEvent(kUiStopEffect, nullptr);
    ScreenOf<Screen_EventLog>()->clearEvents();
    ScreenById(Screen_EventLog::kId)->Unload();
    if (m_viewControllers != nullptr) {
        m_viewControllers->_set_visible(0);
        m_viewControllers->unloadViews();
    }
    // Clearing the pause flag makes later options and help events return to screen 2 instead of
    // 10.
    m_flags &= ~kFlagPaused;
    // With the HUD pointer null, the play handlers' HUD cases do nothing until a HUD is set again.
    m_pHud = nullptr;
    // All screens are hidden before screen 1 and the menu choice are shown, so nothing from the
    // game stays on top.
    ScreenManager::GetInstance()->HideAllScreens();
    Show(1);
    showMenuOrAgeGate();
    postController(kCtlMenuEntered);
    // Any non-null data forces orientation 1 and narrows the permitted set to that mask.
    if (data != nullptr) {
        if (GameApplication::mApplication != nullptr)
            GameApplication::mApplication->forceOrientation(1, false);
        handleEventSetPermittedOrientations(1, false);
    }
}

// The first of: the age gate, the rate-the-app page, the main menu.
void UIManager::showMenuOrAgeGate()
{
    // The age gate comes first and stops the choice.
    if (AgeGateDue()) {
        Show(36);
        return;
    }
    // A due rate-the-app page is logged to telemetry and shown instead of the menu.
    if (Controller()->getRateAppShowCondition()) {
        TelemetryManager::GetInstance()->LogRateAppEvent();
        Show(38);
        return;
    }
    // The certificate flag is cleared only when screen 2 is actually reached.
    m_flags &= ~kFlagCertificateAsked;
    Show(2);
}

void UIManager::optionsCommitted()
{
    postController(kCtlOptionsCommitted);
    // While paused, committing options returns to screen 10 and posts no menu entry.
    if ((m_flags & kFlagPaused) != 0) {
        Show(10);
        return;
    }
    // While screen 32 is up, nothing is re-shown.
    if (IsUp(32))
        return;
    // Screen 1 is hidden and shown again before screen 2 appears.
    Hide(1);
    Show(1);
    Show(2);
    postController(kCtlMenuEntered);
}
