/*
 * Tests the vNetFuns helpers that keep connection records and wrap the socket layer. Connection
 * records form a doubly linked list headed by whatever the enqueue and remove helpers return. Each
 * record carries a transmit ring of {offset, length} slots whose free space canTxPacket measures.
 * The net id is a CRC-32 of a device property text, or of the MAC address when the property is
 * absent. The socket tests install a fresh Manager for each test, release every socket they made
 * and restore the previous manager afterwards.
 */
#include "engine/txutility/TXUtil.h"
#include "net/NetworkConnection.h"
#include "net/vNetFuns.h"
#include "platform/net/IPAddress.h"
#include "platform/net/Manager.h"
#include "platform/net/StreamSocket.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace Qorv::Sockets;

TEST(NetFunsTest, ConnectionLists)
{
    // The records sit in one array so that their addresses stay fixed while the list links them by
    // pointer.
    auto records = std::make_unique<NetworkConnection[]>(3);
    NetworkConnection* a = &records[0];
    NetworkConnection* b = &records[1];
    NetworkConnection* c = &records[2];
    for (int i = 0; i < 3; ++i) {
        vNetFuns::initConn(&records[i]);
        records[i].m_uId = unsigned(10 + i);
    }
    // Enqueuing onto an empty list (null head) makes the record the head. Later enqueues append
    // behind it and return the same head.
    NetworkConnection* head = vNetFuns::enqueueConnection(a, nullptr);
    EXPECT_EQ(head, a);
    head = vNetFuns::enqueueConnection(b, head);
    head = vNetFuns::enqueueConnection(c, head);
    EXPECT_EQ(head, a);
    // findConnection matches on m_uId: c was given 10 + 2 = 12, and no record has 13.
    EXPECT_EQ(vNetFuns::findConnection(12, head), c);
    EXPECT_EQ(vNetFuns::findConnection(13, head), nullptr);

    head = vNetFuns::removeConnection(b, head); // middle: the head stays
    EXPECT_EQ(head, a);
    EXPECT_EQ(a->m_pNext, c);
    EXPECT_EQ(c->m_pPrev, a);
    head = vNetFuns::removeConnection(a, head); // head: its successor
    EXPECT_EQ(head, c);
    head = vNetFuns::removeConnection(c, head); // the only element
    EXPECT_EQ(head, nullptr);
}

namespace {

// A ring holding `packets` of {offset, length}, oldest first.
void fill(NetworkConnection& c, std::vector<NetworkConnection::Slot> packets, int firstSlot)
{
    // initConn resets the record first, so a case never inherits slots from the previous one.
    vNetFuns::initConn(&c);
    c.m_usReadSlot = uint16_t(firstSlot);
    for (const NetworkConnection::Slot& s : packets) {
        // Packets fill consecutive slots from firstSlot, wrapping modulo kSlots, so the slot
        // indices can wrap as well as the byte offsets.
        c.m_Slots[(firstSlot + c.m_usUsedSlots) % NetworkConnection::kSlots] = s;
        ++c.m_usUsedSlots;
    }
    // The write slot is left just past the newest packet, matching a ring filled by real sends.
    c.m_usWriteSlot = uint16_t((firstSlot + c.m_usUsedSlots) % NetworkConnection::kSlots);
}

} // namespace

TEST(NetFunsTest, RoomInTheTransmitRing)
{
    struct Case {
        const char* what;
        std::vector<NetworkConnection::Slot> packets;
        int firstSlot;
        int fits; // the largest size that fits
    };
    // The byte ring holds 16384 bytes, as the empty case shows. In the third case the newest
    // packet starts at 16000 and runs 1000 bytes, so it ends at 17000 - 16384 = 616, and the free
    // gap before the oldest, at 10000, is 10000 - 616 = 9384. Adding {616, 100} moves the end to
    // 716, which leaves 9284. In the last two cases the used bytes total 16384 and the newest ends
    // exactly where the oldest begins, so nothing fits.
    const Case cases[] = {
        {"empty", {}, 0, 16384},
        {"one packet at the start", {{0, 100}}, 0, 16284},
        {"newest crosses the end", {{10000, 6000}, {16000, 1000}}, 8, 9384},
        {"newest wrapped to the start", {{10000, 6000}, {16000, 1000}, {616, 100}}, 9, 9284},
        {"16384 bytes queued after a wrap", {{8000, 8384}, {0, 8000}}, 9, 0},
        {"newest ends where the oldest begins", {{500, 15884}, {0, 500}}, 3, 0},
    };
    auto connection = std::make_unique<NetworkConnection>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fill(*connection, c.packets, c.firstSlot);
        // Checking both fits and fits + 1 pins the boundary exactly, so an off-by-one in either
        // direction fails.
        EXPECT_TRUE(vNetFuns::canTxPacket(connection.get(), c.fits));
        EXPECT_FALSE(vNetFuns::canTxPacket(connection.get(), c.fits + 1));
    }
}

TEST(NetFunsTest, NetIdIsTheChecksumOfTheUniqueIdText)
{
    const unsigned char abc[] = {'a', 'b', 'c'};
    // This pins the checksum helper and seed that the net id is built from, so the expectations
    // below can use the constant directly.
    EXPECT_EQ(tarnex::TXUtil::crc32(1, abc, 3), 0xCBA7F2E7u);

    const uint32_t before = vNetFuns::getMyNetId();
    // The injected reader answers only the unique-id property, so the net id becomes the checksum
    // of its text.
    vNetFuns::setPropertyReader([](const char* name) {
        return std::string(std::string(name) == "sys.dev.uniqueID" ? "abc" : "");
    });
    EXPECT_EQ(vNetFuns::getMACAddressAsInt(nullptr), 0xCBA7F2E7u);
    EXPECT_EQ(vNetFuns::getMyNetId(), 0xCBA7F2E7u);

    // Without a unique id the MAC address is used, else the id stays.
    vNetFuns::setPropertyReader(nullptr);
    uint8_t mac[6];
    // With no reader, the result depends on the host: the checksum of the six MAC bytes when
    // GetMACAddress succeeds, or the previous id when it fails.
    const uint32_t expected
        = GetMACAddress(mac, 0) ? tarnex::TXUtil::crc32(1, mac, 6) : 0xCBA7F2E7u;
    EXPECT_EQ(vNetFuns::getMACAddressAsInt(nullptr), expected);

    // Setting 0 makes getMyNetId derive the id again through the same path, so it lands on the
    // same expected value.
    vNetFuns::setMyNetId(0);
    EXPECT_EQ(vNetFuns::getMyNetId(), expected);
    // The saved id is written straight into the field so that later tests see the process-wide id
    // as it was before.
    vNetFuns::m_uiClientID = before;
}

TEST(NetFunsTest, MakeAddrStoresNetworkOrder)
{
    Address a;
    // A nonzero byte in the unused tail shows that makeAddr clears the whole address, not only the
    // fields it sets.
    a.mRest[3] = 9;
    vNetFuns::makeAddr(&a, 0x7F000001, 5001);
    EXPECT_EQ(a.mLength, 16);
    EXPECT_EQ(a.mFamily, kFamilyIPv4);
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&a);
    const uint8_t expected[16] = {16, kFamilyIPv4, 0x13, 0x89, 127, 0, 0, 1};
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(bytes[i], expected[i]) << i;
    EXPECT_EQ(a.mRest[3], 0);
}

class NetFunsSocketTest : public ::testing::Test {
protected:
    // SetManager returns the manager that was installed, which TearDown puts back.
    void SetUp() override { m_pPrevious = SetManager(&m_Manager); }
    void TearDown() override
    {
        // Null entries are skipped because a failed accept still records its output through keep.
        for (StreamSocket* s : m_Made) {
            if (s != nullptr)
                s->Release();
        }
        SetManager(m_pPrevious);
    }
    StreamSocket* keep(StreamSocket* s)
    {
        m_Made.push_back(s);
        return s;
    }
    // A listening socket on a loopback port of the host's choice.
    StreamSocket* listenOnLoopback(Address& bound)
    {
        StreamSocket* s = nullptr;
        // A port of 0 in the bound address lets the host pick a free port, and GetAddress then
        // reports which one it chose.
        EXPECT_EQ(vNetFuns::vSocket(&s, 0, 0), 0);
        keep(s);
        Address any;
        vNetFuns::makeAddr(&any, 0x7F000001, 0);
        EXPECT_EQ(vNetFuns::vBind(s, any), 0);
        EXPECT_EQ(vNetFuns::vListen(s, 10), 0);
        EXPECT_TRUE(s->GetAddress(bound));
        return s;
    }

    Manager m_Manager;
    Manager* m_pPrevious = nullptr;
    std::vector<StreamSocket*> m_Made;
};

TEST_F(NetFunsSocketTest, SocketsAreMadeWithTheTransportsOptions)
{
    StreamSocket* s = nullptr;
    ASSERT_EQ(vNetFuns::vSocket(&s, 0, 0), 0);
    keep(s);
    bool on = false;
    int value = 0;
    EXPECT_TRUE(s->GetSendDelayOption(on) && on);
    EXPECT_TRUE(s->GetNonBlockingOption(on) && on);
    EXPECT_TRUE(s->GetLingerOption(on, value) && on);
    // A linger time of 2 means a close waits up to two seconds for unsent data.
    EXPECT_EQ(value, 2) << "a close waits seconds, not half an hour";
    EXPECT_TRUE(s->GetSendTimeoutOption(value));
    EXPECT_NEAR(value, 50, 10); // kept in the host's ticks

    // With no manager installed, vSocket fails with code 2. The output pointer is preset to a
    // non-null value to prove that the failure writes null into it.
    SetManager(nullptr);
    StreamSocket* none = reinterpret_cast<StreamSocket*>(1);
    EXPECT_EQ(vNetFuns::vSocket(&none, 0, 0), 2);
    EXPECT_EQ(none, nullptr);
}

TEST_F(NetFunsSocketTest, TheListenQueueHoldsEveryClientUntilAccepted)
{
    Address bound;
    StreamSocket* listening = listenOnLoopback(bound);
    // Five clients connect before the host accepts any: none is turned away.
    for (int i = 0; i < 5; ++i) {
        StreamSocket* client = nullptr;
        ASSERT_EQ(vNetFuns::vSocket(&client, 0, 0), 0);
        keep(client);
        EXPECT_EQ(vNetFuns::vConnect(client, bound), 0) << i;
    }
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(listening->IsConnectionAvailable(5000));
        StreamSocket* accepted = nullptr;
        Address peer;
        EXPECT_EQ(vNetFuns::vAccept(&accepted, listening, peer), 0) << i;
        keep(accepted);
        EXPECT_EQ(peer.GetIPv4Host(), 0x7F000001u);
        EXPECT_TRUE(accepted->IsConnected());
    }
    // Nothing left to accept.
    StreamSocket* nothing = nullptr;
    Address peer;
    // Once the queue is empty, vAccept reports code 5 instead of blocking.
    EXPECT_EQ(vNetFuns::vAccept(&nothing, listening, peer), 5);
    keep(nothing);
}

TEST_F(NetFunsSocketTest, FailuresMapToTheirCodes)
{
    Address bound;
    StreamSocket* listening = listenOnLoopback(bound);
    StreamSocket* second = nullptr;
    ASSERT_EQ(vNetFuns::vSocket(&second, 0, 0), 0);
    keep(second);
    // Binding a second socket to the listener's address and port fails with code 3.
    EXPECT_EQ(vNetFuns::vBind(second, bound), 3);
    listening->Close();
    // After the listener closes, a connect to its address is refused and mapped to code 6, and
    // listening again on the closed socket gives code 4.
    EXPECT_EQ(vNetFuns::vConnect(second, bound), 6);
    EXPECT_EQ(vNetFuns::vListen(listening, 1), 4);
}

TEST_F(NetFunsSocketTest, ReleasingAConnectionClosesItsSocket)
{
    auto connection = std::make_unique<NetworkConnection>();
    vNetFuns::initConn(connection.get());
    ASSERT_EQ(vNetFuns::vSocket(&connection->m_pSocket, 0, 0), 0);
    // Both the open flag and the keep-alive flag are set, so the checks can show which one
    // releaseConn keeps.
    connection->m_cFlags = NetworkConnection::kFlagOpen | NetworkConnection::kFlagKeepAliveDue;
    connection->m_uRemoteNetId = 77;
    vNetFuns::releaseConn(connection.get());
    EXPECT_EQ(connection->m_pSocket, nullptr);
    // releaseConn clears only the open flag and the remote net id and closes the socket. The
    // keep-alive flag survives.
    EXPECT_EQ(connection->m_cFlags, NetworkConnection::kFlagKeepAliveDue);
    EXPECT_EQ(connection->m_uRemoteNetId, 0u);
    vNetFuns::queueConnForRemoval(connection.get());
    // queueConnForRemoval marks the record by setting a flag. It leaves the record's memory alone,
    // which is what lets the unique_ptr free it here.
    EXPECT_TRUE(connection->m_cFlags & NetworkConnection::kFlagRemovalQueued);
}
