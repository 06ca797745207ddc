#include "app/LanTable.h"

#include "app/SharedGameChecksum.h"

#include "flow/GameController.h"
#include "flow/GameSetupData.h"
#include "flow/GameState.h"
#include "flow/UIEvents.h"
#include "flow/UIManager.h"
#include "net/NetworkBridge.h"
#include "net/VantryNetworkManager.h"
#include "net/session/SessionEvents.h"
#include "net/session/VantryMultiplayerSession.h"
#include "net/vNetFuns.h"
#include "platform/os/HostFacts.h"
#include "platform/os/StoragePaths.h"
#include "rules/NetGame.h"
#include "screens/Screen_GameSettings2.h"
#include "screens/Screen_WiFiAvailMenu.h"
#include "services/ConnectionStatus.h"
#include "ui/ScreenManager.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

using Qorv::VantryDavivov::HostAddress;
using Qorv::VantryDavivov::VantryMultiplayerSession;

namespace {

// How long the host waits at the end for the devices that joined to leave.
constexpr std::chrono::seconds kGuestsLeaveWithin {20};

enum Step { kAtMenu, kOpening, kWaiting, kReady, kTaking };

VantryMultiplayerSession* Session()
{
    return VantryMultiplayerSession::Session();
}

// The lobby's screen and the states its exit starts a game from.
constexpr int kLobbyEveryoneReady = 1;
constexpr int kLobbyHostGameArrived = 2;

Qorv::VantryDavivov::ScreenController* ScreenById(short id)
{
    return Qorv::VantryDavivov::ScreenManager::GetInstance()->GetScreenById(id);
}

Qorv::VantryDavivov::Screen_WiFiAvailMenu* LobbyScreen()
{
    using Qorv::VantryDavivov::Screen_WiFiAvailMenu;
    return static_cast<Screen_WiFiAvailMenu*>(ScreenById(Screen_WiFiAvailMenu::kId));
}

bool AtMainMenu(int state)
{
    return state == kStateMainMenu || state == kStateMainMenuFirstGame;
}

// This device's role, as its unique id names it.
const char* sRole = "host";

// The phone's unique id names one installation of the game; here two data
// directories on one machine are two devices, and a host and a device that
// joins it are two even on one data directory (two terminals with the
// defaults). It stays the same across restarts, so that a device that
// comes back is known by the seat it held.
std::string DeviceProperty(const char* name)
{
    if (std::string(name) != "sys.dev.uniqueID")
        return {};
    std::error_code error;
    const std::filesystem::path data
        = std::filesystem::absolute(Platform::Os::StoragePaths::DataDirectory(), error);
    return Platform::Os::HostFacts::MachineId() + ":" + data.string() + ":" + sRole;
}

} // namespace

LanTable::LanTable(const HeadlessOptions& options, const LanOptions& lan, std::FILE* out)
    : ComputerTable(options, out)
    , m_Lan(lan)
{
}

bool LanTable::begin(GameController& controller)
{
    if (Session() == nullptr)
        return false;
    if (m_iStep == kAtMenu && AtMainMenu(controller.getState())
        && GameController::getSelectedRuleSet().empty()) {
        refuse();
        return false;
    }
    if (m_iStep == kAtMenu) {
        // The game plays LAN games on the local network, which it knows as
        // Wi-Fi; sockets are there once the Wi-Fi screens are entered.
        Qorv::Network::ConnectionStatus::SetActiveDataNetworkType(
            Qorv::Network::ConnectionStatus::kWifi);
        if (Qorv::VantryDavivov::NetworkBridge::CreateNetworkingBridge() == 0) {
            std::fprintf(stderr, "davivov: the network cannot be used\n");
            end(1);
            return false;
        }
    }
    return m_Lan.role == LanOptions::kHost ? hostLobby(controller) : joinLobby(controller);
}

// The host's seat first, then the seats kept for the devices that join
// (each waits, not ready, for its device), then the computer seats.
void LanTable::openGame(GameController& controller)
{
    GameSetupData& setup = UIManager::m_GameSetupData;
    fillSetup(setup);
    for (int k = 0; k < options().seats && k < GameSetupData::kSlots; ++k) {
        PlayerSelectData& slot = setup.slots[k];
        slot.human = k <= m_Lan.guests;
        slot.extraFlag1 = slot.human ? 0 : 1;
    }
    setup.networkGame = 1;
    setup.hosting = 1;
    Session()->m_bHosting = true;
    Session()->handleEvent(Qorv::VantryDavivov::kMpHost, nullptr);
    (void)controller;
}

bool LanTable::hostLobby(GameController& controller)
{
    VantryMultiplayerSession& session = *Session();
    switch (m_iStep) {
    case kAtMenu:
        if (AtMainMenu(controller.getState())) {
            openGame(controller);
            m_iStep = kOpening;
        }
        return false;
    case kOpening: {
        const uint16_t port = session.transport()->getListeningPort();
        if (!controller.isServer() || port == 0) {
            std::fprintf(stderr, "davivov: cannot host: no port from %u to %u is free\n",
                unsigned(vNetworkMgr::kFirstPort), unsigned(vNetworkMgr::kLastPort));
            end(1);
            return false;
        }
        std::fprintf(out(),
            "Hosting a game on port %u: waiting for %d device%s to join "
            "(davivov --join <this machine's address>:%u)\n",
            unsigned(port), m_Lan.guests, m_Lan.guests == 1 ? "" : "s", unsigned(port));
        std::fflush(out());
        m_iStep = kWaiting;
        return false;
    }
    case kWaiting:
        if (LobbyScreen()->takeLobbyState() != kLobbyEveryoneReady)
            return false;
        LobbyScreen()->hide(0);
        // Every device is ready: the game starts from the lobby's setup, as
        // the Wi-Fi screen does when it closes.
        attachLog(controller);
        UIManager::getInstance()->enqueueEvent(kUiStartFromSetup, &UIManager::m_GameSetupData);
        return true;
    default:
        return false;
    }
}

bool LanTable::joinLobby(GameController& controller)
{
    VantryMultiplayerSession& session = *Session();
    if (m_iStep == kAtMenu) {
        if (AtMainMenu(controller.getState()))
            connect(session);
        return false;
    }
    if (session.connecting())
        return false;
    if (!controller.game().isNetworkGame()) {
        lost(session.m_iAcceptCode == -1 ? "no game could be joined there"
                                         : "the host ended the session before the game began");
        return false;
    }
    if (m_iStep == kWaiting) {
        seated(controller, session);
        return false;
    }
    if (LobbyScreen()->takeLobbyState() != kLobbyHostGameArrived)
        return false;
    // The host's game has arrived: this device starts it with the lobby's
    // setup, as the lobby's screen does when it closes.
    LobbyScreen()->hide(0);
    attachLog(controller);
    UIManager::getInstance()->enqueueEvent(kUiAdoptSetup, &UIManager::m_GameSetupData);
    return true;
}

void LanTable::connect(VantryMultiplayerSession& session)
{
    std::fprintf(out(), "Joining the game at %s\n", FormatLanAddress(m_Lan.host).c_str());
    std::fflush(out());
    session.m_bJoined = true;
    session.handleEvent(
        Qorv::VantryDavivov::kMpConnect, new HostAddress {m_Lan.host.ipv4, m_Lan.host.port});
    m_iStep = kWaiting;
}

// Seated, the game's settings on show: the player goes on to the lobby's
// screen, which says this device is ready as it enters.
void LanTable::seated(GameController& controller, VantryMultiplayerSession& session)
{
    auto* settings = ScreenById(Qorv::VantryDavivov::Screen_GameSettings2::kId);
    if (controller.getState() != kStateRuleSetLoaded
        || UIManager::m_GameSetupData.ownSeat >= GameSetupData::kSlots
        || !settings->isEnteringOrActive())
        return;
    settings->hide(0);
    LobbyScreen()->show();
    session.handleEvent(
        Qorv::VantryDavivov::kMpSendReadiness, reinterpret_cast<void*>(uintptr_t(1)));
    m_iStep = kReady;
}

void LanTable::lost(const char* what)
{
    std::fprintf(stderr, "davivov: %s (%s)\n", what, FormatLanAddress(m_Lan.host).c_str());
    end(1);
}

bool LanTable::play(GameController& controller)
{
    if (m_bOver) {
        if (!guestsStillThere(controller) || std::chrono::steady_clock::now() > m_LeaveBy)
            end(0);
        return false;
    }
    if (!controller.game().isNetworkGame()) {
        if (m_Lan.role == LanOptions::kJoin)
            lost("the connection to the host was lost; the game cannot go on");
        else
            end(1);
        return false;
    }
    m_Player.act(controller);
    return true;
}

bool LanTable::guestsStillThere(GameController& controller) const
{
    NetGame& game = controller.game();
    VantryNetworkManager* transport = Session() != nullptr ? Session()->transport() : nullptr;
    for (short s = 0; transport != nullptr && s < game.getNumPlayers() && s < kSeats; ++s) {
        const unsigned connection = game.seat(s).getConnectionId();
        if (connection != 0 && transport->isConnectionAvailable(connection))
            return true;
    }
    return false;
}

// The game's end as ComputerTable tells it, and the checksum of the saved
// game as every device holds it alike.
void LanTable::finish(GameController& controller, short winner)
{
    const SharedGameChecksum saved = ChecksumSharedGame(controller.game());
    tell(winner);
    std::fprintf(out(), "The saved game: %d bytes, checksum %08x\n", saved.length, saved.crc);
    std::fflush(out());
    // At the turn limit the game ends here as well: a device that leaves
    // from now on changes no seat.
    if (controller.game().isGameRunning())
        controller.game().endGame(false, false);
    if (m_Lan.role == LanOptions::kHost && guestsStillThere(controller)) {
        m_bOver = true;
        m_LeaveBy = std::chrono::steady_clock::now() + kGuestsLeaveWithin;
        return;
    }
    end(0);
}

std::unique_ptr<ComputerTable> MakeTable(
    const HeadlessOptions& options, const LanOptions& lan, std::FILE* out)
{
    if (lan.role == LanOptions::kLocal)
        return std::make_unique<ComputerTable>(options, out);
    VantryMultiplayerSession::Install();
    sRole = lan.role == LanOptions::kHost ? "host" : "guest";
    vNetFuns::setPropertyReader(&DeviceProperty);
    return std::make_unique<LanTable>(options, lan, out);
}
