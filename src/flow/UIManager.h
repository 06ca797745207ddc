#pragma once
// The UI event presenter: one object, created once at start-up, that turns the
// game flow's numbered events into screen operations. The controller, the
// screens and the multiplayer manager post to it; the game view drains its
// queue once per frame after update(dt). It shows and hides screens, feeds
// them their records, drives the HUD and posts events back to the controller.
// The event table is split by phase: UIManager_menus.cpp (start-up, menus,
// services), UIManager_setup.cpp (setup and start of play), UIManager_play.cpp
// (play). Main thread only.

#include "flow/GameSetupData.h"
#include "flow/events/DialogInit.h"
#include "flow/events/EventHandler.h"

#include <cstdint>

namespace Qorv::VantryDavivov {
class Screen_InGame;
class ScreenController;
class UIResources;
} // namespace Qorv::VantryDavivov

class UIManager final : public EventHandler {
public:
    // Bits of m_flags.
    enum Flag : uint32_t {
        kFlagPaused = 0x1,
        kFlagSetupFromMenu = 0x2,
        kFlagPadBid = 0x10,
        kFlagPadTradeCash = 0x40,
        kFlagPauseJustClosed = 0x80,
        kFlagAutorotationOff = 0x200,
        kFlagCertificateAsked = 0x400,
    };
    enum HudType { kHudNone = 0, kHudGame = 1 };

    // Creates the presenter (the game view does so once) with the game flow
    // controller as the target of the events it posts.
    static UIManager* instantiate(void* view, EventHandler* eventTarget);
    static UIManager* getInstance() { return m_pUIManager; }
    static void destroy();

    // Frees the data block of an event that will never be handled, as the
    // event's row says (blocks marked kept or shared are left alone).
    static void freeEventData(unsigned id, void* data);

    int handleEvent(unsigned id, void* data) override;
    void update(float dt);
    // Posts to the game flow controller (the presenter's link to it).
    void postController(unsigned id, void* data = nullptr);

    // Shows the dialog at once on dialog screen `screenId` (19, or 20 over
    // another dialog); the caller keeps its request and strings.
    void queueDialog(DialogInit& request, unsigned char unused, int screenId);
    void queuePassDevice(PassDeviceInit& request);
    int initPassDevice(PassDeviceInit& request, unsigned char freeOldText);
    void queueTutorial(TutorialInit& request);

    bool isDialogVisible(bool purchase, bool dialogs, bool passDevice, bool build, bool trade,
        bool pause, bool manage, bool auction, bool pinPad) const;
    bool isInteractableUIVisible() const;
    bool isTutorialVisible() const;
    bool isAnyViewAnimating() const { return false; }
    bool isWindowScreenVisible() const { return false; }
    // The presenter keeps no font table: null for every name.
    void* getFontDataByName(const char* name) const;
    void setHudType(int type);
    void setGamePausedWithoutMenu(bool paused);
    void declineCoppa();
    void handleEventSetPermittedOrientations(unsigned permitted, bool unused);
    unsigned updateRotationAndBounds(unsigned orientation);
    static int screenOrientationToUIInterfaceOrientation(unsigned orientation);
    static float screenOrientationToRadians(unsigned orientation);

    uint32_t flags() const { return m_flags; }
    Qorv::VantryDavivov::Screen_InGame* hud() const { return m_pHud; }
    EventHandler* eventTarget() const { return m_pEventTarget; }

    static GameSetupData m_GameSetupData;

    uint32_t m_flags = 0;
    void* m_pView = nullptr;
    EventHandler* m_pEventTarget = nullptr;
    Qorv::VantryDavivov::UIResources* m_pResources = nullptr;
    unsigned m_permittedOrientations = 255;
    unsigned m_uiOrientation = 1;
    Qorv::VantryDavivov::Screen_InGame* m_pHud = nullptr;
    uint32_t m_dockIcons = 0;

private:
    UIManager(void* view, EventHandler* eventTarget);
    ~UIManager();
    void releaseEventData(unsigned id, void* data) override { freeEventData(id, data); }

    // The event table by phase; each answers whether it has a row for `id`
    // and sets `result` (1 consumed, 0 keep the event queued).
    bool handleMenuEvent(unsigned id, void* data, int& result);
    bool handleSetupEvent(unsigned id, void* data, int& result);
    bool handlePlayEvent(unsigned id, void* data, int& result);

    static UIManager* m_pUIManager;
};
