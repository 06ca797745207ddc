/*
 * Runs the host or client side of the multiplayer session inside one test process, with RawPeer as
 * a bare transport under a fixed net id that plays the other side by hand. SessionTest::SetUp
 * swaps in the fixture's socket manager, sets this device's net id to kHostId and installs the
 * session before the flow fixture starts; TearDown undoes these in reverse. Every wait goes
 * through WaitFor, and the pump helpers run one session frame per poll, so the session answers the
 * raw peers while a test waits for their packets. hostLobby fills the port that connectPeer and
 * seatPeer later connect to.
 */
#include "SessionFixture.h"

#include "flow/GameSetupData.h"
#include "flow/Utils.h"
#include "net/vNetFuns.h"
#include "platform/net/PrivateNetwork.h"
#include "screens/Screen_Dialog.h"

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {
using Qorv::VantryDavivov::VantryMultiplayerManager;
using Qorv::VantryDavivov::VantryMultiplayerSession;

// Polls done every 5 ms and gives up with false after 60 s; a condition that is already true
// returns before any sleep.
bool WaitFor(const std::function<bool()>& done)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}
} // namespace

RawPeer::RawPeer(int32_t netId)
    : m_iNetId(netId)
    , m_pTransport(std::make_unique<VantryNetworkManager>(nullptr, nullptr))
{
}

RawPeer::~RawPeer() = default;

// True only when createClient returns 0; the connection id is dropped, so this peer's sends use
// connection 0.
bool RawPeer::connect(uint16_t port)
{
    Qorv::Sockets::IPAddress address;
    vNetFuns::makeAddr(&address, 0x7F000001, port);
    int connection = 0;
    return m_pTransport->createClient(connection, address, 0) == 0;
}

// Listens under the rule set name "Devavor" and returns its port, or 0 when the server cannot be
// created.
uint16_t RawPeer::host()
{
    int unused = 0;
    if (m_pTransport->createServer(unused, u"Raw", "Devavor") != 0)
        return 0;
    return m_pTransport->getListeningPort();
}

// Lobby packets carry a second sender net id besides the packet's sender id, and both are stamped
// here; connection 0 sends with kTxAll, any other only to that connection.
int RawPeer::send(vPacket& packet, unsigned connection)
{
    packet.setSenderId(m_iNetId);
    if (packet.getType() == vPacket::kTypeLobby)
        static_cast<LobbyPacket&>(packet).setSenderNetId(m_iNetId);
    return m_pTransport->txPacket(
        &packet, connection, connection != 0 ? vNetworkMgr::kTxOnly : vNetworkMgr::kTxAll);
}

// Each value is written as four little-endian bytes in list order: {0, 1, 6} gives a 12-byte
// payload with 6 in bytes 8 to 11.
int RawPeer::sendSystem(int command, std::initializer_list<int32_t> values, unsigned connection)
{
    SystemPacket p {uint8_t(command)};
    p.initPayload(short(4 * values.size()));
    int at = 0;
    for (int32_t v : values) {
        for (int i = 0; i < 4; ++i)
            p.getData()[at + i] = uint8_t(uint32_t(v) >> (8 * i));
        at += 4;
    }
    return send(p, connection);
}

// Waits without running a session frame, unlike SessionTest::receive, and returns null once the 60
// s wait ends.
std::unique_ptr<vPacket> RawPeer::next(int type)
{
    vPacket* p = nullptr;
    WaitFor([&] { return (p = m_pTransport->popPacket(type)) != nullptr; });
    return std::unique_ptr<vPacket>(p);
}

std::unique_ptr<SystemPacket> RawPeer::nextSystem()
{
    std::unique_ptr<vPacket> p = next(vPacket::kTypeSystem);
    return std::unique_ptr<SystemPacket>(static_cast<SystemPacket*>(p.release()));
}

// Frees every queued packet of the six types, so later receives see only what arrives after.
void RawPeer::drain()
{
    for (int type : {vPacket::kTypeSystem, vPacket::kTypeLobby, vPacket::kTypeHouseRules,
             vPacket::kTypeGame, vPacket::kTypeSync, vPacket::kTypeGameState}) {
        while (vPacket* p = m_pTransport->popPacket(type))
            delete p;
    }
}

// Reads back what sendSystem writes; returns -999 when the payload is too short, as for at 8 in an
// 8-byte payload.
int32_t RawPeer::payloadInt(const SystemPacket& p, int at)
{
    if (p.getDataSize() < at + 4)
        return -999;
    const uint8_t* d = p.getData() + at;
    return int32_t(
        uint32_t(d[0]) | uint32_t(d[1]) << 8 | uint32_t(d[2]) << 16 | uint32_t(d[3]) << 24);
}

bool SessionTest::s_bPrivateNetwork = false;

void SessionTest::SetUpTestSuite()
{
    // A device run by a multi-process test stays in its parent's network.
    if (std::getenv("DAVIVOV_SESSION_ROLE") == nullptr)
        s_bPrivateNetwork = Qorv::Sockets::EnterPrivateLoopbackNetwork();
}

void SessionTest::SetUp()
{
    m_pPreviousSockets = Qorv::Sockets::SetManager(&m_Sockets);
    vNetFuns::setMyNetId(uint32_t(kHostId));
    VantryMultiplayerSession::Install();
    FlowTest::SetUp();
    session = VantryMultiplayerSession::Session();
    ASSERT_NE(session, nullptr);
    // Setup data and the player name are reset for each test, so a test's lobby never starts from
    // the previous test's slots.
    UIManager::m_GameSetupData = GameSetupData();
    std::u16string name = u"Ada";
    std::copy(name.begin(), name.end(), GameController::s_options.playerName);
}

void SessionTest::TearDown()
{
    FlowTest::TearDown();
    VantryMultiplayerManager::Destroy();
    VantryMultiplayerManager::SetFactory(nullptr);
    UIManager::m_GameSetupData = GameSetupData();
    // The socket manager comes back last, after the session that used it is destroyed.
    Qorv::Sockets::SetManager(m_pPreviousSockets);
}

// One command is popped and discarded per frame while a game runs, then the session advances by dt
// and queued UI events are drained.
void SessionTest::frame(float dt)
{
    // What the controller's frame does with received actions while a game runs.
    if (controller->game().isGameRunning()) {
        int detail = 0;
        controller->game().popCommand(detail);
    }
    session->UpdateNetGame(dt);
    drainUI();
}

bool SessionTest::pumpUntil(const std::function<bool()>& done)
{
    // The session's clock never runs ahead of the time the peers have had
    // to answer: each frame passes the real time since the last one.
    auto last = std::chrono::steady_clock::now();
    return WaitFor([&] {
        const auto now = std::chrono::steady_clock::now();
        const float elapsed = std::chrono::duration<float>(now - last).count();
        last = now;
        // dt is the real time since the last frame, capped at kFrame: a 5 ms poll passes about
        // 0.005 s, a stalled one no more than kFrame.
        frame(elapsed < kFrame ? elapsed : kFrame);
        return done();
    });
}

// Every frame passes 0 s, so the session's clock does not advance however long the wait lasts.
bool SessionTest::pumpFrozen(const std::function<bool()>& done)
{
    return WaitFor([&] {
        frame(0.0f);
        return done();
    });
}

// A fixed number of frames 2 ms apart with no condition, to let packets already in flight be
// handled.
void SessionTest::settle(int frames)
{
    for (int i = 0; i < frames; ++i) {
        frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// All four slots are opened to humans and marked not ready before the server starts; returns 0
// unless StartServer returns 1.
uint16_t SessionTest::hostLobby()
{
    GameSetupData& setup = UIManager::m_GameSetupData;
    for (int i = 0; i < 4; ++i) {
        setup.slots[i].inGame = 1;
        setup.slots[i].human = 1;
        setup.slots[i].extraFlag1 = 0;
    }
    setup.networkGame = 1;
    controller->m_eState = 10;
    if (session->StartServer("Devavor") != 1)
        return 0;
    return session->transport()->getListeningPort();
}

// Connects to the port set by hostLobby; a version above 1 sends the handshake {0, 1, version} and
// waits for the host's reply, while version 1 or below skips it.
std::unique_ptr<RawPeer> SessionTest::connectPeer(int32_t netId, int version)
{
    auto peer = std::make_unique<RawPeer>(netId);
    if (!peer->connect(port))
        return nullptr;
    if (version > 1) {
        peer->sendSystem(kSysVersionHandshake, {0, 1, version});
        if (!receiveSystem(*peer, kSysVersionHandshake))
            return nullptr;
        peer->transport().setServerVersion(unsigned(version));
    }
    return peer;
}

std::unique_ptr<RawPeer> SessionTest::seatPeer(int32_t netId, int version)
{
    std::unique_ptr<RawPeer> peer = connectPeer(netId, version);
    if (!peer)
        return nullptr;
    // A 20-byte name of ten UTF-16 units: P and the digit of the net id's low three bits, zeros
    // after it, so 0x6003 gives P3.
    char16_t name[10] = {u'P', char16_t(u'0' + (netId & 7))};
    SystemPacket request(kSysConnectRequest);
    request.initPayload(20);
    std::memcpy(request.getData(), name, 20);
    peer->send(request);
    if (!receiveSystem(*peer, kSysAccepted))
        return nullptr;
    LobbyPacket join(LobbyPacket::kJoin);
    join.setVersion(unsigned(version));
    join.setPlayerName(u"Peer");
    const std::string tokens[] = {"Kite", "Lantern"};
    join.setTokens(2, tokens);
    peer->send(join);
    // Seated once a setup slot holds this net id; three more frames and a drain leave the peer's
    // queue empty.
    if (!pumpUntil([&] { return seatOf(netId) >= 0; }))
        return nullptr;
    settle(3);
    peer->drain();
    return peer;
}

int SessionTest::seatOf(int32_t netId) const
{
    for (int i = 0; i < 4; ++i) {
        if (UIManager::m_GameSetupData.slots[i].clientId == netId)
            return i;
    }
    return -1;
}

std::unique_ptr<vPacket> SessionTest::receive(RawPeer& peer, int type)
{
    std::unique_ptr<vPacket> p;
    pumpUntil([&] { return (p.reset(peer.transport().popPacket(type)), p != nullptr); });
    return p;
}

std::unique_ptr<SystemPacket> SessionTest::receiveSystem(RawPeer& peer, int command)
{
    std::unique_ptr<vPacket> p;
    // System packets with another command are dropped while waiting.
    pumpUntil([&] {
        p.reset(peer.transport().popPacket(vPacket::kTypeSystem));
        return p != nullptr && static_cast<SystemPacket&>(*p).getCommand() == command;
    });
    return std::unique_ptr<SystemPacket>(static_cast<SystemPacket*>(p.release()));
}

// Text of the dialog shown on screen 19, or empty when that screen, a shown dialog or its text is
// missing.
std::u16string SessionTest::dialogText() const
{
    auto* dialog = static_cast<Qorv::VantryDavivov::Screen_Dialog*>(
        Qorv::VantryDavivov::ScreenManager::GetInstance()->GetScreenById(19));
    const DialogInit* shown = dialog != nullptr ? dialog->current() : nullptr;
    return shown != nullptr && shown->text != nullptr ? std::u16string(shown->text)
                                                      : std::u16string();
}

std::u16string SessionTest::localised(uint32_t id)
{
    char16_t text[256];
    Utils::getString(id, text, 256);
    return text;
}
