/*
 * Fixture helpers start hosts and clients on loopback, admit clients, wait for received packets
 * and open raw sockets that speak the wire format directly. SetUp installs the fixture's own
 * socket manager and resets the clock scale. TearDown releases each raw socket recorded in m_Raw,
 * then restores the scale and the previous manager. The waiting helpers all rest on waitFor, which
 * polls a condition every millisecond. Raw sockets are made blocking with a receive timeout so
 * that tests can read them directly.
 */
#include "TransportFixture.h"

#include "net/vNetFuns.h"

// Set once per suite; tests that need every game port to themselves skip when it is false.
bool TransportTest::s_bPrivateNetwork = false;

void TransportTest::SetUpTestSuite()
{
    s_bPrivateNetwork = Qorv::Sockets::EnterPrivateLoopbackNetwork();
}

void TransportTest::SetUp()
{
    // Kept so that TearDown can put the previous manager back once this test's sockets are gone.
    m_pPrevious = Qorv::Sockets::SetManager(&m_Manager);
    vNetworkMgr::setClockScale(1.0f);
}

void TransportTest::TearDown()
{
    // Released while this test's manager is still installed; the manager is restored only
    // afterwards.
    for (Qorv::Sockets::StreamSocket* s : m_Raw)
        s->Release();
    vNetworkMgr::setClockScale(1.0f);
    Qorv::Sockets::SetManager(m_pPrevious);
}

bool TransportTest::waitFor(const std::function<bool()>& done)
{
    // On timeout it returns false and checks nothing more; next then hands its caller a null
    // packet.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

std::unique_ptr<VantryNetworkManager> TransportTest::host()
{
    auto m = std::make_unique<VantryNetworkManager>(nullptr, nullptr);
    int unused = 0;
    // Any nonzero result from createServer yields null, for example kBindFailed when every port is
    // taken, and tests reject null with ASSERT_NE.
    if (m->createServer(unused, u"Host", "classic") != 0)
        return nullptr;
    return m;
}

std::unique_ptr<VantryNetworkManager> TransportTest::client(
    const VantryNetworkManager& host, int* id)
{
    auto m = std::make_unique<VantryNetworkManager>(nullptr, nullptr);
    Qorv::Sockets::IPAddress address;
    vNetFuns::makeAddr(&address, 0x7F000001, host.getListeningPort());
    int connection = 0;
    EXPECT_EQ(m->createClient(connection, address, 0), 0);
    if (id != nullptr)
        *id = connection;
    // Marks the host as speaking this build's protocol version; admit does the matching step on
    // the host side with setClientVersion.
    m->setServerVersion(vPacket::kNetVersion);
    return m;
}

std::unique_ptr<vPacket> TransportTest::next(vNetworkMgr& m, int type)
{
    vPacket* p = nullptr;
    // p is reassigned on every poll, so if the wait times out it still holds the last null result.
    waitFor([&] { return (p = m.popPacket(type)) != nullptr; });
    return std::unique_ptr<vPacket>(p);
}

std::unique_ptr<SystemPacket> TransportTest::nextSystem(vNetworkMgr& m, int command)
{
    std::unique_ptr<SystemPacket> p = nextOf<SystemPacket>(m, vPacket::kTypeSystem);
    EXPECT_NE(p, nullptr) << "no system packet " << command;
    // A packet with the wrong command is freed when p goes out of scope, and the caller gets null.
    if (p && p->getCommand() != command) {
        ADD_FAILURE() << "system packet " << p->getCommand() << " instead of " << command;
        return nullptr;
    }
    return p;
}

unsigned TransportTest::admit(VantryNetworkManager& host, vNetworkMgr& client)
{
    SystemPacket request(kSysConnectRequest);
    // The host's next system packet is taken to be this request; its connection id becomes the
    // host's id for the client.
    EXPECT_EQ(client.txPacket(&request, 0, vNetworkMgr::kTxAll), 0);
    std::unique_ptr<vPacket> got = next(host, vPacket::kTypeSystem);
    EXPECT_NE(got, nullptr);
    const unsigned id = got ? got->getConnectionId() : 0;
    host.serverAcceptClient(id, 0, 1);
    host.setClientVersion(vPacket::kNetVersion, id);
    // On return the client has seen kSysAccepted; any other command is reported as a test failure.
    nextSystem(client, kSysAccepted);
    return id;
}

Qorv::Sockets::StreamSocket* TransportTest::rawClient(const VantryNetworkManager& host)
{
    Qorv::Sockets::StreamSocket* s = nullptr;
    EXPECT_EQ(vNetFuns::vSocket(&s, 0, 0), 0);
    m_Raw.push_back(s);
    Qorv::Sockets::Address address;
    vNetFuns::makeAddr(&address, 0x7F000001, host.getListeningPort());
    EXPECT_EQ(vNetFuns::vConnect(s, address), 0);
    // Blocking reads let tests call Read and readPacket directly instead of polling.
    s->SetNonBlockingOption(false);
    s->SetReceiveTimeoutOption(20000); // a safety net, never reached when all is well
    return s;
}

std::vector<char> TransportTest::bytesOf(const vPacket& p)
{
    std::vector<char> bytes(size_t(p.getSize()));
    EXPECT_EQ(p.write(bytes.data(), int(bytes.size()), 0), p.getSize());
    return bytes;
}

int32_t TransportTest::payloadInt(const SystemPacket& p, int at)
{
    // Four bytes must remain from at: on an 8-byte payload, at=4 still reads while at=8 returns
    // -999.
    if (p.getDataSize() < at + 4)
        return -999;
    const uint8_t* d = p.getData() + at;
    // Little-endian: the bytes 0x92 0x10 0x00 0x00 give 0x1092, which is 4242.
    return int32_t(
        uint32_t(d[0]) | uint32_t(d[1]) << 8 | uint32_t(d[2]) << 16 | uint32_t(d[3]) << 24);
}

Qorv::Sockets::StreamSocket* TransportTest::listening(Qorv::Sockets::Address& bound)
{
    Qorv::Sockets::StreamSocket* s = nullptr;
    EXPECT_EQ(vNetFuns::vSocket(&s, 0, 0), 0);
    m_Raw.push_back(s);
    Qorv::Sockets::Address any;
    // Port 0 lets the system choose a free port, and GetAddress below reports which one was bound.
    vNetFuns::makeAddr(&any, 0x7F000001, 0);
    EXPECT_EQ(vNetFuns::vBind(s, any), 0);
    EXPECT_EQ(vNetFuns::vListen(s, 0), 0);
    EXPECT_TRUE(s->GetAddress(bound));
    return s;
}

Qorv::Sockets::StreamSocket* TransportTest::rawAdmitted(
    VantryNetworkManager& host, int netId, unsigned& id)
{
    Qorv::Sockets::StreamSocket* raw = rawClient(host);
    SystemPacket request(kSysConnectRequest);
    request.setSenderId(netId);
    const std::vector<char> bytes = bytesOf(request);
    EXPECT_EQ(raw->Write(bytes.data(), int(bytes.size()), 0), int(bytes.size()));
    std::unique_ptr<vPacket> got = next(host, vPacket::kTypeSystem);
    EXPECT_NE(got, nullptr);
    id = got ? got->getConnectionId() : 0;
    // Unlike admit, nothing waits here for an acceptance on the raw socket; the caller reads that
    // socket with readPacket when it needs to.
    host.serverAcceptClient(id, 0, 0);
    return raw;
}

void TransportTest::connectedPair(Qorv::Sockets::StreamSocket*& a, Qorv::Sockets::StreamSocket*& b)
{
    Qorv::Sockets::Address bound;
    Qorv::Sockets::StreamSocket* server = listening(bound);
    ASSERT_EQ(vNetFuns::vSocket(&a, 0, 0), 0);
    ASSERT_EQ(vNetFuns::vConnect(a, bound), 0);
    // Waits up to the timeout for a's connection to be queued, so that vAccept never runs against
    // an empty backlog.
    ASSERT_TRUE(server->IsConnectionAvailable(20000));
    Qorv::Sockets::Address peer;
    ASSERT_EQ(vNetFuns::vAccept(&b, server, peer), 0);
    b->SetNonBlockingOption(false);
    b->SetReceiveTimeoutOption(20000);
}
