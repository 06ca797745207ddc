// Every controller event with an action, sent in a state where it acts, with
// what it changes; then the numbers consumed without effect and an unknown one.
#include "FlowFixture.h"

#include "board/DiceManager.h"
#include "flow/ControllerEvents.h"
#include "flow/UIEvents.h"
#include "flow/Utils.h"
#include "flow/events/MenuRecords.h"
#include "flow/events/Records.h"
#include "rules/GameDimensions.h"
#include "rules/QuickGamesMgr.h"
#include "rules/VantryPreferences.h"
#include "screens/Screen_Dialog.h"
#include "screens/Screen_Mainmenu.h"
#include "sdk/FarcastAPI.h"

#include <functional>
#include <string>

using namespace Qorv::VantryDavivov;

// Declared ahead because EventRow's std::function members name EventTable& before the class is
// defined.
class EventTable;

// One case of the table. name becomes the test name suffix, and id is passed to
// controller->handleEvent. prepare sets up state and returns the data pointer for that call, and
// check asserts on the result.
struct EventRow {
    const char* name;
    unsigned id;
    std::function<void*(EventTable&)> prepare;
    std::function<void(EventTable&)> check;
};

// Joins the FlowTest fixture with gtest's parameterization over EventRow. The using declarations
// make the fixture members public so the row lambdas, which are not members, can call them.
class EventTable : public FlowTest, public ::testing::WithParamInterface<EventRow> {
public:
    using FlowTest::calls;
    using FlowTest::controller;
    using FlowTest::startGame;
    using FlowTest::ui;
    using FlowTest::uiCount;
    using FlowTest::uiData;

    NetGame& game() { return controller->game(); }
    // Looks up a dialog screen by id and returns the DialogInit it currently shows. Most rows use
    // screen 19, and the quit rows pass 20.
    const DialogInit* dialog(short screen = 19)
    {
        return static_cast<Screen_Dialog*>(ScreenManager::GetInstance()->GetScreenById(screen))
            ->current();
    }
    // Counts events with this id waiting in the controller's own queue. It checks handlers that
    // re-post to the controller instead of the UI, for example NewSetupPlain expecting one
    // kCtlNewSetup.
    int controllerQueued(unsigned id)
    {
        int n = 0;
        for (size_t i = 0; i < controller->queuedEventCount(); ++i)
            n += controller->queuedEvent(i).id == id;
        return n;
    }
    // A human seat 0 of two in state `state`.
    void humanTurn(int state)
    {
        // Builds a two-seat game, then writes the state straight into m_eState. The previous state
        // is set to kStateTurn so handlers that look back see a turn.
        startGame(2, 0, 0);
        controller->m_eState = state;
        controller->m_ePreviousState = kStateTurn;
    }
};

namespace {

// Prepare step for rows that need no setup and no data; the controller stays as the fixture built
// it.
void* None(EventTable&)
{
    return nullptr;
}

// Packs a small integer into the void* data argument, so those rows pass an index or flag with no
// allocation.
void* Value(intptr_t v)
{
    return reinterpret_cast<void*>(v);
}

// Prepare step putting the human seat in the given state, with null data.
auto InState(int state)
{
    return [state](EventTable& t) -> void* {
        t.humanTurn(state);
        return nullptr;
    };
}

auto ExpectState(int state)
{
    // Check comparing the controller's current state after handleEvent.
    return [state](EventTable& t) { EXPECT_EQ(t.controller->getState(), state); };
}

auto ExpectUI(unsigned id, int count = 1)
{
    // Counts UI events posted after drainUI, so setup posts are excluded; exactly one unless a
    // count is given.
    return [id, count](EventTable& t) { EXPECT_EQ(t.uiCount(id), count); };
}

auto ExpectDialog(int acceptExit, short screen = 19)
{
    // The dialog must exist and its accept exit must equal acceptExit. RaiseMoneyNothingToSell
    // expects -1 here.
    return [acceptExit, screen](EventTable& t) {
        ASSERT_NE(t.dialog(screen), nullptr);
        EXPECT_EQ(t.dialog(screen)->acceptExitEvent, acceptExit);
    };
}

auto ExpectTutorial()
{
    // Rows built with Tutorials expect exactly one kUiTutorial post.
    return [](EventTable& t) { EXPECT_EQ(t.uiCount(kUiTutorial), 1); };
}

auto Tutorials(int state)
{
    // Same as InState but with m_bGameRunning cleared on the game.
    return [state](EventTable& t) -> void* {
        t.humanTurn(state);
        t.game().m_bGameRunning = false;
        return nullptr;
    };
}

GameSetupData* SharedSetup(bool joined)
{
    // Resets the shared static setup and fills two seats. Seat 0 is human with token Hat and seat
    // 1 is not human with Car, in environment Kitchen. A pointer to the static is returned, so the
    // data outlives prepare and is not heap memory. StartNewGame and JoinNetworkGame differ only
    // in joined: false expects kStateNewGame and true expects kStateLoadedGame.
    GameSetupData& s = UIManager::m_GameSetupData;
    s = GameSetupData();
    for (int k = 0; k < 2; ++k) {
        s.slots[k].inGame = 1;
        s.slots[k].human = k == 0;
        s.slots[k].tokenName = k == 0 ? "Hat" : "Car";
    }
    s.environmentName = "Kitchen";
    s.joinedAsClient = joined;
    return &s;
}

const std::vector<EventRow>& Rows()
{
    // A function-local static, so ValuesIn and the name generator read one vector built on first
    // call. Row order is the order of the instantiated tests.
    static const std::vector<EventRow> rows = {
        {"StartUp", kCtlStartUp, None,
            [](EventTable& t) { EXPECT_EQ(t.controller->m_bDrawViewTree, 0); }},
        {"ExitToMenu", kCtlExitToMenu, InState(kStateTurn),
            [](EventTable& t) {
                // From a turn, the controller returns to kStateMainMenuFirstGame and posts one
                // kUiBackToMenu.
                EXPECT_EQ(t.controller->getState(), kStateMainMenuFirstGame);
                EXPECT_EQ(t.uiCount(kUiBackToMenu), 1);
            }},
        {"FirstGameQuestion", kCtlFirstGameQuestion, None,
            [](EventTable& t) {
                // The dialog's two exits are kCtlFirstGameAccepted and kCtlFirstGameDeclined, and
                // both ids have rows of their own further down.
                ExpectDialog(kCtlFirstGameAccepted)(t);
                EXPECT_EQ(t.dialog()->declineExitEvent, int(kCtlFirstGameDeclined));
            }},
        {"SpeedDieShown", kCtlSpeedDieShown, InState(kStateSpeedDieWait), ExpectState(kStateTurn)},
        {"SpeedDieTutorialClosed", kCtlSpeedDieTutorialClosed, InState(kStateSpeedDieWait),
            ExpectState(kStateTokenMove)},
        {"TradeScreenTutorial", kCtlTradeScreenTutorial, Tutorials(kStateTrade), ExpectTutorial()},
        {"PassStartTutorialClosed", kCtlPassStartTutorialClosed, InState(kStateAfterMove),
            ExpectUI(kUiPurchase)},
        {"ShowDrawnCard", kCtlShowDrawnCard, InState(kStateCard), ExpectUI(kUiShowCard)},
        {"SpeedTripleTutorialClosed", kCtlSpeedTripleTutorialClosed, InState(kStateSpeedDieWait),
            ExpectUI(kUiSpeedAnySquare)},
        {"TradeTutorialChain", kCtlTradeTutorialChain, Tutorials(kStateTrade), ExpectTutorial()},
        {"AdoptNetworkSetup", kCtlAdoptNetworkSetup,
            [](EventTable& t) -> void* {
                // The state is set without startGame, and the shared setup is passed as data; the
                // expected result is kStateNewGame.
                t.controller->m_eState = kStateMenuOverlay;
                return SharedSetup(false);
            },
            ExpectState(kStateNewGame)},
        {"SkipTokenWalk", kCtlSkipTokenWalk, InState(kStateTokenMove),
            [](EventTable& t) { EXPECT_EQ(t.calls("BoardManager::queueTokenStop()"), 1); }},
        {"InsightOn", kCtlInsightOn, InState(kStateBuild),
            [](EventTable& t) {
                // Insights is one bit of the flags mask, tested with a bitwise and.
                EXPECT_NE(t.controller->flags() & GameController::kFlagInsights, 0u);
            }},
        {"InsightOff", kCtlInsightOff,
            [](EventTable& t) -> void* {
                t.humanTurn(kStateBuild);
                // The bit is set first so the event clearing it can be seen.
                t.controller->m_uFlags |= GameController::kFlagInsights;
                return nullptr;
            },
            [](EventTable& t) {
                EXPECT_EQ(t.controller->flags() & GameController::kFlagInsights, 0u);
            }},
        {"HouseRulesRequest", kCtlHouseRulesRequest, InState(kStateMainMenu),
            ExpectUI(kUiHouseRules)},
        {"OptionsCommitted", kCtlOptionsCommitted, None,
            [](EventTable& t) {
                // Calls are counted from the Clear in the test body: one dice texture update, plus
                // a stored "option.dice" preference.
                EXPECT_EQ(t.calls("BoardManager::updateDiceTexture()"), 1);
                EXPECT_TRUE(VantryPreferences::exists("option.dice"));
            }},
        {"ConsentQuestion", kCtlConsentQuestion, None, ExpectDialog(kCtlTrackingRefused)},
        {"TrackingRefused", kCtlTrackingRefused, None,
            [](EventTable& t) {
                // Refusal sets telemetry to 0, disables the tracking component and posts one
                // kUiRefreshHelp.
                EXPECT_EQ(GameController::s_options.telemetry, 0);
                EXPECT_FALSE(Qorv::Korrin::Tracking::getComponent()->isEnabled());
                EXPECT_EQ(t.uiCount(kUiRefreshHelp), 1);
            }},
        {"TrackingAllowed", kCtlTrackingAllowed, None,
            [](EventTable&) { EXPECT_EQ(GameController::s_options.telemetry, 1); }},
        {"OpenLicencePage", kCtlOpenLicencePage, None,
            [](EventTable& t) { EXPECT_EQ(t.calls("BrowserLauncher::Open("), 1); }},
        {"OpenHelpPage", kCtlOpenHelpPage, None,
            [](EventTable& t) { EXPECT_EQ(t.calls("BrowserLauncher::Open("), 1); }},
        {"MusicOn", kCtlMusicOn, None,
            [](EventTable& t) { EXPECT_EQ(t.controller->m_bMusicStarted, 1); }},
        {"MusicOff", kCtlMusicOff,
            [](EventTable& t) -> void* {
                // Music is marked started first so MusicOff has something to stop.
                t.controller->m_bMusicStarted = 1;
                return nullptr;
            },
            [](EventTable& t) { EXPECT_EQ(t.controller->m_bMusicStarted, 0); }},
        {"ResetStats", kCtlResetStats,
            [](EventTable& t) -> void* {
                t.humanTurn(kStateMainMenu);
                // The first stat is set to 5 so the reset to 0 can be seen.
                t.game().getStatData().v[0] = 5;
                // The data is a heap string; the check expects a preference key made of "stats."
                // and this name.
                return new std::string("Devavor");
            },
            [](EventTable& t) {
                EXPECT_EQ(t.game().getStatData().v[0], 0);
                EXPECT_TRUE(VantryPreferences::exists("stats.Devavor"));
                EXPECT_EQ(t.uiCount(kUiStatsData), 1);
            }},
        {"NewSetupPlain", kCtlNewSetupPlain, None,
            [](EventTable& t) { EXPECT_EQ(t.controllerQueued(kCtlNewSetup), 1); }},
        {"ListQuickGames", kCtlListQuickGames, None, ExpectUI(kUiShowQuickGames)},
        {"SetUpQuickGame", kCtlSetUpQuickGame,
            [](EventTable& t) -> void* {
                // Static so the pointer returned from prepare stays valid during handleEvent. The
                // two seat labels are set as raw values.
                static QuickGamesMgr::QuickGameData quick;
                quick.m_GameTypeName = GameController::kDavivovBoard;
                quick.m_Environment = "Kitchen";
                quick.m_iSeatLabel[0] = int32_t(0x1aff0ae6);
                quick.m_iSeatLabel[1] = int32_t(0x43bd9c91);
                quick.m_SeatToken[0] = "Hat";
                quick.m_SeatToken[1] = "Car";
                (void)t;
                return &quick;
            },
            [](EventTable& t) {
                // uiData gives the data posted with kUiSetupConfirmed. Expects two seats, seat 1
                // at aiLevel 2, and a starting seat of 0 or 1.
                auto* setup = static_cast<GameSetupData*>(t.uiData(kUiSetupConfirmed));
                ASSERT_NE(setup, nullptr);
                EXPECT_EQ(setup->seatCount(), 2);
                EXPECT_EQ(setup->slots[1].aiLevel, 2);
                EXPECT_LT(setup->startingSeat, 2);
            }},
        {"AskDeleteQuickGame", kCtlAskDeleteQuickGame, [](EventTable&) { return Value(2); },
            [](EventTable& t) {
                ExpectDialog(kCtlDeleteQuickGame)(t);
                // The index 2 passed as data returns as acceptExitData, so kCtlDeleteQuickGame
                // gets it when the dialog is accepted.
                EXPECT_EQ(t.dialog()->acceptExitData, Value(2));
            }},
        {"DeleteQuickGame", kCtlDeleteQuickGame, [](EventTable&) { return Value(1); },
            ExpectUI(kUiRefreshQuickGames)},
        {"PlayNow", kCtlPlayNow, None, ExpectUI(kUiSetupConfirmed)},
        {"SaveListFilter", kCtlSaveListFilter, [](EventTable&) { return Value(8); },
            [](EventTable& t) {
                // Filter 8 is stored and the saved-game list is shown again.
                EXPECT_EQ(t.controller->m_iSaveListFilter, 8);
                EXPECT_EQ(t.uiCount(kUiShowSavedGames), 1);
            }},
        {"ListSavedGames", kCtlListSavedGames, None, ExpectUI(kUiShowSavedGames)},
        {"LoadScreenExit", kCtlLoadScreenExit, None,
            [](EventTable& t) { EXPECT_EQ(t.controllerQueued(kCtlResumeLoadedGame), 1); }},
        {"ResumeLoadedGame", kCtlResumeLoadedGame, None,
            [](EventTable& t) {
                // ResumeLoadedGame sets m_bAuctionPending and defers kStateLoadedGame rather than
                // switching to it now.
                EXPECT_EQ(t.controller->m_bAuctionPending, 1);
                EXPECT_EQ(t.controller->getDeferredState(), kStateLoadedGame);
            }},
        {"LoadScreenClosed", kCtlLoadScreenClosed, None, ExpectUI(kUiSavedGamesBack)},
        {"LoadSavedGameMissing", kCtlLoadSavedGame,
            [](EventTable&) -> void* {
                // A heap LoadRequest of {2, 1}. The expected dialog accept exit 10387 is also
                // expected by ResumeMissingAutosave.
                return new LoadRequest {2, 1};
            },
            ExpectDialog(10387)},
        {"AskDeleteSavedGame", kCtlAskDeleteSavedGame, [](EventTable&) { return Value(1); },
            ExpectDialog(kCtlDeleteSavedGame)},
        {"DeleteSavedGame", kCtlDeleteSavedGame, [](EventTable&) { return Value(1); },
            ExpectUI(kUiRefreshSavedGames)},
        {"ResumeMissingAutosave", kCtlResumeAutosave, None, ExpectDialog(10387)},
        {"SavePresence", kCtlSavePresenceFirst + 1, None, ExpectUI(kUiAutosaveNormal + 1)},
        {"HumanCountQuestion", kCtlHumanCountQuestion,
            [](EventTable&) -> void* { return SharedSetup(false); },
            [](EventTable& t) {
                // The accept exit is the UI id kUiTabletopSeating and the decline exit is
                // kUiSetupConfirmed. The dialog's handler is the UI, so its answers go to the UI
                // and not the controller.
                ExpectDialog(kUiTabletopSeating)(t);
                EXPECT_EQ(t.dialog()->declineExitEvent, int(kUiSetupConfirmed));
                EXPECT_EQ(t.dialog()->eventHandler, static_cast<EventHandler*>(t.ui));
            }},
        {"SetupTutorialChain", kCtlSetupTutorialChain, Tutorials(kStateMainMenu), ExpectTutorial()},
        {"StartNewGame", kCtlStartNewGame,
            [](EventTable& t) -> void* {
                // The state is set directly, and an unjoined setup leads to kStateNewGame.
                t.controller->m_eState = kStateMainMenu;
                return SharedSetup(false);
            },
            ExpectState(kStateNewGame)},
        {"JoinNetworkGame", kCtlStartNewGame,
            [](EventTable& t) -> void* {
                // Only joined differs from StartNewGame, and it leads to kStateLoadedGame.
                t.controller->m_eState = kStateMainMenu;
                return SharedSetup(true);
            },
            ExpectState(kStateLoadedGame)},
        {"QuitWithSave", kCtlQuitWithSave, InState(kStateTurn), ExpectDialog(kCtlSaveAndLeave, 20)},
        {"Quit", kCtlQuit, InState(kStateTurn), ExpectDialog(kCtlEndGame, 20)},
        {"SaveAndLeave", kCtlSaveAndLeave, InState(kStateTurn),
            ExpectState(kStateMainMenuFirstGame)},
        {"SaveAndLeaveConfirmed", kCtlSaveAndLeaveConfirmed, InState(kStateTurn),
            ExpectState(kStateMainMenuFirstGame)},
        {"EndGame", kCtlEndGame, InState(kStateTurn),
            [](EventTable& t) {
                // Ending the game returns to the first-game menu state and stops the game running.
                EXPECT_EQ(t.controller->getState(), kStateMainMenuFirstGame);
                EXPECT_FALSE(t.game().isGameRunning());
            }},
        {"QuitCancelled", kCtlQuitCancelled, None, ExpectUI(kUiQuitCancelled)},
        {"AutosaveResumed", kCtlAutosaveResumed, None,
            [](EventTable& t) { EXPECT_EQ(t.controller->getDeferredState(), kStateLoadedGame); }},
        {"StartingPlayerConfirmed", kCtlStartingPlayerConfirmed, InState(kStateNewGame),
            ExpectState(kStateTurnStart)},
        {"FirstGameDeclined", kCtlFirstGameDeclined, Tutorials(kStateTurn),
            [](EventTable& t) {
                // Declining sets the tutorial mode to kTutorialsSpeed and posts one tutorial.
                EXPECT_EQ(GameController::s_options.tutorialMode, OptionsData::kTutorialsSpeed);
                EXPECT_EQ(t.uiCount(kUiTutorial), 1);
            }},
        {"FirstGameAccepted", kCtlFirstGameAccepted, InState(kStateNewGame),
            ExpectDialog(kCtlStartingPlayerConfirmed)},
        {"NewSetup", kCtlNewSetup,
            [](EventTable&) -> void* {
                // Two zero bytes on the heap as data. NewSetup and NewSetupDefaults share this
                // data and differ only in the UI event they post.
                return new uint8_t[2] {0, 0};
            },
            ExpectUI(kUiSetupRecord)},
        {"NewSetupDefaults", kCtlNewSetupDefaults,
            [](EventTable&) -> void* {
                return new uint8_t[2] {0, 0};
            },
            ExpectUI(kUiStartStoredSetup)},
        {"StatsRequest", kCtlStatsRequest, None, ExpectUI(kUiStatsData)},
        {"AuctionOpen", kCtlAuctionOpen,
            [](EventTable& t) -> void* {
                // Auction data is set up first so opening the auction has something to show.
                t.humanTurn(kStateAuction);
                t.game().initAuctionData(1, false);
                return nullptr;
            },
            ExpectUI(kUiAuctionStart)},
        {"AuctionTutorialChain", kCtlAuctionTutorialChain, Tutorials(kStateAuction),
            ExpectTutorial()},
        {"AuctionAfterTutorial", kCtlAuctionAfterTutorial,
            [](EventTable& t) -> void* {
                t.humanTurn(kStateNone);
                // Seat 0 stands on square 1 in kStateNone, and the event moves the controller into
                // kStateAuction.
                t.game().getPlayer(0)->setSquare(1);
                return nullptr;
            },
            ExpectState(kStateAuction)},
        {"TradeClose", kCtlTradeClose, InState(kStateTrade), ExpectUI(kUiTradeClosed)},
        {"HudEntered", kCtlHudEntered, InState(kStateTurn),
            [](EventTable& t) {
                EXPECT_EQ(t.uiCount(kUiSetPlayers), 1);
                // kUiPlayerMoney is expected twice in this two-seat game; each other post once.
                EXPECT_EQ(t.uiCount(kUiPlayerMoney), 2);
                EXPECT_EQ(t.uiCount(kUiDockIcons), 1);
                EXPECT_EQ(t.uiCount(kUiCurrentPlayer), 1);
                EXPECT_EQ(t.controller->m_bTurnsStarted, 1);
                EXPECT_EQ(t.controller->m_iPendingDockUpdates, 1);
            }},
        {"DockAck", kCtlDockAck,
            [](EventTable& t) -> void* {
                // Starts at zero; the check expects the ack to leave the count at zero.
                t.controller->m_iPendingDockUpdates = 0;
                return nullptr;
            },
            [](EventTable& t) { EXPECT_EQ(t.controller->m_iPendingDockUpdates, 0); }},
        {"UseJailCard", kCtlUseJailCard, InState(kStateTurn), ExpectDialog(kCtlJailCardApproved)},
        {"PayBail", kCtlPayBail, InState(kStateTurn),
            [](EventTable& t) { EXPECT_EQ(t.controllerQueued(kCtlBailApproved), 1); }},
        {"Roll", kCtlRoll, InState(kStateTurn),
            [](EventTable& t) { EXPECT_NE(t.controller->getState(), kStateTurn); }},
        {"RollInTrade", kCtlRoll, InState(kStateTrade), ExpectState(kStateTrade)},
        {"BonusRoll", kCtlBonusRoll, InState(kStateTurn), ExpectState(kStateBonusRoll)},
        {"RaiseMoneyNothingToSell", kCtlRaiseMoney,
            [](EventTable& t) -> void* {
                t.humanTurn(kStateTurn);
                // Negative cash with nothing to sell; the expected dialog's accept exit is -1.
                t.game().getPlayer(0)->setCash(-50);
                return nullptr;
            },
            ExpectDialog(-1)},
        {"Trade", kCtlTrade, InState(kStateTurn), ExpectState(kStateTrade)},
        {"BackFromBonusRoll", kCtlBack,
            [](EventTable& t) -> void* {
                t.humanTurn(kStateTurn);
                // Enters kStateBonusRoll through setState after the turn is set up, so kCtlBack
                // should return to kStateTurn.
                t.controller->setState(kStateBonusRoll);
                return nullptr;
            },
            ExpectState(kStateTurn)},
        {"GiveUpDebt", kCtlGiveUpDebt, InState(kStateTurn), ExpectDialog(kCtlPayToLeaveJail)},
        {"Resign", kCtlResign, InState(kStateTurn), ExpectDialog(kCtlBankruptConfirmed)},
        {"BankruptConfirmed", kCtlBankruptConfirmed, InState(kStateTurn),
            [](EventTable& t) { EXPECT_TRUE(t.game().getPlayer(0)->isBankrupt()); }},
        {"Build", kCtlBuild, InState(kStateTurn), ExpectState(kStateBuild)},
        {"EndTurn", kCtlEndTurn, InState(kStateTurn), ExpectState(kStateEndTurn)},
        {"EndTurnFromDockWhileBuilding", kCtlEndTurn,
            [](EventTable& t) -> void* {
                t.humanTurn(kStateBuild);
                // The same event as EndTurn, but data 1 in kStateBuild leaves the state at
                // kStateBuild instead of moving to kStateEndTurn.
                return Value(1);
            },
            ExpectState(kStateBuild)},
        {"AgeDeclined", kCtlAgeDeclined, None, ExpectUI(kUiShowAgeGate)},
        {"AgeGateReopen", kCtlAgeGateReopen, None,
            [](EventTable& t) {
                EXPECT_EQ(t.uiCount(kUiHideAgeGate), 1);
                EXPECT_EQ(t.uiCount(kUiDeclineAge), 1);
            }},
        {"AgeEntered", kCtlAgeEntered, [](EventTable&) -> void* { return new int32_t(30); },
            [](EventTable& t) {
                // The heap age 30 is stored and one kUiAgeAccepted is posted.
                EXPECT_EQ(t.controller->m_iAge, 30);
                EXPECT_EQ(t.uiCount(kUiAgeAccepted), 1);
            }},
        {"WinnerOrbitEnded", kCtlWinnerOrbitEnded, None,
            [](EventTable& t) {
                EXPECT_EQ(t.uiCount(kUiHideAnimatedText), 1);
                EXPECT_EQ(t.uiCount(kUiShowEndGame), 1);
            }},
        {"FetchPromoButtonsOffline", kCtlFetchPromoButtons, None,
            [](EventTable&) {
                // Screen 2 is cast to the main menu and its promo buttons must report settled.
                EXPECT_TRUE(
                    static_cast<Screen_Mainmenu*>(ScreenManager::GetInstance()->GetScreenById(2))
                        ->m_bPromoButtonsSettled);
            }},
        {"Paused", kCtlPaused, InState(kStateTurn),
            [](EventTable& t) {
                EXPECT_NE(t.controller->flags() & GameController::kFlagPaused, 0u);
            }},
        {"PauseRequest", kCtlPauseRequest, InState(kStateTurn),
            [](EventTable& t) {
                EXPECT_EQ(t.controller->m_bPauseRequested, 1);
                // A pause request sets m_bPauseRequested and posts kUiPause with data 1.
                EXPECT_EQ(t.uiData(kUiPause), Value(1));
            }},
        {"Resume", kCtlResume,
            [](EventTable& t) -> void* {
                t.humanTurn(kStateTurn);
                t.controller->m_uFlags |= GameController::kFlagPaused;
                return nullptr;
            },
            [](EventTable& t) {
                EXPECT_EQ(t.controller->flags() & GameController::kFlagPaused, 0u);
            }},
        {"BailApproved", kCtlBailApproved,
            [](EventTable& t) -> void* {
                t.humanTurn(kStateTurn);
                t.game().getPlayer(0)->gotoJail();
                // Jailed with the turn still open, so approving bail can take the seat out of
                // jail.
                t.game().getPlayer(0)->setTurnOver(false);
                return nullptr;
            },
            [](EventTable& t) { EXPECT_FALSE(t.game().getPlayer(0)->isInJail()); }},
        {"PayToLeaveJail", kCtlPayToLeaveJail, InState(kStateTurn), ExpectState(kStateEndTurn)},
        {"RentPlain", kCtlRentPlain,
            [](EventTable& t) -> void* {
                t.humanTurn(kStateTurn);
                t.game().setPlayerAsPropertyOwner(1, 1);
                // Seat 1 owns square 1 and seat 0 lands on it. After rent, seat 0 must hold less
                // cash than seat 1.
                t.game().getPlayer(0)->setSquare(1);
                return nullptr;
            },
            [](EventTable& t) {
                EXPECT_LT(t.game().getPlayer(0)->getCash(), t.game().getPlayer(1)->getCash());
            }},
        {"CardClosed", kCtlCardClosed, InState(kStateCard),
            [](EventTable& t) {
                EXPECT_EQ(t.uiCount(kUiStopEffect), 1);
                EXPECT_NE(t.controller->getState(), kStateCard);
            }},
        {"DiceOrientation", kCtlDiceOrientation, [](EventTable&) { return Value(8); },
            [](EventTable& t) {
                // The dice area turned as a directly turned one is.
                DiceManager turned;
                // A DiceManager turned directly to orientation 8 is the reference. The last check
                // makes sure 8 really moves the touch offset, so the equality above proves
                // something.
                turned.setDiceOrientation(8);
                const DiceManager& dice = t.controller->board().getDiceManager();
                EXPECT_EQ(dice.getTouchOffset(), turned.getTouchOffset());
                EXPECT_EQ(dice.getReadyPosition(0), turned.getReadyPosition(0));
                EXPECT_NE(dice.getTouchOffset(), DiceManager().getTouchOffset());
            }},
        {"AuctionNextOrTurn", kCtlAuctionNextOrTurn,
            [](EventTable& t) -> void* {
                t.humanTurn(kStateBankrupt);
                // From kStateBankrupt with data 1, the turn start follows and kUiSeatBankrupt
                // carries the same data.
                return Value(1);
            },
            [](EventTable& t) {
                EXPECT_EQ(t.controller->getState(), kStateTurnStart);
                EXPECT_EQ(t.uiData(kUiSeatBankrupt), Value(1));
            }},
        {"JailTutorialClosed", kCtlJailTutorialClosed,
            [](EventTable& t) -> void* {
                t.humanTurn(kStateNone);
                // The saved kStateTurn becomes the previous state, the saved state is cleared to
                // kStateNone, and the current state becomes kStateEndTurn.
                t.controller->m_eSavedState = kStateTurn;
                return nullptr;
            },
            [](EventTable& t) {
                EXPECT_EQ(t.controller->getState(), kStateEndTurn);
                EXPECT_EQ(t.controller->getPreviousState(), kStateTurn);
                EXPECT_EQ(t.controller->m_eSavedState, kStateNone);
            }},
        {"ManageCameraSettled", kCtlManageCameraSettled, InState(kStateTurn),
            ExpectUI(kUiBuildControlsOff)},
        {"LeaveBuild", kCtlLeaveBuild, InState(kStateBuild), ExpectState(kStateTurn)},
        {"ManageBack", kCtlManageBack, None, ExpectUI(kUiManageBack)},
        {"BuildBusy", kCtlBuildBusy, None, ExpectUI(kUiImprovementsOff)},
        {"BuildQuestionDone", kCtlBuildQuestionDone,
            [](EventTable& t) -> void* {
                // The build screen flag is set first so clearing it can be seen.
                t.controller->m_uFlags |= GameController::kFlagBuildScreen;
                return nullptr;
            },
            [](EventTable& t) {
                EXPECT_EQ(t.controller->flags() & GameController::kFlagBuildScreen, 0u);
            }},
        {"BuildTutorialChain", kCtlBuildTutorialChain, Tutorials(kStateBuild), ExpectTutorial()},
        {"BuyPressed", kCtlBuyPressed,
            [](EventTable& t) -> void* {
                t.humanTurn(kStateAfterMove);
                t.game().getPlayer(0)->setSquare(1);
                return nullptr;
            },
            [](EventTable& t) {
                // Pressing buy acts later, not now: it queues kCtlHidePrompt then kCtlBuy on the
                // controller, in that order.
                ASSERT_EQ(t.controller->queuedEventCount(), 2u);
                EXPECT_EQ(t.controller->queuedEvent(0).id, unsigned(kCtlHidePrompt));
                EXPECT_EQ(t.controller->queuedEvent(1).id, unsigned(kCtlBuy));
            }},
        {"PassPressed", kCtlPassPressed, InState(kStateAfterMove),
            [](EventTable& t) {
                ASSERT_EQ(t.controller->queuedEventCount(), 2u);
                EXPECT_EQ(t.controller->queuedEvent(0).id, unsigned(kCtlHidePrompt));
                EXPECT_EQ(t.controller->queuedEvent(1).id, unsigned(kCtlPass));
            }},
        {"BuildFromPrompt", kCtlBuildFromPrompt, InState(kStateAfterMove),
            [](EventTable& t) {
                // Building from the prompt marks a manage step pending and enters kStateBuild.
                EXPECT_EQ(t.controller->m_bManagePending, 1);
                EXPECT_EQ(t.controller->getState(), kStateBuild);
            }},
        {"TradeFromPrompt", kCtlTradeFromPrompt, InState(kStateAfterMove),
            ExpectState(kStateTrade)},
        {"Buy", kCtlBuy,
            [](EventTable& t) -> void* {
                t.humanTurn(kStateAfterMove);
                t.game().getPlayer(0)->setSquare(1);
                return nullptr;
            },
            [](EventTable& t) {
                // Seat 0 becomes owner of square 1, and the previous state records
                // kStatePropertyBought.
                EXPECT_EQ(t.game().getPropertyOwner(1), 0);
                EXPECT_EQ(t.controller->getPreviousState(), kStatePropertyBought);
            }},
        {"Pass", kCtlPass,
            [](EventTable& t) -> void* {
                // Passing on square 1 starts an auction.
                t.humanTurn(kStateAfterMove);
                t.game().getPlayer(0)->setSquare(1);
                return nullptr;
            },
            ExpectState(kStateAuction)},
        {"HidePrompt", kCtlHidePrompt, None, ExpectUI(kUiPurchaseDone)},
        {"ShowPromptAgain", kCtlShowPromptAgain, InState(kStateAfterMove), ExpectUI(kUiPurchase)},
        {"LeaveToMenu", kCtlLeaveToMenu, InState(kStateGameOver),
            ExpectState(kStateMainMenuFirstGame)},
        {"LeaveFinishedGame", kCtlLeaveFinishedGame, InState(kStateGameOver),
            ExpectState(kStateMainMenuFirstGame)},
        {"InterruptionEnded", kCtlInterruptionEnded,
            [](EventTable& t) -> void* {
                // Both bits are set together, and both must be cleared.
                t.controller->m_uFlags
                    |= GameController::kFlagInterruption | GameController::kFlagRenderingBlocked;
                return nullptr;
            },
            [](EventTable& t) {
                EXPECT_EQ(t.controller->flags()
                        & (GameController::kFlagInterruption
                            | GameController::kFlagRenderingBlocked),
                    0u);
            }},
        {"FlyInEnded", kCtlFlyInEnded,
            [](EventTable& t) -> void* {
                t.humanTurn(kStateDiceThrown);
                // The dice result step advances from 1 to 2.
                t.controller->m_iDiceResultStep = 1;
                return nullptr;
            },
            [](EventTable& t) { EXPECT_EQ(t.controller->m_iDiceResultStep, 2); }},
        {"RestartTurnTimer", kCtlRestartTurnTimer,
            [](EventTable&) -> void* {
                // A part-run timer of 3.5 is reset to 20.0.
                GameController::s_endTurnTimer = 3.5f;
                return nullptr;
            },
            [](EventTable&) { EXPECT_FLOAT_EQ(GameController::s_endTurnTimer, 20.0f); }},
        {"TokenDowngradedPaysTheSalary", kCtlTokenDowngraded,
            [](EventTable& t) -> void* {
                t.humanTurn(kStateTokenMove);
                t.game().getPlayer(0)->setSquare(0);
                t.game().m_bDoubleSalaryOnStart = true;
                t.game().m_iSalary = 100;
                // With salary 100 and double salary on start, seat 0 on square 0 with no cash ends
                // with 200.
                t.game().getPlayer(0)->setCash(0);
                return nullptr;
            },
            [](EventTable& t) { EXPECT_EQ(t.game().getPlayer(0)->getCash(), 200); }},
        {"TokenUpgradedWithoutACard", kCtlTokenUpgraded,
            [](EventTable& t) -> void* {
                t.humanTurn(kStateTokenMove);
                // With no card held, the upgrade leaves cash at 0.
                t.game().getPlayer(0)->setCash(0);
                return nullptr;
            },
            [](EventTable& t) { EXPECT_EQ(t.game().getPlayer(0)->getCash(), 0); }},
        {"BuildRequestFreedWhileAsking", kCtlBuildRequest,
            [](EventTable& t) -> void* {
                t.humanTurn(kStateBuild);
                t.controller->m_uFlags |= GameController::kFlagBuildScreen;
                // A heap BuildRequest of {1, 1, 0} sent while the build screen is up; square 1
                // then has no houses counted as being built.
                return new BuildRequest {1, 1, 0};
            },
            [](EventTable& t) { EXPECT_EQ(t.game().getHousesBeingBuilt(1), 0); }},
        {"QuitAfterTokenChange", kCtlQuitAfterTokenChange, None,
            [](EventTable& t) {
                // The quit is recorded for after the token change, and one kUiLevelUp is posted.
                EXPECT_EQ(t.controller->m_bQuitAfterTokenChange, 1);
                EXPECT_EQ(t.uiCount(kUiLevelUp), 1);
            }},
        // Numbers without an action are consumed and change nothing.
        {"NoAction10287", 10287, InState(kStateTurn), ExpectState(kStateTurn)},
        {"NoAction10296", 10296, InState(kStateTurn), ExpectState(kStateTurn)},
        {"NoAction10314", 10314, InState(kStateTurn), ExpectState(kStateTurn)},
        {"NoAction10051", 10051, InState(kStateTurn), ExpectState(kStateTurn)},
        {"Unknown", 54321, InState(kStateTurn),
            [](EventTable& t) {
                // An unknown id changes no state and posts nothing to the UI.
                EXPECT_EQ(t.controller->getState(), kStateTurn);
                EXPECT_FALSE(t.ui->hasQueuedEvents());
            }},
    };
    return rows;
}

} // namespace

TEST_P(EventTable, ActsInItsState)
{
    const EventRow& row = GetParam();
    // prepare runs first, then drainUI drops UI posts made by setup and Clear empties the call
    // log, so checks count only what handleEvent caused. Every row, unknown ids included, expects
    // a return of 1.
    void* data = row.prepare(*this);
    drainUI();
    Platform::Os::CallRecord::Clear();
    EXPECT_EQ(controller->handleEvent(row.id, data), 1);
    row.check(*this);
}

// Each row's name becomes its test name. gtest needs these to be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Controller, EventTable, ::testing::ValuesIn(Rows()),
    [](const ::testing::TestParamInfo<EventRow>& info) { return std::string(info.param.name); });
