// The presenter's events of pausing, orientations, modal view controllers,
// the speed die's choices and the speed mode's level changes.
#include "flow/UIManager.h"

#include "flow/ControllerEvents.h"
#include "flow/GameController.h"
#include "flow/MainViewController.h"
#include "flow/PresenterScreens.h"
#include "flow/UIEvents.h"
#include "flow/events/Records.h"
#include "rules/GameType.h"
#include "screens/Screen_Dialog.h"
#include "screens/Screen_InGame.h"
#include "screens/Screen_Pause.h"
#include "screens/Screen_RushMode.h"
#include "screens/Screen_Tutorial.h"

#include <memory>

using namespace Qorv::VantryDavivov;
using namespace Qorv::VantryDavivov::Presenter;

namespace {

GameController* Controller()
{
    return GameController::GetInstance();
}

// The seat whose turn it is, which every level change concerns.
NetPlayer& CurrentSeat()
{
    // Every level change and question here concerns the current player's seat.
    NetGame& game = Controller()->game();
    return game.seat(game.getCurrentPlayerID());
}

void* Value(intptr_t value)
{
    return reinterpret_cast<void*>(value);
}

} // namespace

// Claims the pause, orientation, modal, speed-die and level ids and always reports 1.
bool UIManager::handlePauseEvent(unsigned id, void* data, int& result)
{
    result = 1;
    switch (id) {
    case kUiPause:
        pauseRequested(data);
        return true;
    case kUiResume:
        resumed();
        return true;
    case kUiPauseLeft:
        // Clearing the flag lets a pause request through again after resumed set it.
        m_flags &= ~kFlagPauseJustClosed;
        return true;
    case kUiOrientationChanged:
        if (ScreenById(Screen_Tutorial::kId)->isEnteringOrActive())
            ScreenOf<Screen_Tutorial>()->orientationChange();
        return true;
    case kUiPermittedOrientations:
    case kUiSeatOrientation: {
        // The mask travels as a value, and the same pointer value is forwarded to the controller.
        const auto mask = unsigned(reinterpret_cast<uintptr_t>(data));
        handleEventSetPermittedOrientations(mask, false);
        postController(kCtlDiceOrientation, data);
        return true;
    }
    case 10391:
        // The data is the view controller to present, shown with animation flag 1.
        m_pMainViewController->presentModalViewController(
            static_cast<MPP_UIViewController*>(data), 1);
        return true;
    case 10392:
        m_pMainViewController->dismissModalViewControllerAnimated(1);
        return true;
    case kUiSpeedBus:
    case kUiSpeedMascot:
    case kUiSpeedAnySquare:
        speedDieChoice(id, data);
        return true;
    case kUiSpeedSquareChosen:
        speedSquareChosen(data);
        return true;
    case kUiLevelSquare:
        levelSquareReached();
        return true;
    case kUiLevelDecide:
        decideLevelChange();
        return true;
    case kUiLevelQuestion:
        levelQuestion();
        return true;
    case kUiLevelUp:
    case kUiLevelDown:
    case kUiRemoteLevelUp:
    case kUiRemoteLevelDown:
        changeLevel(id);
        return true;
    default:
        return false;
    }
}

// Ignored while the pause screen is up, while the game is paused and in the
// frame after the pause screen was closed. A certificate page asked for
// during the game is shown instead of the pause menu.
void UIManager::pauseRequested(void* data)
{
    // See the comment above: repeated or early requests are ignored.
    if (IsUp(Screen_Pause::kId) || (m_flags & (kFlagPaused | kFlagPauseJustClosed)) != 0)
        return;
    // A network game, or screens 15, 22 or 35 being up, withholds save-and-exit. Otherwise the low
    // byte of data asks for it; for example 0x100 has a low byte of 0, so it is not offered.
    const bool busy = Controller()->game().isNetworkGame() || IsUp(15) || IsUp(22) || IsUp(35);
    const bool saveAndExit = !busy && (reinterpret_cast<uintptr_t>(data) & 0xFF) != 0;
    if (m_pHud != nullptr)
        m_pHud->MakeInvisible();
    Hide(24);
    // The pause flag is set before either screen appears, so a second request in the meantime is
    // ignored.
    m_flags |= kFlagPaused;
    // Screen 43 replaces the pause screen only when the certificate flag is set and 43 is not
    // already up.
    if (!IsUp(43) && (m_flags & kFlagCertificateAsked) != 0) {
        Show(43);
    } else {
        ScreenOf<Screen_Pause>()->showSaveAndExit(saveAndExit);
        Show(Screen_Pause::kId);
    }
    postController(kCtlPaused);
}

void UIManager::resumed()
{
    // A resume with no pause in effect is ignored.
    if ((m_flags & kFlagPaused) == 0)
        return;
    // The pause flag is cleared and the just-closed flag is set, so pause requests stay blocked
    // until kUiPauseLeft.
    m_flags &= ~(kFlagPaused | kFlagPauseJustClosed);
    m_flags |= kFlagPauseJustClosed;
    Hide(Screen_Pause::kId);
    postController(kCtlResume);
    // The rush-mode screen's back key is rearmed only for game types that throw the speed die; the
    // in-game screen's always is.
    if (throwsSpeedDie(Controller()->game().getGameType()))
        ScreenById(Screen_RushMode::kId)->rearmBackKey();
    ScreenById(Screen_InGame::kId)->rearmBackKey();
}

void UIManager::speedDieChoice(unsigned id, void* data)
{
    // The choice record is freed on return. A null record still sets the die function and shows
    // the screen.
    std::unique_ptr<SpeedDieChoice> choice(static_cast<SpeedDieChoice*>(data));
    auto* screen = ScreenOf<Screen_RushMode>();
    // The function index is the id's offset from kUiSpeedBus, so kUiSpeedBus gives 0.
    screen->SetThirdDieFunction(int(id - kUiSpeedBus));
    if (choice)
        screen->SetDisplayProperties(choice->squares, choice->human, choice->choice);
    Show(Screen_RushMode::kId);
}

void UIManager::speedSquareChosen(void* data)
{
    // The position is only read, not freed; null data does nothing.
    const auto* position = static_cast<const int32_t*>(data);
    if (position == nullptr)
        return;
    GameController* controller = Controller();
    controller->setRushModePlayerPosition(short(*position));
    // The dice are readied and primed only the first time the choice flag becomes 1.
    if (controller->m_bSpeedDieChoice != 1) {
        controller->m_bSpeedDieChoice = 1;
        DiceManager& dice = controller->board().getDiceManager();
        dice.setDiceReady();
        dice.prepareToRoll();
    }
    // In a network game the chosen square is also sent on.
    if (controller->game().isNetworkGame())
        controller->game().rushModeSelectProperty(short(*position));
}

// The token passed the level square: a local human is asked, a computer
// decides, a remote seat's device decides for it.
void UIManager::levelSquareReached()
{
    GameController* controller = Controller();
    NetPlayer& seat = CurrentSeat();
    // A human who has not yet seen tutorial 32 gets it first. When showTutorial returns true, this
    // pass ends without saving or deciding.
    if (seat.isHuman() && !controller->getTutorialDisplayed(32)
        && controller->showTutorial(
            32, m_pHud != nullptr ? m_pHud->dockControl() : nullptr, -1, -1, 0, 0))
        return;
    // The game is autosaved before the question or the decision.
    controller->performAutoSave();
    // A remote human gets neither path here; that seat's own device answers, arriving as
    // kUiRemoteLevelUp or kUiRemoteLevelDown.
    if (seat.isHuman() && !seat.isRemote())
        enqueueEvent(kUiLevelQuestion, nullptr);
    else if (!seat.isHuman())
        decideLevelChange();
}

void UIManager::decideLevelChange()
{
    // The choice is queued as an event rather than applied here.
    enqueueEvent(
        CurrentSeat().ShouldPerformPlayerLevelUpgrade() ? kUiLevelUp : kUiLevelDown, nullptr);
}

void UIManager::levelQuestion()
{
    NetPlayer& seat = CurrentSeat();
    // Free upgrade cards take precedence over the maximum-level text, which takes precedence over
    // the default text.
    const uint32_t textId = seat.hasFreeUpgradeCards() ? 0xa0d51d37
        : seat.isAtMaxUpgradeLevel()                   ? 0xf233095b
                                                       : 0xd7155b6e;
    seat.showingUpgradePopup();
    DialogInit request;
    request.type = DialogInit::kQuestion;
    request.text = LocalisedText(textId);
    request.eventHandler = this;
    // Accepting and declining come back here as kUiLevelUp and kUiLevelDown.
    request.acceptExitEvent = kUiLevelUp;
    request.declineExitEvent = kUiLevelDown;
    showDirectDialog(request);
}

// Upgrades (10416, 10418 for a remote seat) and downgrades (10417, 10419).
// The controller hears 1 exactly when the seat's level changed.
void UIManager::changeLevel(unsigned id)
{
    GameController* controller = Controller();
    NetPlayer& seat = CurrentSeat();
    const short current = controller->game().getCurrentPlayerID();
    controller->m_bLevelChangePending = 0;
    controller->performAutoSave();
    if (!seat.isHuman())
        controller->m_bComputerLevelChange = 1;
    // The level is read before the token changes, so changed compares against the old level.
    const int level = seat.getPlayerLevel();
    const bool animate = controller->areAnimationsEnabled();
    const bool up = id == kUiLevelUp || id == kUiRemoteLevelUp;
    if (up)
        controller->board().upgradeToken(animate, current, id == kUiRemoteLevelUp);
    else
        controller->board().downgradeToken(
            animate, current, id == kUiRemoteLevelDown, false, false);
    // Up changes the level only from level 0, and down only from a nonzero level. Level 0 going up
    // gives 1; level 2 going up gives 0.
    const bool changed = up ? level == 0 : level != 0;
    postController(up ? kCtlTokenUpgraded : kCtlTokenDowngraded, Value(changed ? 1 : 0));
    if (changed)
        controller->OnPlayerLevelChangeEvent();
}
