#pragma once
// The in-game screen with the HUD: the seats' boxes, the dock of turn icons,
// the event log panel and the pause button. Until the screen is built it keeps
// the state the game flow gives it and records the calls; the event log's
// lines also go to an optional sink (the headless game prints them).

#include "flow/events/Records.h"
#include "ui/ScreenController.h"
#include "ui/ulvo/UlvoDockableControl.h"

#include <cstdint>
#include <functional>

namespace Qorv::VantryDavivov {

class Screen_InGame : public ScreenController {
public:
    static constexpr short kId = 16;

    Screen_InGame()
        : ScreenController(kId)
    {
    }

    // ---- The HUD's operations ----
    void processEventSetPlayers(const EventSetPlayers* players);
    void setCurrentPlayer(int16_t current, int16_t next);
    void processEventSetPlayerMoney(const EventSetPlayerMoney* money);
    void processEventSetDockIcons(uint32_t mask);
    void processEventSetRollButtonPosition();
    void setPlayerTradeIcon(int seat, bool shown);
    void setPlayerJailIcon(int seat, bool shown);
    void setPulsePlayer(int seat, bool on);
    void processEventShowDock(uint8_t shown);
    void MakeVisible();
    void MakeInvisible();
    bool isHudVisible() const { return m_bHudVisible; }
    bool isDockVisible() const { return m_bDockVisible; }
    void showEndTurnTimerNotification(bool shown);
    void showPlayerShelf(bool shown);
    void ShowTurnControls(bool shown);
    void showManageTip();
    void hideManageTip();
    void hudUpdate(float dt);

    // ---- The screen's own operations ----
    void addEvent(const char16_t* text, int kind);
    void setInfoPanelState(int state);
    int infoPanelState() const { return m_iPanelState; }
    void ShowEventLoggerDock(bool shown);
    void setPlayerBankrupt(int seat, bool bankrupt);
    void SetPauseButtonVisible(bool visible);
    void OnPlayerLevelChange();
    Ulvo::UlvoDockableControl* dockControl() const { return nullptr; }
    // Centre of a seat's player box on the screen, in points.
    struct ScreenPoint {
        float x, y;
    };
    ScreenPoint getPlayerBoxCenterPointInScreen(short seat) const
    {
        return {160.0f + 240.0f * float(seat), 48.0f};
    }

    uint32_t dockIcons() const { return m_uDockIcons; }
    int16_t currentSeat() const { return m_sCurrent; }
    int32_t seatCash(int seat) const { return seat >= 0 && seat < 4 ? m_iCash[seat] : 0; }

    // Receives every event-log line (text, kind); may be empty.
    static std::function<void(const char16_t* text, int kind)> s_EventSink;

private:
    uint32_t m_uDockIcons = 0;
    int16_t m_sCurrent = -1;
    int32_t m_iCash[4] = {};
    int m_iPanelState = 0;
    bool m_bHudVisible = true;
    bool m_bDockVisible = true;
};

} // namespace Qorv::VantryDavivov
