#pragma once
// The game flow controller: one object per process that owns the rules model
// of the running game, the board, the saved-game, quick-game and setup-tally
// managers, keeps the numbered game state, answers the numbered events of the
// screens, the board and the network (its own event queue), and tells the UI
// event presenter what to show. Main thread only; nothing is locked.
//
// The class is split by concern: GameController.cpp (object, start-up),
// _callbacks (the rules model's reports), _options (stored options and age
// gate), _state (setState and the menu and start states), _turnstates,
// _movestates, _playstates (entry actions of the states of play), _events and
// the _*events files (event handling), _start, _hud, _auction, _trade, _build,
// _touch, _save, _services, _update, _poll*, _support, _farcast, and
// _scenehost (what the board's scene layer asks of it).

#include "board/BoardManager.h"
#include "board/IBoardPlayHost.h"
#include "board/IBoardSquaresHost.h"
#include "board/IDiceHost.h"
#include "board/ITokenHost.h"
#include "board/scene/ISceneLayerHost.h"
#include "files/tuning/OverrrideSystemManager.h"
#include "flow/GameState.h"
#include "flow/OptionsData.h"
#include "flow/events/EventHandler.h"
#include "rules/HouseRulesData.h"
#include "rules/ISaveGameHost.h"
#include "rules/NetGame.h"
#include "rules/QuickGamesMgr.h"
#include "rules/TradeData.h"
#include "sdk/FarcastAPI.h"
#include "ui/ulvo/UlvoDockableControl.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CommonSettingsMgr;
class SaveGameMgr;
class SceneManager;
struct DialogInit;
struct GameSetupData;
struct PlayerSelectData;

namespace Qorv::Localization {
class LocalizationManager;
}
namespace Qorv::VantryDavivov {
class AudioManager;
class TutorialManager;
} // namespace Qorv::VantryDavivov
namespace tarnex {
struct TXTouchArgs;
}

class GameController : public EventHandler,
                       public Qorv::OverrrideSystemManager,
                       public Qorv::FarcastPkg::FarcastObserver,
                       public ISaveGameHost,
                       public IDiceHost,
                       public IBoardSquaresHost,
                       public ISceneLayerHost,
                       public ITokenHost,

                       public IBoardPlayHost {
public:
    // Bits of m_uFlags.
    enum Flag : uint32_t {
        kFlagPaused = 0x1,
        kFlagRenderingBlocked = 0x2,
        kFlagSuspended = 0x4,
        kFlagInterruption = 0x8, // a full-screen interruption is showing
        kFlagMenuMusic = 0x10,
        kFlagRulePackNames = 0x40,
        kFlagBuildScreen = 0x100, // build screen active / keep-or-discard question up
        kFlagOrientationChanged = 0x200,
        kFlagRollIgnored = 0x400,
        kFlagTouchThrow = 0x800, // the dice were thrown by touch
        kFlagStarting = 0x1000, // a game is being started
        kFlagInsights = 0x2000, // build mode shows the manage-insights view
        kFlagPurchaseDue = 0x4000,
        kFlagNoAutosave = 0x8000,
        kFlagSaveFailureShown = 0x10000,
        kFlagCancelTouches = 0x20000,
        kFlagTradeClosing = 0x40000,
        kFlagStopRendering = 0x80000,
        // The build view's figures are shown (kept apart from 0x100, which
        // holds building requests back while a question or dialog is up).
        kFlagBuildInfoShown = 0x100000,
    };

    // Icons of the HUD dock; the mask posted with UI event 10268 has bit i
    // for icon i.
    enum InGameIcons : int {
        kIconRoll = 0,
        kIconEndTurn = 1,
        kIconJailCard = 2,
        kIconRaiseMoney = 4,
        kIconTrade = 5,
        kIconBack = 6,
        kIconBonusRoll = 7,
        kIconGiveUp = 9,
        kIconResign = 10,
        kIconBuild = 11,
        kIconEventLog = 14,
        kIconInsightOff = 15,
        kIconInsightOn = 16,
        kIconQuit = 17,
        kIconPause = 18,
        kIconBuildDock = 19,
        kIconBail = 20,
        kIconNone = 21, // centre: no icon
    };

    // A promotion item kept until its screen shows.
    struct FarcastIconData {
        std::string identity;
        std::string second;
        std::string first;
        std::string fourth;
    };

    // Names of tokens, boards and environments.
    static const std::string kCatToken, kDogToken, kCarToken, kTopHatToken, kBattleshipToken,
        kCatJuniorToken, kHelicopterToken;
    static const std::string kKitchenEnvironment, kDavivovBoard, kHouseBoard, kDavivovSpeedBoard,
        kRushBoard, kRandomEnvironmentStringId, kFTUEEnvironment, kDefaultEnvironment;

    static GameController* sGameController;
    static std::string s_RuleSet; // the selected rule set
    static uint8_t s_MK; // the rule set's thousands-style money flag
    static float s_endTurnTimer; // seconds left, 0 when stopped
    static OptionsData s_options;

    // The controller, constructed on first use.
    static GameController* GetInstance();
    // Destroys the controller (the next GetInstance makes a new one).
    static void DestroyInstance();

    // Connects the controller to the board's scene layer, the board and the
    // rules model, and loads the options; once, after the scene exists.
    void init(SceneManager* scene);
    ~GameController() override;

    int handleEvent(unsigned id, void* data) override;
    // Frees the data block of a controller event as its row says.
    static void freeEventData(unsigned id, void* data);
    void ParseJson(const std::string&) override { }

    // ---- State (GameController_state.cpp) ----
    // Runs the frame of a state change and the entry actions of `s`; 1.
    int setState(int s);
    int getState() const override { return m_eState; }
    int getPreviousState() const override { return m_ePreviousState; }
    int getDeferredState() const { return m_eDeferredState; }
    int getNetworkOverrideState() const override { return m_eNetworkOverrideState; }

    // ---- Options and age gate (GameController_options.cpp) ----
    int optionsLoad();
    void optionsSave();
    int coppaLoad();
    void coppaSave();
    void applicationTerminating();

    // ---- Starting a game (GameController_start.cpp) ----
    void commitHouseRules(const HouseRulesData* rules);
    uint8_t commitPlayerSelect(const PlayerSelectData* slots, int8_t startSeat, bool keepStarter);
    void commonSettingsSave(const GameSetupData& setup);
    void resolveEnvironment(std::string& name);
    static void setSelectedRuleSet(const std::string& name);
    static std::string getSelectedRuleSet() { return s_RuleSet; }
    void setPlayersTokenListToMyTokens(PlayerSelectData* slot);
    void setPlayersTokenListToOriginalTokens(PlayerSelectData* slot);
    void startGame();
    void generateAndSendEventSetPlayers();
    void showStartingPlayerDialog();
    // Loads the rule pack of the named board-elements set into the board and
    // the rules model; false (nothing changed) when it is missing or damaged.
    bool loadRuleSet(const std::string& name);

    // ---- Turn actions and HUD (GameController_hud.cpp) ----
    void enableDockIconsFromGameState();
    uint32_t computeDockMask(bool& mayRoll);
    bool canShowRollButton();
    void playerAttemptsToUseJailCard();
    void playerAttemptsToPayBail();
    void playerApprovesPayingBail();
    void playerApprovesUsingJailCard();
    void updateAllPlayersHUDJailStatus();
    void showPurchaseDialog();
    void generateAndSendShowCard(int card);
    void preparePassPhoneDialog(short takingSeat, short handingSeat);
    void addEventToLog(const char16_t* text, bool force, int seat = -1);
    void addDiceEventText();
    void displayAutosellError();

    // ---- Auction (GameController_auction.cpp) ----
    int handleEventAuction(unsigned id, void* data);
    void setAuctionState(short s);
    void refreshAuctionUI();

    // ---- Trade (GameController_trade.cpp) ----
    int handleEventTrade(unsigned id, void* data);
    void initTradeUI(uint8_t flag, int mode);
    void refreshTradeUI();
    void updateTradeFromUI(const TradeData* data);
    void exitTrade();
    void exitTradeComplete();
    void generateAndSendShowTradeIndicatorIcons(uint8_t show);
    bool getTradeFirstTurn() const { return m_bTradeFirstTurn; }

    // ---- Building and managing (GameController_build.cpp) ----
    void handleBuildInfo();
    void updateHouseInfo();
    bool canManagePlayerBuild();
    void showManageDialog(unsigned short square);
    int onTouchStartManage(int command);
    int onTouchManage(int command);

    // ---- Board touch (GameController_touch.cpp) ----
    int onTouch(int command);
    int onTouchStart(int command);
    int touchCancelled() override;
    // Raw touches of the board: dice throws and camera swipes; non-zero
    // when the controller took the touch.
    int touchBegan(const tarnex::TXTouchArgs& touch) override;
    int touchMoved(const tarnex::TXTouchArgs& touch) override;
    int touchEnded(const tarnex::TXTouchArgs& touch) override;

    // ---- Saving and loading (GameController_save.cpp) ----
    int performAutoSave();
    void performSave();
    void loadLocalGame(int slot);
    void resumeAutosave();
    void prepareQuitDialog(bool withSave);
    void exitGameToMainMenu();

    // ---- Services (GameController_services.cpp) ----
    int setNetworkOverrideState(int state, int current);
    bool showTutorial(int id, Ulvo::UlvoDockableControl* control, int closeEvent, int screen,
        int8_t force, int firstPage);
    void playMusic();
    void playSFX(int sound, bool force);

    // ---- What the dice ask of the game (GameController_dicehost.cpp) ----
    int getGameType() const override;
    bool currentSeatThrowsRushDie() const override;
    bool isTableTop() const override;
    void playSFX(int sound) override;
    void getPickingRay(tarnex::TXCamera* camera, int x, int y, tarnex::TXVector3& start,
        tarnex::TXVector3& direction) override;

    // ---- What the board's markers and cards ask (GameController_squareshost.cpp) ----
    bool isBoardCallOverridden() const override;
    void noteHumanCompletedGroup() override { m_bHumanCompletedGroup = 1; }

    // ---- What the board's scene layer asks of the game (GameController_scenehost.cpp) ----
    bool isNetworkGameInProgress() const override { return isNetworkGame(); }
    bool hasPendingBuildingChanges() const override { return m_bBuildChanged != 0; }
    // While a dialog over the build screen holds building requests back.
    bool blocksBoardPicking() const override { return (m_uFlags & kFlagBuildScreen) != 0; }
    bool isDialogVisible(bool purchase, bool dialogs, bool passDevice, bool build, bool trade,
        bool pause, bool manage, bool auction, bool pinPad) const override;
    int getBuildScreenSubstate() const override;
    bool isBuildScreenDraggingBuilding() const override;
    unsigned getUIOrientation() const override;
    bool refusesBoardCalls() const override;
    BoardManager* getBoardManager() override { return &m_BoardManager; }
    // ---- What the token moves ask of the game (GameController_tokenhost.cpp) ----
    void setStartSquareChoiceShown(bool shown) override;
    void setContinueWhileAnimating(bool on) override;
    void setMoveAfterLevelChange(bool on) override;
    void setControllerState(int state) override;
    int getTutorialTurnCount() const override;
    short getTutorialTrackedSeat() const override;
    bool isTutorialShown(int step) const override;
    bool showDockedTutorial(int step) override;
    void postUIEvent(unsigned id) override;
    void onPlayerLevelChange() override;

    // ---- What the board's frame, dice and cameras ask (GameController_boardhost.cpp) ----
    bool isOverridingCameraCalls() const override;
    bool isStampDialogShown() const override;
    int getDiceOption() const override;
    void alignCentralDock(int horizontal, int vertical) override;
    void refreshScreen(int screenId) override;
    void prepareTradeForQuit() override;
    void StartAssetsDownload();
    void userAgreesCoppa(int age);
    void setPaused(bool paused);
    bool isServer() const { return m_Game.isServer(); }
    bool IsConnectedToAnyNetwork() const;
    bool IsConnectedToWifiNetwork() const;
    static bool shouldHideDavivovSpeed();
    void clearManageInsightsFlag() { m_uFlags &= ~kFlagInsights; }
    Qorv::Localization::LocalizationManager* GetLocalizationManager() const
    {
        return m_pLocalizationManager;
    }
    Qorv::VantryDavivov::AudioManager* GetAudioManager() const { return m_pAudioManager; }
    Qorv::VantryDavivov::TutorialManager* GetTutorialManager() const { return m_pTutorialManager; }
    void setUIFromRules() { }

    // ---- Per-frame update and polling (GameController_update.cpp, _poll*.cpp) ----
    bool update(float dt);
    // Writes the autosave the frame's state changes asked for (once per
    // frame: each autosave syncs the preferences file three times).
    void flushAutosave();
    bool updateAuction(float dt);
    bool updateTrade(float dt);
    void auctionHaveAIBid();
    void updateAuctionFromData(int state, const char* data);

    // ---- Support (GameController_support.cpp) ----
    void updateSound(float dt);
    void playPropertyBoughtSound() override;
    void playScrollerScrollSound();
    void stopSFX(int sound, bool force);
    bool shouldShowTutorials() const;
    bool getTutorialDisplayed(int id) const { return s_options.isTutorialShown(id); }
    void showMoneyChangingHands(short to, short from, int amount, bool animate);
    bool playRentAnimation(short square);
    bool canPropertyHaveBuildings(short square);
    void OnRushModeMrVantryLogEvent();
    void OnRushModeLosePropertyLogEvent(unsigned short square);
    void OnPlayerLevelChangeEvent();
    void setRushModePlayerPosition(short square);
    void ForceTokenUpgrade();
    void applicationSuspended();
    void applicationShouldStopRendering() { m_uFlags |= kFlagStopRendering; }
    bool shouldApplicationBeRendering() const { return (m_uFlags & kFlagStopRendering) == 0; }
    void applicationActivated();
    void flagOrientationChanged() { m_uFlags |= kFlagOrientationChanged; }
    bool areAnimationsEnabled() const;
    void rateAppSave();
    void quickGamesSave(bool on);
    void setFTUE2(bool on);
    bool getConsumerInsightShowCondition() const;
    bool getRateAppShowCondition();
    void setAiTradePlayers(int index, short seat);
    bool canReplaceAIByNetPlayer();
    void TryRejoinClient();

    // ---- ISaveGameHost ----
    double getGameTime() override { return m_dGameTime; }
    void setGameTime(double seconds) override { m_dGameTime = seconds; }
    double getLastTutorialTimeStamp() override { return m_dLastTutorialTimeStamp; }
    void setLastTutorialTimeStamp(double seconds) override { m_dLastTutorialTimeStamp = seconds; }
    int getGameSessionNumber() override { return m_iGameSessionNumber; }
    void setGameSessionNumber(int number) override { m_iGameSessionNumber = number; }
    // The saved event-log blobs are empty.
    int eventLogSaveToBuffer(char* buffer, int capacity) override;
    int eventLogLoadFromBuffer(const char* buffer, int length) override;

    // ---- Cross-promotion (GameController_farcast.cpp) ----
    void setNewFarcastIcon(const char* a, const char* b, const char* c, const char* d) override;
    void setNewFarcastButton(const char* a, const char* b, const char* c, const char* d,
        const char* e, int type) override;
    void addFarcastIconData(std::vector<FarcastIconData>& list, const char* a, const char* b,
        const char* c, const char* d);
    void fillFarcastIconsWithQueue();
    void farcastLaunch(const char* launchUri, const char* storeUri, const char* promoId);

    // ---- Model callbacks (GameController_callbacks.cpp) ----
    static void ruleSetChanged(void* user, const char* name);
    static int moneyChangedHandsCB(void* user, short from, short to, int amount, int reason);
    static void diceRollCB(void* user);
    static void buildingsChangedCB(
        void* user, short seat, short square, short oldLevel, short newLevel);
    static void itemTradedCB(void* user, short from, short to, short item, int value);
    static void propertyStateChangedCB(void* user, short seat, short square, int state, int amount);
    static void propertyChangedHandsCB(void* user, short square, short previousOwner);
    static void buildingCheatUsedCB(void* user, short seat);
    static void playerJailStateChanged(int seat, bool inJail);
    static void PassGoCB(void* user);

    NetGame& game() { return m_Game; }
    BoardManager& board() { return m_BoardManager; }
    SaveGameMgr* saveGameMgr() const { return m_pSaveGameMgr; }
    QuickGamesMgr* quickGamesMgr() const { return m_pQuickGamesMgr; }
    CommonSettingsMgr* commonSettingsMgr() const { return m_pCommonSettingsMgr; }
    uint32_t flags() const { return m_uFlags; }

    // Fields follow the design documents; screens, the board and tests read
    // and write them directly.
    NetGame m_Game;
    BoardManager m_BoardManager;
    uint8_t m_bTurnsStarted = 0;
    int32_t m_iCurrentSaveSlot = -1;
    SaveGameMgr* m_pSaveGameMgr = nullptr;
    int32_t m_iSaveListFilter = 31;
    QuickGamesMgr* m_pQuickGamesMgr = nullptr;
    CommonSettingsMgr* m_pCommonSettingsMgr = nullptr;
    uint8_t m_bDrawViewTree = 1;
    HouseRulesData m_LastHouseRules[4];
    uint8_t m_bRollButtonShown = 0;
    uint8_t m_bTokenMoveFollowed = 0;
    uint8_t m_bFTUE2 = 1;
    int32_t m_iAgeTimestampYear = -1, m_iAgeTimestampMonth = -1, m_iAgeTimestampDay = -1;
    uint8_t m_bRateAppEnabled = 0;
    uint8_t m_bFTUEGameWon = 0;
    int16_t m_iFirstHumanTurnCount = 0;
    int16_t m_iFirstHumanSeat = -1;
    uint8_t m_uPropertyBoughtSoundCounter = 0;
    int16_t m_iPassDeviceSeat = -1;
    int32_t m_iTouchCommand = -1;
    uint8_t m_bNetResyncPending = 0;
    uint8_t m_bFirstTimeUser = 0;
    uint8_t m_bWaitForDialogs = 0;
    uint8_t m_bGameWon = 0;
    int32_t m_iCentreDockIcon = 0;
    uint8_t m_bFinishedFirstGame = 0;
    uint8_t m_bUserQuickGames = 0;
    SceneManager* m_pSceneManager = nullptr;
    int32_t m_eState = kStateNone;
    int32_t m_ePreviousState = kStateNone;
    int32_t m_eDeferredState = kStateNone;
    int32_t m_eNetworkOverrideState = kOverrideNone;
    uint32_t m_uFlags = 0;
    uint8_t m_bPrefsReady = 0;
    int32_t m_iPendingDockUpdates = 0;
    Qorv::Localization::LocalizationManager* m_pLocalizationManager = nullptr;
    Qorv::VantryDavivov::AudioManager* m_pAudioManager = nullptr;
    Qorv::VantryDavivov::TutorialManager* m_pTutorialManager = nullptr;
    int32_t m_iPendingSound = -1;
    uint8_t m_bMusicStarted = 0;
    float m_fCardAutoCloseDelay = 0.0f;
    int32_t m_iDiceResultStep = 0;
    int16_t m_iBuildSeat = 0;
    int16_t m_iBuildSquare = 0;
    uint8_t m_bBuildChanged = 0;
    uint8_t m_bKeepBuildSquare = 0;
    uint8_t m_bManagePending = 0;
    uint8_t m_bTutorialBlock = 0;
    // The auction's five saved values: the seat whose turn it is to bid, the
    // auction step, the last human bidder, the last bidder and the round.
    int16_t m_iAuctionSeat = -1;
    int16_t m_iAuctionState = 0;
    uint8_t m_bAuctionResumed = 0;
    int16_t m_iAuctionHumanSeat = -1;
    int16_t m_iAuctionBidder = -1;
    int16_t m_iAuctionAux = 0;
    float m_fAuctionBidTimer = 0.0f;
    uint8_t m_bAuctionHurry = 0; // skip the pauses between computer bids
    int16_t m_iTradeSeat[2] = {-1, -1};
    int16_t m_iTradeResponder = 0;
    int16_t m_iTradeMode = -1;
    uint8_t m_bTradeFirstTurn = 0;
    uint8_t m_bTradeRequestPending = 0;
    uint8_t m_bNoCounterOffer = 0;
    int16_t m_iJailAnimStep = 0;
    float m_fJailAnimTimer = 0.0f;
    uint8_t m_bNewGameIsLoaded = 0;
    uint8_t m_bNewGamePending = 0, m_bStartGamePending = 0, m_bResumeGamePending = 0;
    uint8_t m_bBoardLoading = 0;
    uint8_t m_bKeepRenderingBlocked = 0;
    char16_t m_szMessageText[256] = {};
    char16_t m_szMoneyText[256] = {};
    uint8_t m_bDecideStep = 0;
    int32_t m_iLastDecision = -1;
    uint8_t m_bOverrideCameraKept = 0;
    double m_dGameTime = 0.0;
    uint8_t m_bHasLastHumanSeat = 0;
    int16_t m_iLastHumanSeat = -1;
    uint8_t m_bAuctionComputerBid = 0;
    uint8_t m_bQuitPending = 0;
    uint8_t m_bTokenUpgradePending = 0;
    double m_dLastTutorialTimeStamp = 0.0;
    int32_t m_iGameSessionNumber = 1;
    int32_t m_iPlayerWins = 0, m_iSinglePlayerDavivovWins = 0, m_iSinglePlayerRushWins = 0;
    std::vector<FarcastIconData> m_FarcastIcons, m_FarcastButtons;
    int32_t m_iCurrentTutorial = -1;
    uint8_t m_bHumanCompletedGroup = 0;
    uint8_t m_bHumanPassedStart = 0;
    int32_t m_iShownCardId = 0;
    uint8_t m_bHumanPaidUtilityRent = 0;
    uint8_t m_bLogAllEvents = 0;
    uint8_t m_bAuctionPending = 0;
    uint8_t m_bIgnoreBoardAnimation = 0;
    int32_t m_eSavedState = kStateNone;
    uint8_t m_bPassDeviceTutorial = 0;
    uint8_t m_bLostHostShown = 0;
    uint8_t m_bQuitAfterTokenChange = 0;
    uint8_t m_bLevelUpPending = 0;
    int32_t m_iAge = -1;
    uint8_t m_bSkipResumeDialog = 0;
    uint8_t m_bPauseRequested = 0;
    // Further members of the frame update, the polling and the support
    // operations.
    float m_fFrameClock = 0.0f;
    float m_fLastDt = 0.0f;
    int32_t m_iRollUsed = 0; // the current human seat has used its roll
    uint8_t m_bInterstitialAfterTurn = 0;
    uint8_t m_bBuildAfterTurn = 0;
    uint8_t m_bRollButtonPlaced = 0;
    uint8_t m_bNewGameSetUp = 0;
    uint8_t m_bAnimationsSuppressed = 0;
    uint8_t m_bRateAppShifted = 0, m_bRateAppArmed = 0;
    int32_t m_iConsumerInsightCount = 0;
    int16_t m_iAiTradeSeats[2] = {-1, -1};
    int16_t m_iManageSquare = -1; // the square of the manage dialog, -1 none
    uint8_t m_bHouseRulesGame = 0; // a game on the house-rules board
    uint8_t m_bSpeedDieChoice = 0;
    uint8_t m_bLevelChangePending = 0, m_bComputerLevelChange = 0;
    uint8_t m_bTradeCounterOffer = 0; // an answering human changes the offer
    uint8_t m_bForcedTrade = 0; // a speed-mode fair trade or card steal was decided
    uint16_t m_cCurrency = '$'; // the rule set's currency sign in the device's language

private:
    GameController();

    // GameController_state.cpp
    void enterMainMenu();
    void enterNewGame();
    void enterLoadedGame();
    void resetFirstTimeUserTallies();
    // False when the state's actions skip the closing step of setState.
    bool runEntryActions(int s);
    void autosaveStep();
    void startBoardLoading();
    bool runPlayEntryActions(int s);
    void enterSpeedDieChoice(int s);
    // The drawn card's first part; false when setState must return at once.
    bool enterCardFirstPart();
    void saveStatistics();
    // Entry actions of the states of play (GameController_*states.cpp).
    void enterTurnStart();
    void enterTurn();
    void enterDiceThrown();
    void enterDecide();
    bool oneSquareShortOfGroup();
    void showTurnTutorials();
    uint8_t m_bSkipRollButtonStep = 0;
    bool isRemoteInNetworkGame(const Player* p) const;
    void showDrawnCard();
    void enterCardSecondPart();
    // False when setState must return without its closing step.
    bool enterTokenMove(int s);
    bool enterAfterMove();
    void enterShowSquare();
    void enterPropertyBought();
    void enterRent();
    void enterTax();
    void enterGoToJail();
    void enterBonusRoll();
    void enterTrade(int s);
    void enterBuild();
    bool isUtilitySquare(int square);
    void setAuctionStartValues(short starter);
    void resetAuctionStep();
    void enterAuction(int s);
    void enterAuctionReenter();
    void enterAuctionNext();
    void enterSeatMessage();
    void enterBankrupt();
    void enterEndTurn(int s);
    void enterGameOver();
    void auctionQuestion(uint32_t textId, int accept, int decline, int type);
    void auctionStepAfterAnswer();
    struct AuctionInit* makeAuctionInit();
    short answeringSeat() const;
    bool bothTradeSeatsHuman();
    void closeTradeScreens();
    void tradeNotice(uint32_t textId, short seat, int acceptEvent, bool withTarget);
    void askToSendOffer();
    void passOfferToOtherSide();
    void acceptTrade();
    TradeData buildTradeData();
    EventHandler* UIManagerTarget();
    uint8_t m_bTradeViewFromAnswering = 0;
    bool inBuildGroup(short square);
    bool mayManageGroup(bool purchaseCounts);
    struct BuildInit* makeBuildInit(bool canManage);
    int investedIn(short square, short level);
    bool isBoardSquareCommand(int command);
    void touchInTurn(int command);
    void applyShownCard();
    void applySpeedTradeCard(const std::function<void()>& apply);
    void touchBonusRoll(int command);
    bool swipeCamera(int halfCamera, int tradeCamera);
    void confirmQuestion(uint32_t textId, int acceptEvent);
    void hudEntered();
    void leaveChoice();
    void resignSeat();
    void conditionalAutosave();
    void buyPressed();
    void payRentAnswer(unsigned id, void* data);
    void skipTokenWalk();
    void notice(uint32_t textId);
    int enterBuildRequest();
    void showBuildGroup();
    void stepBuildGroup(unsigned id, bool forward);
    void commitAndStay(bool useFreeHouse);
    void leaveBuild();
    void buildRequest(struct BuildRequest* request);
    void speedBuildRequest(struct BuildRequest* request);
    void raiseMoneyAutomatically();
    void mortgageQuestion();
    void mortgageSquare(short s);
    void unmortgageSquare(short s);
    void endGameAndLeave();
    void leaveFinishedGame();
    void resumeFromPause();
    void slotQuestion(uint32_t textId, int acceptEvent, void* slot);
    struct QuickGameDataCollection* quickGameList();
    struct SaveGameSlotData* savedGameList();
    void humanCountQuestion(GameSetupData* setup);
    void startNewGame(GameSetupData* setup);
    void adoptNetworkSetup(GameSetupData* setup);
    bool selectBoard(GameSetupData& setup, const std::string& name);
    void finishSetup(GameSetupData& setup);
    void setUpQuickGame(const QuickGamesMgr::QuickGameData* quick);
    void playNow();
    void buildNewSetup(bool defaults, uint8_t tableTop, uint8_t network);
    void resetStatistics(std::string* key);
    std::string m_LastEnvironment;
    void consentQuestion();
    void runEndTurnTimer(float dt);
    void updateFrame(float dt);
    uint8_t m_bAutosaveDue = 0;
    // True when the frame ends with the board's loading.
    bool finishBoardLoading(float dt);
    void pollState(float dt);
    void pollNewGame();
    void pollTurnStart();
    void pollTurn();
    void pollDiceThrown();
    void leaveJailByDice();
    void pollTokenMove();
    void pollShowSquare();
    void pollDecide();
    void pollBankrupt();
    void pollEndTurn();
    void pollGoToJail(float dt);
    bool mascotStepDue();
    void mascotStep();
    void endOfDecisionStep();
    void actOnDecision(int result, int detail);
    void jailLeaveStep(int result, uint32_t textId);
    void propertyPassedByComputer();
    void tradeAnswerStep();
    void announceAuctionStep(short step);
    void auctionCommonTail();
    void auctionNextBidder();
    bool onlyComputersBid();
    void decideAuction();
    void fastForwardAuction();
    void sendAuctionBid(short seat, int bid);
    void closeAuction();
    void showLoadFailure(uint32_t textId);

    // Posting to the UI event presenter (its data block becomes the
    // presenter's) and to this controller's own queue.
    void postUI(unsigned id, void* data = nullptr);
    void postUIValue(unsigned id, intptr_t value) { postUI(id, reinterpret_cast<void*>(value)); }
    void postSelf(unsigned id, void* data = nullptr) { enqueueEvent(id, data); }
    void releaseEventData(unsigned id, void* data) override;

    // Event actions by phase (GameController_*events.cpp); each answers
    // whether it has a row for `id` and sets the result.
    bool handleTurnEvent(unsigned id, void* data, int& result);
    bool handleMoneyEvent(unsigned id, void* data, int& result);
    bool handleBuildEvent(unsigned id, void* data, int& result);
    bool handlePauseEvent(unsigned id, void* data, int& result);
    bool handleMenuEvent(unsigned id, void* data, int& result);
    bool handleOptionEvent(unsigned id, void* data, int& result);
    void handleTokenLevelEvent(unsigned id, void* data);

    // Texts: the localised format `id` with its arguments into m_szMessageText.
    const char16_t* formatMessage(uint32_t id, std::initializer_list<class TextArg> args);
    // Money text of `amount` into m_szMoneyText (or `out`).
    const char16_t* moneyText(int amount, int capacity = 256);
    // Localised name of a seat's token (empty when it has none).
    const char16_t* tokenName(short seat);
    // Localised name of a square.
    const char16_t* squareName(short square);
    // A dialog request with every event -1, the controller as target.
    DialogInit makeDialog(int type, const char16_t* text);
    void queueDialog(DialogInit& dialog, int screen = 19);

    Player* currentPlayer();
    bool isLocalHuman(const Player* p) const;
    bool isNetworkGame() const { return m_Game.isNetworkGame(); }
    bool isSpeedBoardGame() const;
    bool isPausedNetworkGame() const { return isNetworkGame() && (m_uFlags & kFlagPaused) != 0; }
    // This device's seat: the first whose first client id is this device's
    // network id, else 0.
    short thisDeviceSeat();
    void installModelCallbacks();
    void speedBuildingsReport();
    void levelRaisedReport(short to, short from, int amount);
    void updateMoneyStacks(short from, short to);
    void fillHouseRulesFromModel(HouseRulesData& r, bool withFlags);

    char16_t m_szTokenName[64] = {};
    char16_t m_szSquareName[64] = {};
    char16_t m_szFormat[256] = {};
};
