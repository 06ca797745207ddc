#pragma once
// The UI event presenter: one object, created once at start-up, that turns the
// game flow's numbered events into screen operations. The controller, the
// screens and the multiplayer manager post to it; the game view drains its
// queue once per frame after update(dt). It shows and hides screens, feeds
// them their records, drives the HUD and posts events back to the controller.
//
// The class is split by concern: UIManager.cpp (object, per-frame update,
// queries, HUD), _dialogs (dialog, pass-the-device and tutorial requests),
// _orientation, _events (dispatch and the ownership of event data), and the
// event table by phase: _menus and _services (start-up, menus, services),
// _setup (setup and start of play), _play (HUD, pad, texts, cards), _trade
// (auction, trade, build) and _pause (pause, views, speed mode). Main thread
// only.

#include "flow/GameSetupData.h"
#include "flow/events/DialogInit.h"
#include "flow/events/EventHandler.h"

#include <cstdint>

struct EventParticlesMoneyBetweenPlayers;
class MainViewController;
class MPP_UIView;

namespace Qorv::VantryDavivov {
class BaseViewController;
class Screen_InGame;
class UIResources;
} // namespace Qorv::VantryDavivov

class UIManager final : public EventHandler {
public:
    // Bits of m_flags.
    enum Flag : uint32_t {
        kFlagPaused = 0x1,
        kFlagSetupFromMenu = 0x2, // house rules and setup screens return to screen 32
        kFlagPadBid = 0x10,
        kFlagPadTradeCash = 0x40,
        kFlagPauseJustClosed = 0x80,
        kFlagAutorotationOff = 0x200,
        kFlagCertificateAsked = 0x400,
    };
    enum HudType { kHudNone = 0, kHudGame = 1 };
    // The ids of the presenter's event table; others are consumed unseen.
    static constexpr unsigned kFirstEvent = 10001;
    static constexpr unsigned kLastEvent = 10448;

    // Creates the presenter (the game view does so once) with the game flow
    // controller as the target of the events it posts. `view` is the game's
    // GL view, which receives the root view controller's view (null: none).
    static UIManager* instantiate(MPP_UIView* view, EventHandler* eventTarget);
    static UIManager* getInstance() { return m_pUIManager; }
    static void destroy();

    // Frees the data block of an event that is never handled, as the event's
    // row says (blocks kept by their senders and shared records stay).
    static void freeEventData(unsigned id, void* data);

    int handleEvent(unsigned id, void* data) override;
    void update(float dt);
    // (Re)creates view slot `viewNumber` (only 0, the floating-text view).
    void loadView(int viewNumber);
    // Posts to the game flow controller.
    void postController(unsigned id, void* data = nullptr);

    // Shows the dialog at once on dialog screen `screenId` (19, or 20 over
    // another dialog), replacing the one shown there; the caller keeps its
    // request and strings.
    void queueDialog(DialogInit& request, unsigned char unused, int screenId);
    // Posts a copy (with its own text) as event 10009 to the presenter.
    void queuePassDevice(PassDeviceInit& request);
    // 0 while the pass-the-device screen is up; otherwise shows the request
    // with a copy of its text (the old one freed when `freeOldText`), 1.
    int initPassDevice(PassDeviceInit& request, unsigned char freeOldText);
    // Posts a copy as event 10010 to the presenter.
    void queueTutorial(TutorialInit& request);

    bool isDialogVisible(bool purchase, bool dialogs, bool passDevice, bool build, bool trade,
        bool pause, bool manage, bool auction, bool pinPad) const;
    bool isInteractableUIVisible() const;
    bool isTutorialVisible() const;
    bool isAnyViewAnimating() const;
    bool isWindowScreenVisible() const { return false; }
    // The presenter keeps no font table: null for every name.
    void* getFontDataByName(const char* name) const;
    void setHudType(int type);
    void setGamePausedWithoutMenu(bool paused);
    void onApplicationResume();
    void checkFarcastUI();
    void declineCoppa();
    void handleParticlesMoneyBetweenPlayers(EventParticlesMoneyBetweenPlayers* event);

    // Orientations are tarnex::ScreenOrientation bits (1, 2, 4, 8).
    void handleEventSetPermittedOrientations(unsigned permitted, bool unused);
    // The first permitted orientation of the walk from `orientation`.
    unsigned updateRotationAndBounds(unsigned orientation);
    void applyDeviceOrientationRotation();
    static int screenOrientationToUIInterfaceOrientation(unsigned orientation);
    static float screenOrientationToRadians(unsigned orientation);

    uint32_t flags() const { return m_flags; }
    Qorv::VantryDavivov::Screen_InGame* hud() const { return m_pHud; }
    EventHandler* eventTarget() const { return m_pEventTarget; }

    // The setup shared in place by the setup screens, the controller and the
    // multiplayer manager; events carry its address and nobody frees it.
    static GameSetupData m_GameSetupData;

    MainViewController* m_pMainViewController = nullptr; // one reference
    uint32_t m_flags = 0;
    MPP_UIView* m_pView = nullptr; // the game's GL view; not owned
    EventHandler* m_pEventTarget = nullptr; // the game flow controller; not owned
    Qorv::VantryDavivov::BaseViewController* m_viewControllers = nullptr; // slot 0; one reference
    Qorv::VantryDavivov::UIResources* m_pResources = nullptr; // one reference
    unsigned m_permittedOrientations = 255;
    unsigned m_uiOrientation = 0;
    Qorv::VantryDavivov::Screen_InGame* m_pHud = nullptr; // screen 16 while bound
    uint32_t m_dockIcons = 0;

private:
    UIManager(MPP_UIView* view, EventHandler* eventTarget);
    ~UIManager();
    void releaseEventData(unsigned id, void* data) override { freeEventData(id, data); }

    // Shows a dialog from `request` as it stands on screen 19 (its texts, heap
    // copies, pass to the screen).
    static void showDirectDialog(DialogInit& request);
    // A type-0 question on screen 19 with a localised text.
    static void directQuestion(uint32_t textId, EventHandler* receiver, int acceptExitEvent,
        void* acceptExitData = nullptr);
    // Binds the HUD as setHudType(1) does.
    void bindHud() { setHudType(kHudGame); }

    // The event table by phase; each answers whether it has a row for `id`
    // and sets `result` (1 consumed, 0 keep the event queued).
    bool handleMenuEvent(unsigned id, void* data, int& result);
    bool handleServiceEvent(unsigned id, void* data, int& result);
    bool handleSetupEvent(unsigned id, void* data, int& result);
    bool handlePlayEvent(unsigned id, void* data, int& result);
    bool handleOverlayEvent(unsigned id, void* data, int& result);
    bool handleTradeEvent(unsigned id, void* data, int& result);
    bool handlePauseEvent(unsigned id, void* data, int& result);

    // Rows with more than a line or two.
    void splashDone();
    void backToMenu(void* data);
    void showMenuOrAgeGate();
    void optionsCommitted();
    void certificateRequested();
    void startStoredSetup(GameSetupData* setup);
    void setupConfirmed(GameSetupData* setup);
    void tabletopSeating(GameSetupData* setup);
    void startOfPlay();
    void padRequest(void* data, bool bid);
    void padConfirmed();
    void purchasePrompt(void* data);
    void tradeClosed();
    void pauseRequested(void* data);
    void resumed();
    void speedDieChoice(unsigned id, void* data);
    void speedSquareChosen(void* data);
    void levelSquareReached();
    void decideLevelChange();
    void levelQuestion();
    void changeLevel(unsigned id);

    static UIManager* m_pUIManager;
};
