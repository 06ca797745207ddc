/*
 * Exercises the socket library through its Manager: which types it creates, interface lookup by
 * id, create, read and write edge cases, stream connect and accept, transfer, and refused
 * connects. It also checks that options read back as they were set, that datagrams report their
 * sender, some IPAddress helpers, and that socket memory goes through the installed allocator. The
 * fixture keeps every socket it creates and releases them all in its destructor. Sockets are
 * created by CreateSocket without a host descriptor; Create must be called before they bind,
 * connect or listen.
 */
#include "core/allocator/ICoreAllocator.h"
#include "platform/net/DatagramSocket.h"
#include "platform/net/IPAddress.h"
#include "platform/net/Manager.h"
#include "platform/net/SocketAllocator.h"
#include "platform/net/StreamSocket.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace Qorv::Sockets;

namespace {

// Sockets made through a manager and released at the end of the test.
class SocketTest : public ::testing::Test {
protected:
    template <typename T> T* make(SocketType type)
    {
        // CreateSocket returns a Socket, which make casts to the class matching the requested type
        // without checking it.
        Socket* s = m_Manager.CreateSocket(type);
        m_Made.push_back(s);
        return static_cast<T*>(s);
    }
    ~SocketTest() override
    {
        for (Socket* s : m_Made)
            s->Release();
    }

    // Port 0 asks the host to choose a free port when binding, and GetAddress then reports the
    // port it chose.
    static Address loopback(uint16_t port = 0)
    {
        Address a;
        a.SetIPv4Host(0x7F000001);
        a.SetPortHost(port);
        return a;
    }

    StreamSocket* listener(Address& bound)
    {
        auto* s = make<StreamSocket>(kSocketTypeStream);
        EXPECT_TRUE(s->Create());
        EXPECT_TRUE(s->Bind(loopback()));
        EXPECT_TRUE(s->StartListen(4));
        EXPECT_TRUE(s->GetAddress(bound));
        return s;
    }

    // A loopback port nothing listens on.
    uint16_t closedPort()
    {
        // The port is bound and then closed without listening, so a connect to it is refused.
        auto* s = make<StreamSocket>(kSocketTypeStream);
        EXPECT_TRUE(s->Create());
        EXPECT_TRUE(s->Bind(loopback()));
        Address bound;
        EXPECT_TRUE(s->GetAddress(bound));
        s->Close();
        return bound.GetPortHost();
    }

    Manager m_Manager;
    std::vector<Socket*> m_Made;
};

} // namespace

TEST_F(SocketTest, ManagerMakesStreamAndDatagramSocketsOnly)
{
    EXPECT_TRUE(m_Manager.Init());
    EXPECT_TRUE(m_Manager.IsInitialized());
    // Only the stream and datagram types are created. Every other value, including -1, gives null.
    for (int type : {0, 1, 4, -1})
        EXPECT_EQ(m_Manager.CreateSocket(SocketType(type)), nullptr) << type;
    auto* stream = make<StreamSocket>(kSocketTypeStream);
    auto* datagram = make<DatagramSocket>(kSocketTypeDatagram);
    ASSERT_NE(stream, nullptr);
    ASSERT_NE(datagram, nullptr);
    // A new socket has no host descriptor until Create is called.
    EXPECT_FALSE(stream->IsCreated());
    EXPECT_TRUE(m_Manager.Shutdown());
    EXPECT_FALSE(m_Manager.IsInitialized());

    Manager other;
    // SetManager returns the manager that was installed before the call, so the second call hands
    // back &other and restores the original.
    Manager* before = SetManager(&other);
    EXPECT_EQ(GetManager(), &other);
    EXPECT_EQ(SetManager(before), &other);
}

TEST_F(SocketTest, InterfacesBySocketClass)
{
    auto* stream = make<StreamSocket>(kSocketTypeStream);
    auto* datagram = make<DatagramSocket>(kSocketTypeDatagram);
    // The casts to the interface types can change the pointer value, so ids that ask for an
    // interface must return these adjusted views instead of the object itself.
    void* streamView = static_cast<IStreamSocket*>(stream);
    void* datagramView = static_cast<IDatagramSocket*>(datagram);
    struct Case {
        uint32_t id;
        void* stream;
        void* datagram;
    };
    // Shared ids resolve on both classes, class-specific ids only on their own class, and an
    // unknown id on neither.
    const Case cases[] = {
        {kIdSocketInterface, stream, datagram},
        {kIdSocket, stream, datagram},
        {kIdStreamSocket, stream, nullptr},
        {kIdStreamInterface, streamView, nullptr},
        {kIdDatagramSocket, nullptr, datagram},
        {kIdDatagramInterface, nullptr, datagramView},
        {0x12345678, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(stream->AsInterface(c.id), c.stream) << std::hex << c.id;
        EXPECT_EQ(datagram->AsInterface(c.id), c.datagram) << std::hex << c.id;
    }
}

TEST_F(SocketTest, EdgeCasesOfCreateReadAndWrite)
{
    auto* s = make<StreamSocket>(kSocketTypeStream);
    char byte = 0;
    // No descriptor yet: a zero size is answered without any host call.
    EXPECT_EQ(s->Read(&byte, 0, 0), 0);
    EXPECT_EQ(s->Write(&byte, 0, 0), 0);
    EXPECT_EQ(*s->GetLastError(), 0);
    EXPECT_EQ(s->Read(&byte, 1, 0), -1);
    EXPECT_NE(*s->GetLastError(), 0);
    EXPECT_TRUE(s->Create());
    const int descriptor = s->GetSocketId();
    // A second Create fails and keeps the descriptor from the first.
    EXPECT_FALSE(s->Create());
    EXPECT_EQ(s->GetSocketId(), descriptor);
    EXPECT_EQ(s->GetConnectStatus(), kConnectStatusNone);
}

TEST_F(SocketTest, StreamConnectAcceptAndTransfer)
{
    Address bound;
    StreamSocket* server = listener(bound);
    EXPECT_EQ(server->GetConnectStatus(), kConnectStatusListening);
    EXPECT_NE(bound.GetPortHost(), 0);

    auto* client = make<StreamSocket>(kSocketTypeStream);
    ASSERT_TRUE(client->Create());
    bool connected = false;
    // The last argument is the time-out in milliseconds, and connected reports whether the
    // connection completed within it.
    ASSERT_TRUE(client->Connect(bound, connected, 5000));
    EXPECT_TRUE(connected);
    EXPECT_EQ(client->GetConnectStatus(), kConnectStatusConnected);
    bool blocking = true;
    ASSERT_TRUE(client->GetNonBlockingOption(blocking));
    EXPECT_FALSE(blocking) << "the connect restores the blocking mode";

    EXPECT_TRUE(server->IsConnectionAvailable(5000));
    auto* peer = make<StreamSocket>(kSocketTypeStream);
    bool accepted = false;
    ASSERT_TRUE(server->Accept(peer, accepted));
    EXPECT_TRUE(accepted);
    Address peerAddress;
    ASSERT_TRUE(peer->GetPeerAddress(peerAddress));
    EXPECT_EQ(peerAddress.GetIPv4Host(), 0x7F000001u);
    EXPECT_TRUE(peer->IsConnected());

    ASSERT_EQ(client->Write("hello", 5, 0), 5);
    // GetWaitingDataSize waits up to its time-out for data, then reports how many bytes are
    // waiting.
    EXPECT_EQ(peer->GetWaitingDataSize(5000), 5);
    EXPECT_EQ(
        peer->IsReadableAndOrWritable(kIOTypeRead | kIOTypeWrite, 0), kIOTypeRead | kIOTypeWrite);
    char got[8] = {};
    ASSERT_EQ(peer->Read(got, sizeof got, 0), 5);
    EXPECT_STREQ(got, "hello");
    EXPECT_FALSE(peer->IsWaitingDataAvailable(0));

    // The peer goes away: reading gives the end, writing an error, no signal.
    client->Close();
    EXPECT_TRUE(peer->IsWaitingDataAvailable(5000));
    // A read of 0 after the peer has closed marks the end of the stream.
    EXPECT_EQ(peer->Read(got, sizeof got, 0), 0);
    int result = 0;
    // The first writes may still succeed while the host buffers them, so the loop repeats until
    // one returns a negative value. Reaching it shows the socket reports an error instead of
    // raising a signal that would end the process.
    for (int i = 0; i < 100 && result >= 0; ++i)
        result = peer->Write("x", 1, 0);
    EXPECT_EQ(result, -1);
}

TEST_F(SocketTest, ARefusedConnectIsAFailure)
{
    auto* client = make<StreamSocket>(kSocketTypeStream);
    ASSERT_TRUE(client->Create());
    // Both the unlimited time-out (-1) and a 5-second one must report the refusal as a failure.
    for (int timeout : {-1, 5000}) {
        bool connected = true;
        EXPECT_FALSE(client->Connect(loopback(closedPort()), connected, timeout)) << timeout;
        EXPECT_FALSE(connected);
        EXPECT_EQ(client->GetConnectStatus(), kConnectStatusNone);
        // The socket is closed and created again so that the next attempt starts from a new
        // descriptor.
        client->Close();
        ASSERT_TRUE(client->Create());
    }
}

TEST_F(SocketTest, OptionsReadBackAsSet)
{
    auto* s = make<StreamSocket>(kSocketTypeStream);
    ASSERT_TRUE(s->Create());
    bool on = false;
    int value = 0;
    ASSERT_TRUE(s->SetLingerOption(true, 2));
    ASSERT_TRUE(s->GetLingerOption(on, value));
    EXPECT_TRUE(on);
    EXPECT_EQ(value, 2);
    // 0x10003 keeps only its low 16 bits, so the linger time reads back as 3.
    ASSERT_TRUE(s->SetLingerOption(true, 0x10003)); // cut to 16 bits
    ASSERT_TRUE(s->GetLingerOption(on, value));
    EXPECT_EQ(value, 3);

    struct Flag {
        const char* what;
        bool (Socket::*set)(bool);
        bool (Socket::*get)(bool&);
    };
    const Flag flags[] = {
        {"non-blocking", &Socket::SetNonBlockingOption, &Socket::GetNonBlockingOption},
        {"reuse", &Socket::SetReuseAddressOption, &Socket::GetReuseAddressOption},
        {"keep-alive", &Socket::SetKeepAliveOption, &Socket::GetKeepAliveOption},
        {"no delay", &Socket::SetSendDelayOption, &Socket::GetSendDelayOption},
        {"route", &Socket::SetRouteOption, &Socket::GetRouteOption},
        {"out of band inline", &Socket::SetOOBOption, &Socket::GetOOBOption},
    };
    for (const Flag& f : flags) {
        // Each flag is set to true and then to false, so a getter that always returns one constant
        // fails on one of the two.
        for (bool wanted : {true, false}) {
            ASSERT_TRUE((s->*f.set)(wanted)) << f.what;
            ASSERT_TRUE((s->*f.get)(on)) << f.what;
            EXPECT_EQ(on, wanted) << f.what;
        }
    }
    // The host keeps time-outs in its own ticks (a few milliseconds).
    ASSERT_TRUE(s->SetSendTimeoutOption(50));
    ASSERT_TRUE(s->GetSendTimeoutOption(value));
    EXPECT_NEAR(value, 50, 10);
    ASSERT_TRUE(s->SetReceiveTimeoutOption(1500));
    ASSERT_TRUE(s->GetReceiveTimeoutOption(value));
    EXPECT_NEAR(value, 1500, 10);

    auto* d = make<DatagramSocket>(kSocketTypeDatagram);
    ASSERT_TRUE(d->Create());
    ASSERT_TRUE(d->SetBroadcastOption(true));
    ASSERT_TRUE(d->GetBroadcastOption(on));
    EXPECT_TRUE(on);
    ASSERT_TRUE(d->SetMulticastLoopbackOption(false));
    ASSERT_TRUE(d->GetMulticastLoopbackOption(on));
    EXPECT_FALSE(on);
    Address unknownFamily;
    // An address with family 0 is refused by AddMulticastMembership.
    unknownFamily.mFamily = 0;
    EXPECT_FALSE(d->AddMulticastMembership(unknownFamily, true));
}

TEST_F(SocketTest, DatagramsCarryTheirSender)
{
    auto* a = make<DatagramSocket>(kSocketTypeDatagram);
    auto* b = make<DatagramSocket>(kSocketTypeDatagram);
    ASSERT_TRUE(a->Create() && b->Create());
    ASSERT_TRUE(a->Bind(loopback()) && b->Bind(loopback()));
    Address aAddress, bAddress;
    ASSERT_TRUE(a->GetAddress(aAddress) && b->GetAddress(bAddress));
    // Write on a datagram socket sends to the peer address set here.
    b->SetPeerAddress(aAddress);
    ASSERT_EQ(b->Write("ping", 4, 0), 4);
    ASSERT_TRUE(a->IsWaitingDataAvailable(5000));
    char got[8] = {};
    Address from;
    ASSERT_EQ(a->Read(got, sizeof got, from, 0), 4);
    EXPECT_STREQ(got, "ping");
    // The sender reported by Read equals b's bound address, port included.
    EXPECT_EQ(from, bAddress);
}

TEST(IPAddressTest, InterfaceHelpers)
{
    // All IPv4 entries, counted through the positional lookup.
    int all = 0;
    Address entry;
    // Entries are counted by asking for index 0, 1, 2 and so on until the lookup fails.
    while (IPAddress::GetCurrentMachineAddress(entry, all, kFamilyIPv4))
        ++all;
    // An unknown interface name gives the entry count, one past the last valid index.
    EXPECT_EQ(IPAddress::GetInterfaceIndex("no-such-interface", kFamilyIPv4), all);
    // Index -1 succeeds exactly when at least one IPv4 entry exists.
    EXPECT_EQ(IPAddress::GetCurrentMachineAddress(entry, -1, kFamilyIPv4), all > 0);

    uint8_t mac[6];
    std::memset(mac, 0xFF, sizeof mac);
    // A call with 1 as its second argument fails and clears all six bytes, overwriting the 0xFF
    // filler.
    EXPECT_FALSE(GetMACAddress(mac, 1));
    for (uint8_t byte : mac)
        EXPECT_EQ(byte, 0);

    Address a;
    a.SetIPv4Host(0xC0000201);
    char text[32];
    IPAddress::ConvertAddressToString(a, text, sizeof text, true);
    EXPECT_STREQ(text, "192.0.2.1");
    IPAddress::ConvertAddressToString(a, text, sizeof text, false);
    // Without dotted form, the text is the decimal value of the mAddress field.
    EXPECT_EQ(std::string(text), std::to_string(a.mAddress));

    char name[8];
    // The name is cut to fit the 8-byte buffer and stays terminated within it.
    IPAddress::GetCurrentMachineName(name, sizeof name);
    EXPECT_GT(std::strlen(name), 0u);
    EXPECT_LT(std::strlen(name), sizeof name);
}

namespace {

// Records the library's allocations by name.
class RecordingAllocator : public Qorv::Allocator::ICoreAllocator {
public:
    // Each allocation records its name and raises the count of live blocks, which Free lowers
    // again.
    void* Alloc(size_t size, const char* name, unsigned) override
    {
        names.push_back(name);
        ++live;
        return new char[size];
    }
    void* Alloc(size_t size, const char* name, unsigned flags, unsigned, unsigned) override
    {
        return Alloc(size, name, flags);
    }
    void Free(void* block, size_t) override
    {
        --live;
        delete[] static_cast<char*>(block);
    }
    std::vector<std::string> names;
    int live = 0;
};

} // namespace

TEST(SocketAllocatorTest, SocketsComeFromAndReturnToTheLibrarysAllocator)
{
    RecordingAllocator recording;
    // The allocator is installed before the manager exists, so both sockets are created through
    // it.
    SetAllocator(&recording);
    Manager manager;
    Socket* stream = manager.CreateSocket(kSocketTypeStream);
    Socket* datagram = manager.CreateSocket(kSocketTypeDatagram);
    EXPECT_EQ(recording.names,
        (std::vector<std::string> {"TavrinSockets/StreamSocket", "TavrinSockets/DatagramSocket"}));
    // AddRef and Release return the new reference count. A fresh socket starts at 1.
    EXPECT_EQ(stream->AddRef(), 2);
    EXPECT_EQ(stream->Release(), 1);
    EXPECT_EQ(recording.live, 2);
    // The block is returned to the allocator only when the count reaches 0, so live drops from 2
    // to 0 after the final releases.
    EXPECT_EQ(stream->Release(), 0);
    EXPECT_EQ(datagram->Release(), 0);
    EXPECT_EQ(recording.live, 0);
    // The recorder is cleared before it goes out of scope so the library no longer holds it.
    SetAllocator(nullptr);
}
