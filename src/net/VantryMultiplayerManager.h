#pragma once
// The multiplayer session manager as the game flow sees it. Until LAN play is
// built no session is ever opened: the bytes the flow reads stay clear, its
// operations are recorded (Platform::Os::CallRecord) and the events posted to
// it are consumed.

#include "flow/events/EventHandler.h"

class GameController;

namespace Qorv::VantryDavivov {

class VantryMultiplayerManager final : public EventHandler {
public:
    static VantryMultiplayerManager* Get();
    static void Destroy();

    void Init(GameController* controller);
    void UpdateNetGame(float dt);
    void ShowLostHostDialog();
    void AcceptPendingClient();
    void StopWifi();
    void StopServer();
    void StopClient();
    void Reset();

    int handleEvent(unsigned id, void* data) override;

    bool m_bHosting = false;
    bool m_bJoined = false;
    bool m_bQuitGuard = false;
    bool m_bResumedSession = false;
    bool m_bPendingRejoin = false;
    short m_sRejoinSeat = -1;

private:
    VantryMultiplayerManager() = default;
    ~VantryMultiplayerManager();
};

} // namespace Qorv::VantryDavivov
