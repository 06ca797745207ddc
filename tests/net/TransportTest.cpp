/*
 * These tests drive the loopback transport end to end in three ways: full hosts and clients
 * exchanging packets, raw sockets that write and read the wire format byte by byte, and a bare
 * NetworkConnection whose send ring is driven by hand. On the wire, each packet starts with a
 * four-byte size. readPacket reads that size first, waits for the rest of the packet and then
 * hands the bytes to vPacket::cutPacket. The timing tests raise the clock scale before checking
 * thresholds of 30 s and more on the managers' clocks. Every wait rests on the fixture's bounded
 * polling.
 */
#include "TransportFixture.h"

#include "net/NetworkConnection.h"
#include "net/SyncGamePacket.h"
#include "net/TimeoutPacket.h"
#include "net/vNetFuns.h"

#include <cstring>

using Qorv::Sockets::StreamSocket;

namespace {

// Reads exactly n bytes from a blocking raw socket; false at the end or on error.
bool readAll(StreamSocket* s, char* out, int n)
{
    for (int got = 0; got < n;) {
        // Read may return fewer bytes than asked, so the loop continues from got; a result of 0 or
        // less ends it with false.
        const int r = s->Read(out + got, n - got, 0);
        if (r <= 0)
            return false;
        got += r;
    }
    return true;
}

// The next whole packet a raw socket receives.
std::unique_ptr<vPacket> readPacket(StreamSocket* s)
{
    char head[4];
    if (!readAll(s, head, 4))
        return nullptr;
    int32_t size = 0;
    // The size counts the whole packet, these four bytes included, which is why the copy below
    // keeps them at the front.
    std::memcpy(&size, head, 4);
    // A size outside the header and maximum bounds counts as no packet, rather than a read of that
    // many bytes.
    if (size < vPacket::kHeaderSize || size > vPacket::kMaxPacketSize)
        return nullptr;
    std::vector<char> bytes(static_cast<size_t>(size));
    std::memcpy(bytes.data(), head, 4);
    if (!readAll(s, bytes.data() + 4, size - 4))
        return nullptr;
    vPacket* p = nullptr;
    int used = 0;
    vPacket::cutPacket(bytes.data(), size, vPacket::kNetVersion, p, used);
    return std::unique_ptr<vPacket>(p);
}

void writeAll(StreamSocket* s, const std::vector<char>& bytes)
{
    for (size_t at = 0; at < bytes.size();) {
        const int n = s->Write(bytes.data() + at, int(bytes.size() - at), 0);
        // A fatal ASSERT here leaves only this helper; the calling test carries on and fails at
        // its later checks.
        ASSERT_GT(n, 0);
        at += size_t(n);
    }
}

} // namespace

TEST_F(TransportTest, PacketsFlowBothWaysInOrder)
{
    std::unique_ptr<VantryNetworkManager> h = host();
    ASSERT_NE(h, nullptr);
    EXPECT_TRUE(h->isHosting());
    std::vector<std::unique_ptr<VantryNetworkManager>> clients;
    std::vector<unsigned> ids;
    // Each client is admitted before the next one connects, so ids lines up with clients by index.
    for (int i = 0; i < 3; ++i) {
        clients.push_back(client(*h));
        ids.push_back(admit(*h, *clients.back()));
    }
    EXPECT_EQ(h->getAdmittedClients(), 3);
    for (uint8_t cmd = 1; cmd <= 3; ++cmd) {
        GamePacket p(GameCmd(cmd), 2);
        // kTxAllBut sends to every admitted client except ids[1], so clients 0 and 2 each expect
        // commands 1, 2 and 3 in that order.
        EXPECT_EQ(h->txPacket(&p, ids[1], vNetworkMgr::kTxAllBut), 0);
    }
    for (int i : {0, 2}) {
        for (int cmd = 1; cmd <= 3; ++cmd) {
            std::unique_ptr<GamePacket> got
                = nextOf<GamePacket>(*clients[size_t(i)], vPacket::kTypeGame);
            ASSERT_NE(got, nullptr);
            EXPECT_EQ(got->getCommand(), cmd);
            EXPECT_EQ(got->getPlayerId(), 2);
        }
    }
    GamePacket back(kGameCmdEndTurn, 1);
    // From a client, kTxOnly reaches the host, which tags the packet with the id of the connection
    // it came in on.
    ASSERT_EQ(clients[1]->txPacket(&back, 0, vNetworkMgr::kTxOnly), 0);
    std::unique_ptr<vPacket> got = next(*h, vPacket::kTypeGame);
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->getConnectionId(), ids[1]);
    EXPECT_EQ(clients[1]->popPacket(vPacket::kTypeGame), nullptr) << "nothing reached the sender";

    // A second connection on a client is refused.
    int id = 0;
    Qorv::Sockets::IPAddress address;
    EXPECT_EQ(clients[0]->createClient(id, address, 0), vNetworkMgr::kConnectionExists);
    // The last host is the connection's address.
    clients[0]->updateLastHost(unsigned(-1));
    // ip and port start at 1, so reading back a port of 0 after updateLastHost with unsigned(-1)
    // proves that getLastHostData wrote them.
    unsigned ip = 1;
    unsigned short port = 1;
    clients[0]->getLastHostData(ip, port);
    EXPECT_EQ(port, 0);
    int clientId = 0;
    auto fourth = client(*h, &clientId);
    // With the fourth client's real connection id, the recorded host matches the address that
    // client() connected to.
    fourth->updateLastHost(unsigned(clientId));
    fourth->getLastHostData(ip, port);
    Qorv::Sockets::Address expected;
    vNetFuns::makeAddr(&expected, 0x7F000001, h->getListeningPort());
    EXPECT_EQ(ip, expected.mAddress);
    EXPECT_EQ(port, expected.mPort);
}

// A burst of actions sent in one frame, four times what a ring holds at
// once, waits for room instead of being lost: every one arrives, in order.
TEST_F(TransportTest, ABurstLongerThanTheRingArrivesWholeAndInOrder)
{
    std::unique_ptr<VantryNetworkManager> h = host();
    ASSERT_NE(h, nullptr);
    std::unique_ptr<VantryNetworkManager> c = client(*h);
    const unsigned id = admit(*h, *c);
    // Both sides queue every packet before either one reads, so txPacket must wait for room in the
    // ring rather than fail.
    constexpr int kBurst = 4 * NetworkConnection::kSlots;
    for (int i = 0; i < kBurst; ++i) {
        GamePacket p(kGameCmdBuy, 1);
        p.initPayload(2);
        // The first payload byte carries the index, so the receiver can check the order.
        p.getData()[0] = uint8_t(i);
        ASSERT_EQ(h->txPacket(&p, id, vNetworkMgr::kTxOnly), 0) << i;
        // The same packet object is reused for the client's send, so both directions carry the
        // same sequence.
        ASSERT_EQ(c->txPacket(&p, 0, vNetworkMgr::kTxOnly), 0) << i;
    }
    for (vNetworkMgr* receiver :
        {static_cast<vNetworkMgr*>(c.get()), static_cast<vNetworkMgr*>(h.get())}) {
        for (int i = 0; i < kBurst; ++i) {
            std::unique_ptr<GamePacket> got = nextOf<GamePacket>(*receiver, vPacket::kTypeGame);
            ASSERT_NE(got, nullptr) << i;
            EXPECT_EQ(got->getData()[0], uint8_t(i));
        }
    }
}

TEST_F(TransportTest, WithEveryPortTakenNoServerStarts)
{
    if (!s_bPrivateNetwork)
        GTEST_SKIP() << "needs a network of its own (root) to take every game port";
    std::vector<StreamSocket*> taken;
    for (uint16_t port = vNetworkMgr::kFirstPort; port <= vNetworkMgr::kLastPort; ++port) {
        StreamSocket* s = nullptr;
        ASSERT_EQ(vNetFuns::vSocket(&s, 0, 0), 0);
        // Recorded in m_Raw so that TearDown releases every bound socket.
        m_Raw.push_back(s);
        Qorv::Sockets::Address any;
        vNetFuns::makeAddr(&any, 0, port);
        ASSERT_EQ(vNetFuns::vBind(s, any), 0);
    }
    VantryNetworkManager m(nullptr, nullptr);
    int unused = 0;
    // With every port from kFirstPort to kLastPort bound, createServer reports kBindFailed and no
    // host results.
    EXPECT_EQ(m.createServer(unused, u"Host", "classic"), vNetworkMgr::kBindFailed);
    EXPECT_FALSE(m.isHosting());
}

TEST_F(TransportTest, TheRingRefusesAnEleventhPacketAndBytesItHasNoRoomFor)
{
    VantryNetworkManager m(nullptr, nullptr);
    auto c = std::make_unique<NetworkConnection>();
    // This connection has no socket, so txPacket on it only queues into its ring, which lets the
    // test count slots and room.
    vNetFuns::initConn(c.get());
    GamePacket small(kGameCmdEndTurn);
    for (int i = 0; i < NetworkConnection::kSlots; ++i)
        ASSERT_EQ(m.txPacket(&small, c.get()), 0) << i;
    // Each small packet takes one slot, so after kSlots of them the next one is refused for want
    // of a slot, not of bytes.
    EXPECT_EQ(m.txPacket(&small, c.get()), vNetworkMgr::kTxNoSlot);

    vNetFuns::initConn(c.get());
    SyncGamePacket big;
    big.setDataSize(SyncGamePacket::kBufferSize); // 4018 bytes
    for (int i = 0; i < 4; ++i)
        ASSERT_EQ(m.txPacket(&big, c.get()), 0) << i;
    // Four 4018-byte packets fit but a fifth does not, and the refusal takes no slot, as the count
    // of 4 shows.
    EXPECT_EQ(m.txPacket(&big, c.get()), vNetworkMgr::kTxNoRoom);
    EXPECT_EQ(c->m_usUsedSlots, 4);
    EXPECT_EQ(m.txPacket(&small, c.get()), 0) << "a smaller packet still fits";

    // A packet no receiver could hold is refused whatever the room.
    vNetFuns::initConn(c.get());
    GamePacket huge(kGameCmdEndTurn);
    // kMaxPacketSize of payload plus the header is larger than any size readPacket accepts, so
    // even an empty ring refuses it.
    huge.initPayload(vPacket::kMaxPacketSize);
    EXPECT_EQ(m.txPacket(&huge, c.get()), vNetworkMgr::kTxNoRoom);
    EXPECT_EQ(c->m_usUsedSlots, 0);
}

TEST_F(TransportTest, APacketAcrossTheRingsEndArrivesWhole)
{
    VantryNetworkManager m(nullptr, nullptr);
    auto c = std::make_unique<NetworkConnection>();
    vNetFuns::initConn(c.get());
    StreamSocket* peer = nullptr;
    // c's socket and peer are the two ends of one loopback connection, so whatever connectionWrite
    // sends, peer reads.
    connectedPair(c->m_pSocket, peer);
    auto syncOf = [](char fill) {
        auto p = std::make_unique<SyncGamePacket>();
        std::memset(p->getData(), fill, 3000);
        p->setDataSize(3000); // 3018 bytes on the wire
        return p;
    };
    auto expect = [&](char fill) {
        std::unique_ptr<vPacket> got = readPacket(peer);
        ASSERT_NE(got, nullptr) << fill;
        const auto& sync = static_cast<const SyncGamePacket&>(*got);
        // The size check confirms that the whole 3000-byte payload arrived before its contents are
        // compared.
        ASSERT_EQ(sync.getDataSize(), 3000);
        EXPECT_EQ(std::string(sync.getData(), 3000), std::string(3000, fill));
    };
    for (char fill : {'a', 'b', 'c', 'd'})
        ASSERT_EQ(m.txPacket(syncOf(fill).get(), c.get()), 0);
    for (char fill : {'a', 'b', 'c'}) {
        // Each connectionWrite call sends exactly one packet, oldest first, and returns its 3018
        // bytes.
        ASSERT_EQ(m.connectionWrite(c.get()), 3018);
        expect(fill);
    }
    // 'e' ends at 15090; 'f' runs from there past the ring's end.
    ASSERT_EQ(m.txPacket(syncOf('e').get(), c.get()), 0);
    ASSERT_EQ(m.txPacket(syncOf('f').get(), c.get()), 0);
    // m_usWriteSlot is the next slot to fill, so the newest packet sits one slot before it,
    // wrapping: a write slot of 0 gives kSlots-1.
    const int newest
        = (c->m_usWriteSlot + NetworkConnection::kSlots - 1) % NetworkConnection::kSlots;
    // 15090 = 5 × 3018, which shows that f was stored directly after e and not moved to the start
    // of the ring.
    ASSERT_EQ(c->m_Slots[newest].m_usOffset, 15090);
    for (char fill : {'d', 'e', 'f'}) {
        ASSERT_EQ(m.connectionWrite(c.get()), 3018);
        expect(fill);
    }
    // Every queued packet has been sent, including the one that crossed the end, so no slot
    // remains in use.
    EXPECT_EQ(c->m_usUsedSlots, 0);
    vNetFuns::releaseConn(c.get());
    peer->Release();
}

TEST_F(TransportTest, AFifthClientIsDeniedWithReasonZeroAndStaysPending)
{
    std::unique_ptr<VantryNetworkManager> h = host();
    ASSERT_NE(h, nullptr);
    std::vector<std::unique_ptr<VantryNetworkManager>> clients;
    for (int i = 0; i < 4; ++i) {
        clients.push_back(client(*h));
        // Four admitted clients fill the host, so the fifth acceptance below is refused.
        admit(*h, *clients.back());
    }
    auto fifth = client(*h);
    SystemPacket request(kSysConnectRequest);
    ASSERT_EQ(fifth->txPacket(&request, 0, vNetworkMgr::kTxAll), 0);
    std::unique_ptr<vPacket> got = next(*h, vPacket::kTypeSystem);
    ASSERT_NE(got, nullptr);
    h->serverAcceptClient(got->getConnectionId(), 0, 1);
    std::unique_ptr<SystemPacket> denied = nextSystem(*fifth, kSysDenied);
    ASSERT_NE(denied, nullptr);
    EXPECT_EQ(payloadInt(*denied), 0);
    EXPECT_EQ(h->getAdmittedClients(), 4);
    // Once denied, the connection is neither counted nor available, yet it stays open: the waiting
    // message below still reaches the client.
    EXPECT_FALSE(h->isConnectionAvailable(got->getConnectionId()));
    // A pending connection can still be told to wait.
    h->serverWaitingClient(got->getConnectionId());
    std::unique_ptr<SystemPacket> waiting = nextSystem(*fifth, kSysWaiting);
    ASSERT_NE(waiting, nullptr);
}

TEST_F(TransportTest, BytesArrivingOneAtATimeStillParse)
{
    std::unique_ptr<VantryNetworkManager> h = host();
    ASSERT_NE(h, nullptr);
    StreamSocket* raw = rawClient(*h);
    GamePacket p(kGameCmdBuy, 1);
    p.initPayload(2);
    p.getData()[0] = 9;
    const std::vector<char> bytes = bytesOf(p);
    for (char byte : bytes)
        ASSERT_EQ(raw->Write(&byte, 1, 0), 1);
    std::unique_ptr<GamePacket> got = nextOf<GamePacket>(*h, vPacket::kTypeGame);
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->getCommand(), 3);
    EXPECT_EQ(got->getData()[0], 9);
}

TEST_F(TransportTest, EachPendingConnectionKeepsItsOwnBytes)
{
    std::unique_ptr<VantryNetworkManager> h = host();
    ASSERT_NE(h, nullptr);
    StreamSocket* a = rawClient(*h);
    StreamSocket* b = rawClient(*h);
    // Each names itself in its packet's sender field.
    GamePacket fromA(kGameCmdAuctionBid);
    fromA.setSenderId(111);
    GamePacket fromB(kGameCmdBuild);
    fromB.setSenderId(222);
    const std::vector<char> bytesA = bytesOf(fromA);
    const std::vector<char> bytesB = bytesOf(fromB);
    // Half of each first, then the rest: a shared buffer would mix them.
    ASSERT_EQ(a->Write(bytesA.data(), 10, 0), 10);
    ASSERT_EQ(b->Write(bytesB.data(), 10, 0), 10);
    ASSERT_EQ(a->Write(bytesA.data() + 10, int(bytesA.size()) - 10, 0), int(bytesA.size()) - 10);
    ASSERT_EQ(b->Write(bytesB.data() + 10, int(bytesB.size()) - 10, 0), int(bytesB.size()) - 10);
    std::unique_ptr<GamePacket> one = nextOf<GamePacket>(*h, vPacket::kTypeGame);
    std::unique_ptr<GamePacket> two = nextOf<GamePacket>(*h, vPacket::kTypeGame);
    ASSERT_NE(one, nullptr);
    ASSERT_NE(two, nullptr);
    // The host may report the two packets in either order, so they are put in sender order before
    // checking.
    if (one->getSenderId() == 222)
        std::swap(one, two);
    EXPECT_EQ(one->getSenderId(), 111);
    EXPECT_EQ(one->getCommand(), 1);
    EXPECT_EQ(two->getSenderId(), 222);
    EXPECT_EQ(two->getCommand(), 2);
    // Different connection ids show that the host tied each packet to the socket it came from.
    EXPECT_NE(one->getConnectionId(), two->getConnectionId());
}

TEST_F(TransportTest, BytesThatCannotBeAPacketEndTheConnection)
{
    std::unique_ptr<VantryNetworkManager> h = host();
    ASSERT_NE(h, nullptr);
    struct Case {
        const char* what;
        std::vector<char> bytes;
    };
    const Case cases[] = {
        {"size below the header", {5, 0, 0, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"size above any buffer", {0, 0x20, 0, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    // Each case uses a fresh raw socket, because the host closes the one that sent the bad bytes.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StreamSocket* raw = rawClient(*h);
        writeAll(raw, c.bytes);
        char byte;
        // Read returning 0 means the stream ended; the socket's receive timeout keeps the test
        // from hanging otherwise.
        EXPECT_EQ(raw->Read(&byte, 1, 0), 0) << "the host closed the connection";
    }
    // A packet of an unknown type with a sound size is skipped; the next one arrives.
    StreamSocket* raw = rawClient(*h);
    std::vector<char> unknown = {15, 0, 0, 0, 77, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2};
    GamePacket after(kGameCmdUseJailCard);
    const std::vector<char> good = bytesOf(after);
    // Both packets go out in one write, so the host must skip the unknown packet by its size to
    // reach the game packet.
    unknown.insert(unknown.end(), good.begin(), good.end());
    writeAll(raw, unknown);
    std::unique_ptr<GamePacket> got = nextOf<GamePacket>(*h, vPacket::kTypeGame);
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->getCommand(), 4);
}

TEST_F(TransportTest, TheFactoryCutsOnePacketPerCall)
{
    VantryNetworkManager m(nullptr, nullptr);
    GamePacket a(kGameCmdAuctionBid);
    SyncGamePacket b;
    b.setDataSize(5);
    std::vector<char> bytes = bytesOf(a);
    const std::vector<char> second = bytesOf(b);
    bytes.insert(bytes.end(), second.begin(), second.end());
    int used = -1;
    // Every prefix of the first packet is too short.
    for (int n = 0; n < a.getSize(); ++n) {
        // A prefix shorter than the first packet yields no packet and consumes nothing, which
        // leaves the bytes for the next call.
        EXPECT_EQ(m.enqueuePacket(bytes.data(), n, used, 6, 3), 0) << n;
        EXPECT_EQ(used, 0);
    }
    // Given both packets, one call cuts only the first and reports its size in used.
    ASSERT_EQ(m.enqueuePacket(bytes.data(), int(bytes.size()), used, 6, 3), 1);
    EXPECT_EQ(used, a.getSize());
    ASSERT_EQ(m.enqueuePacket(bytes.data() + used, int(bytes.size()) - used, used, 6, 3), 1);
    EXPECT_EQ(used, b.getSize());
    std::unique_ptr<vPacket> sync(m.popPacket(vPacket::kTypeSync));
    ASSERT_NE(sync, nullptr);
    // The last argument, 3, becomes the queued packet's connection id.
    EXPECT_EQ(sync->getConnectionId(), 3u);
    // Only one sync packet was queued; the game packet sits in its own queue.
    EXPECT_EQ(m.popPacket(vPacket::kTypeSync), nullptr);
    std::unique_ptr<vPacket> game(m.popPacket(vPacket::kTypeGame));
    ASSERT_NE(game, nullptr);

    // A keep-alive for a connection that is not listed is consumed all the same.
    TimeoutPacket keepAlive;
    std::vector<char> k = bytesOf(keepAlive);
    ASSERT_EQ(m.enqueuePacket(k.data(), int(k.size()), used, 6, 99), 1);
    // A result of 1 with used 13 shows the keep-alive was cut, yet no timeout packet is queued for
    // connection 99.
    EXPECT_EQ(used, 13);
    EXPECT_EQ(m.popPacket(vPacket::kTypeTimeout), nullptr);
}

TEST_F(TransportTest, SessionCommandsOnlyTheDeviceMakesAreRefusedFromTheWire)
{
    VantryNetworkManager m(nullptr, nullptr);
    struct Case {
        int command;
        bool queued;
    };
    // "Client dropped" and "host lost" come only from this device's own
    // transport; the peer's other session commands are queued.
    const Case cases[] = {{kSysClientDropped, false}, {kSysLostHost, false},
        {kSysConnectRequest, true}, {kSysBoot, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        // Each command gets the same 8-byte payload, so only the command differs between cases.
        SystemPacket p(uint8_t(c.command));
        p.initPayload(8);
        std::vector<char> bytes = bytesOf(p);
        int used = -1;
        ASSERT_EQ(m.enqueuePacket(bytes.data(), int(bytes.size()), used, 6, 3), 1);
        EXPECT_EQ(used, p.getSize());
        std::unique_ptr<vPacket> got(m.popPacket(vPacket::kTypeSystem));
        // Every case is consumed in full; only whether it reaches the system queue depends on the
        // command.
        EXPECT_EQ(got != nullptr, c.queued);
    }
}

TEST_F(TransportTest, KeepAlivesCrossAboutOnceASecondAndKeepTheConnection)
{
    // A scale of 20 lets the loop below reach 45 s on the host's clock, past the 30 s of silence
    // after which the next test expects a drop.
    vNetworkMgr::setClockScale(20.0f);
    std::unique_ptr<VantryNetworkManager> h = host();
    ASSERT_NE(h, nullptr);
    unsigned id = 0;
    StreamSocket* raw = rawAdmitted(*h, 1, id);
    // The host's first keep-alive comes as its connection starts; each later
    // one answers ours a second after it arrived.
    TimeoutPacket keepAlive;
    const std::vector<char> answer = bytesOf(keepAlive);
    float answeredAt = 0;
    // The loop ends by the host's clock rather than by a count, so the number of keep-alives read
    // varies with timing.
    for (int i = 0; h->getClock() < 45.0f; ++i) {
        std::unique_ptr<vPacket> k = readPacket(raw);
        ASSERT_NE(k, nullptr) << i;
        ASSERT_EQ(k->getType(), vPacket::kTypeTimeout);
        const float now = h->getClock();
        if (i > 0) {
            // The gap runs from our last answer to the host's next keep-alive, with both times
            // taken on the host's clock.
            EXPECT_GE(now - answeredAt, 1.0f) << i;
        }
        answeredAt = h->getClock();
        // Answering each keep-alive is what keeps this peer from being silent to the host.
        writeAll(raw, answer);
    }
    // Past 30 s of the host's clock, the connection lives on.
    EXPECT_TRUE(h->isConnectionAvailable(id));
    EXPECT_EQ(h->popPacket(vPacket::kTypeSystem), nullptr);
}

TEST_F(TransportTest, SilenceDropsTheClientAndLosesTheHost)
{
    // A high clock scale makes the 30 s limit on the managers' clocks come quickly.
    vNetworkMgr::setClockScale(100.0f);
    // Host side: an admitted peer that never answers.
    std::unique_ptr<VantryNetworkManager> h = host();
    ASSERT_NE(h, nullptr);
    unsigned id = 0;
    // This raw socket is never read or written, so the host hears nothing from the peer after
    // admitting it.
    rawAdmitted(*h, 4242, id);
    std::unique_ptr<SystemPacket> dropped = nextOf<SystemPacket>(*h, vPacket::kTypeSystem);
    ASSERT_NE(dropped, nullptr);
    EXPECT_GE(h->getClock(), 30.0f);
    EXPECT_EQ(dropped->getCommand(), kSysClientDropped);
    EXPECT_EQ(dropped->getConnectionId(), id);
    // The drop report carries the peer's net id, 4242 as passed to rawAdmitted, and then the
    // host's own net id at offset 4.
    EXPECT_EQ(payloadInt(*dropped, 0), 4242);
    EXPECT_EQ(payloadInt(*dropped, 4), int32_t(h->getMyNetId()));
    // Removal may come after the report, so the test polls for it instead of checking once.
    EXPECT_TRUE(waitFor([&] { return !h->isConnectionAvailable(id); }));
    EXPECT_EQ(h->getAdmittedClients(), 0);
    // A connection never admitted that says nothing is closed, unreported.
    StreamSocket* pending = rawClient(*h);
    char byte;
    // Read returns 0 once the host closes this never-admitted connection, and no drop is reported
    // for it.
    EXPECT_EQ(pending->Read(&byte, 1, 0), 0);
    EXPECT_EQ(h->popPacket(vPacket::kTypeSystem), nullptr);

    // Client side: a host that accepts and then says nothing.
    Qorv::Sockets::IPAddress address;
    // Nothing ever calls vAccept on this socket, so the client's connection receives no traffic at
    // all.
    listening(address);
    VantryNetworkManager c(nullptr, nullptr);
    int connection = 0;
    ASSERT_EQ(c.createClient(connection, address, 0), 0);
    std::unique_ptr<SystemPacket> lost = nextSystem(c, kSysLostHost);
    ASSERT_NE(lost, nullptr);
    // The client also declares the host lost only after 30 s on its own clock.
    EXPECT_GE(c.getClock(), 30.0f);
}

TEST_F(TransportTest, KillingAClientStillDeliversTheLoss)
{
    std::unique_ptr<VantryNetworkManager> h = host();
    ASSERT_NE(h, nullptr);
    auto a = client(*h);
    auto b = client(*h);
    const unsigned idA = admit(*h, *a);
    const unsigned idB = admit(*h, *b);
    // One client ends its connection: both sides hear of it.
    a->killClient();
    std::unique_ptr<SystemPacket> lost = nextSystem(*a, kSysLostHost);
    ASSERT_NE(lost, nullptr);
    std::unique_ptr<SystemPacket> dropped = nextSystem(*h, kSysClientDropped);
    ASSERT_NE(dropped, nullptr);
    EXPECT_EQ(dropped->getConnectionId(), idA);
    // The other goes away with its whole transport, as a killed program would.
    b.reset();
    dropped = nextOf<SystemPacket>(*h, vPacket::kTypeSystem);
    ASSERT_NE(dropped, nullptr);
    EXPECT_EQ(dropped->getConnectionId(), idB);
    EXPECT_EQ(h->getAdmittedClients(), 0);
}

TEST_F(TransportTest, ABootedClientGetsItsQueuedPacketsThenTheEnd)
{
    std::unique_ptr<VantryNetworkManager> h = host();
    ASSERT_NE(h, nullptr);
    auto a = client(*h);
    const unsigned id = admit(*h, *a);
    SystemPacket boot(kSysBoot);
    // The boot packet is queued before serverBootClient, so it must still be sent before the
    // connection ends.
    ASSERT_EQ(h->txPacket(&boot, id, vNetworkMgr::kTxOnly), 0);
    h->serverBootClient(id);
    std::unique_ptr<SystemPacket> first = nextSystem(*a, kSysBoot);
    ASSERT_NE(first, nullptr);
    // The client sees the queued boot first and only then loses the host, so queued packets go out
    // before the close.
    std::unique_ptr<SystemPacket> lost = nextSystem(*a, kSysLostHost);
    ASSERT_NE(lost, nullptr);
    std::unique_ptr<SystemPacket> dropped = nextSystem(*h, kSysClientDropped);
    ASSERT_NE(dropped, nullptr);
    EXPECT_EQ(h->popPacket(vPacket::kTypeSystem), nullptr) << "reported once";
}
