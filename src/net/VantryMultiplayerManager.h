#pragma once
// The multiplayer session manager as the game flow sees it. The session itself
// (roles, handshake, lobby, running game) needs the game flow controller and
// the presenter, which sit above this library: it lives in net/session, which
// installs its manager with SetFactory. Without it no session is ever opened:
// the bytes the flow reads stay clear, the operations are recorded
// (Platform::Os::CallRecord) and the events posted to the manager are
// consumed.

#include "flow/events/EventHandler.h"

class GameController;

namespace Qorv::VantryDavivov {

class VantryMultiplayerManager : public EventHandler {
public:
    using Factory = VantryMultiplayerManager* (*)();

    // The manager, made on first use by the installed factory (else the
    // neutral manager above).
    static VantryMultiplayerManager* Get();
    static void Destroy();
    // Installs the maker of the next manager Get creates (null: the neutral one).
    static void SetFactory(Factory factory);

    virtual void Init(GameController* controller);
    virtual int UpdateNetGame(float dt);
    virtual void ShowLostHostDialog();
    virtual void AcceptPendingClient();
    virtual void StopWifi();
    virtual int StopServer();
    virtual int StopClient();
    virtual void Reset();

    int handleEvent(unsigned id, void* data) override;

    // Read by the game flow: the Wi-Fi menu's choice to host or to join, the
    // waiting-for-host flag, a resumed session, and the returning device's
    // pending flag and seat.
    bool m_bHosting = false;
    bool m_bJoined = false;
    bool m_bQuitGuard = false;
    bool m_bResumedSession = false;
    bool m_bPendingRejoin = false;
    short m_sRejoinSeat = -1;

    virtual ~VantryMultiplayerManager();

protected:
    VantryMultiplayerManager() = default;
};

} // namespace Qorv::VantryDavivov
