/*
 * Implements the in-game HUD screen's operations. Most calls only record their name and arguments
 * through record(). A few also keep state that the header's getters read back: the current seat,
 * each seat's cash, the dock icon mask, the panel state, and the HUD and dock visibility. addEvent
 * also forwards each event-log line to the static s_EventSink when one is set.
 */
#include "screens/Screen_InGame.h"

namespace Qorv::VantryDavivov {

// Empty until something assigns it; addEvent checks it before each call, so leaving it unset only
// skips the forwarding.
std::function<void(const char16_t*, int)> Screen_InGame::s_EventSink;

void Screen_InGame::processEventSetPlayers(const EventSetPlayers* players)
{
    // A null record is logged as 0 seats.
    record("processEventSetPlayers", {players ? players->seatCount : 0});
}

void Screen_InGame::setCurrentPlayer(int16_t current, int16_t next)
{
    m_sCurrent = current;
    record("setCurrentPlayer", {current, next});
}

void Screen_InGame::processEventSetPlayerMoney(const EventSetPlayerMoney* money)
{
    // A null record or a seat outside 0..3 is dropped without effect, since m_iCash has four
    // slots; for example, seat 4 leaves every cash value unchanged.
    if (money != nullptr && money->seat >= 0 && money->seat < 4)
        m_iCash[money->seat] = money->cash;
}

void Screen_InGame::processEventSetDockIcons(uint32_t mask)
{
    m_uDockIcons = mask;
}

void Screen_InGame::processEventSetRollButtonPosition()
{
    record("processEventSetRollButtonPosition");
}

void Screen_InGame::setPlayerTradeIcon(int seat, bool shown)
{
    record("setPlayerTradeIcon", {seat, shown});
}

void Screen_InGame::setPlayerJailIcon(int seat, bool shown)
{
    record("setPlayerJailIcon", {seat, shown});
}

void Screen_InGame::setPulsePlayer(int seat, bool on)
{
    record("setPulsePlayer", {seat, on});
}

void Screen_InGame::processEventShowDock(uint8_t shown)
{
    // Any non-zero byte counts as shown.
    m_bDockVisible = shown != 0;
    record("processEventShowDock", {shown});
}

void Screen_InGame::MakeVisible()
{
    m_bHudVisible = true;
    record("MakeVisible");
}

void Screen_InGame::MakeInvisible()
{
    m_bHudVisible = false;
    record("MakeInvisible");
}

void Screen_InGame::showEndTurnTimerNotification(bool shown)
{
    record("showEndTurnTimerNotification", {shown});
}

void Screen_InGame::showPlayerShelf(bool shown)
{
    record("showPlayerShelf", {shown});
}

void Screen_InGame::ShowTurnControls(bool shown)
{
    record("ShowTurnControls", {shown});
}

void Screen_InGame::showManageTip()
{
    record("showManageTip");
}

void Screen_InGame::hideManageTip()
{
    record("hideManageTip");
}

// Does nothing; the frame time is ignored.
void Screen_InGame::hudUpdate(float) { }

void Screen_InGame::addEvent(const char16_t* text, int kind)
{
    // The line is recorded before the sink sees it, and the kind goes only to the sink.
    record16("addEvent", text);
    if (s_EventSink)
        s_EventSink(text, kind);
}

void Screen_InGame::setInfoPanelState(int state)
{
    m_iPanelState = state;
    record("setInfoPanelState", {state});
}

void Screen_InGame::ShowEventLoggerDock(bool shown)
{
    record("ShowEventLoggerDock", {shown});
}

void Screen_InGame::setPlayerBankrupt(int seat, bool bankrupt)
{
    record("setPlayerBankrupt", {seat, bankrupt});
}

void Screen_InGame::SetPauseButtonVisible(bool visible)
{
    record("SetPauseButtonVisible", {visible});
}

void Screen_InGame::OnPlayerLevelChange()
{
    record("OnPlayerLevelChange");
}

} // namespace Qorv::VantryDavivov
