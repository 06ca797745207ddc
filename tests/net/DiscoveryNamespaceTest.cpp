// Discovery between two devices on a network of the test's own: two network
// namespaces joined by a veth pair, each with a route for multicast. The
// discovery clock runs 5 times faster than real time, and every wait is for
// an event (bounded only as a safety net), never for a fixed time.
#include "net/NetBrowser.h"
#include "net/NetService.h"
#include "net/discovery/DiscoveryClock.h"
#include "net/discovery/NetServiceBrowser.h"
#include "net/vNetFuns.h"
#include "platform/net/DatagramSocket.h"
#include "platform/net/Manager.h"
#include "platform/net/NetworkNamespace.h"
#include "platform/net/StreamSocket.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace Qorv::Sockets;
using Qorv::Bonjour::DiscoveryClock;

namespace {

// A game counts as heard for a discovery second after its answer: 200 ms of
// real time here, which a thread kept waiting on a loaded machine still
// makes (at 20 times, 50 ms were sometimes missed).
constexpr int kClockScale = 5;
constexpr uint32_t kHostA = 0x0AD50701; // 10.213.7.1
constexpr uint32_t kHostB = 0x0AD50702;
constexpr uint32_t kHostB2 = 0x0AD50703;
constexpr auto kSafety = std::chrono::seconds(20);

bool run(const std::string& command)
{
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

constexpr const char* kNamespaceDir = "/run/netns";

bool isMountPoint(const std::string& path)
{
    std::ifstream mounts("/proc/self/mountinfo");
    std::string line;
    while (std::getline(mounts, line)) {
        std::istringstream fields(line);
        std::string id, parent, device, root, point;
        if (fields >> id >> parent >> device >> root >> point && point == path) {
            return true;
        }
    }
    return false;
}

// The two namespaces, made for the suite and removed after it. The first
// "ip netns add" on a machine makes the namespace folder and a shared bind
// mount of it, which "ip netns del" leaves. Each suite run (the tests may
// run as parallel processes) unmounts it after its own namespaces are gone;
// the unmount is refused while any other namespace is still mounted in there,
// and "ip netns add" makes the mount again when it is needed. The folder is
// removed when this run made it and it is empty.
struct TestNetwork {
    std::string a, b, linkA, linkB;
    bool made = false;
    bool hadFolder = false;

    TestNetwork()
    {
        struct stat folder;
        hadFolder = stat(kNamespaceDir, &folder) == 0;
        const std::string tag = "dvv" + std::to_string(getpid());
        a = tag + "a";
        b = tag + "b";
        linkA = tag + "x";
        linkB = tag + "y";
    }

    bool make()
    {
        made = run("ip netns add " + a) && run("ip netns add " + b)
            && run("ip link add " + linkA + " netns " + a + " type veth peer name " + linkB
                + " netns " + b)
            && run("ip -n " + a + " addr add 10.213.7.1/24 dev " + linkA)
            && run("ip -n " + b + " addr add 10.213.7.2/24 dev " + linkB)
            && run("ip -n " + b + " addr add 10.213.7.3/24 dev " + linkB)
            && run("ip -n " + a + " link set " + linkA + " up")
            && run("ip -n " + b + " link set " + linkB + " up")
            && run("ip -n " + a + " link set lo up") && run("ip -n " + b + " link set lo up")
            && run("ip -n " + a + " route add 224.0.0.0/4 dev " + linkA)
            && run("ip -n " + b + " route add 224.0.0.0/4 dev " + linkB);
        return made;
    }

    ~TestNetwork()
    {
        run("ip netns del " + a);
        run("ip netns del " + b);
        // Parallel first adds can stack a mount each.
        while (isMountPoint(kNamespaceDir) && umount2(kNamespaceDir, 0) == 0) { }
        if (!hadFolder) {
            rmdir(kNamespaceDir);
        }
    }
};

TestNetwork* g_network = nullptr;

// What a NetBrowser's owner hears, with the discovery clock's time.
struct Heard {
    std::mutex mutex;
    std::condition_variable changed;
    struct Event {
        uint32_t address;
        uint32_t port;
        bool found;
        int64_t atMs;
    };
    std::vector<Event> events;

    static void callback(void* user, uint32_t ipv4, uint32_t port, bool found)
    {
        auto* self = static_cast<Heard*>(user);
        std::lock_guard<std::mutex> lock(self->mutex);
        self->events.push_back({ipv4, port, found, DiscoveryClock::NowMs()});
        self->changed.notify_all();
    }

    // Waits for the n-th event (1-based); false when it never came.
    bool waitFor(size_t n)
    {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, kSafety, [&] { return events.size() >= n; });
    }

    size_t count()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return events.size();
    }
};

Address ipv4(uint32_t address, uint16_t port)
{
    Address a;
    a.SetIPv4Host(address);
    a.SetPortHost(port);
    return a;
}

class DiscoveryNamespaceTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        g_network = new TestNetwork();
        if (getuid() != 0 || !g_network->make()) {
            delete g_network;
            g_network = nullptr;
        }
    }
    static void TearDownTestSuite()
    {
        delete g_network;
        g_network = nullptr;
    }

    void SetUp() override
    {
        if (g_network == nullptr)
            GTEST_SKIP() << "cannot create network namespaces here (needs root and iproute2's ip); "
                            "discovery between devices is not tested";
        m_pPrevious = SetManager(&m_Manager);
        DiscoveryClock::SetScale(kClockScale);
    }
    void TearDown() override
    {
        if (g_network == nullptr)
            return;
        DiscoveryClock::SetScale(1);
        vNetFuns::setInterfaceName(vNetFuns::kDefaultInterfaceName);
        SetManager(m_pPrevious);
    }

    // A datagram socket made inside namespace `ns`, bound to `address`.
    DatagramSocket* udp(const std::string& ns, const Address& address, bool joinGroup = false)
    {
        NetworkNamespaceScope inside(ns.c_str());
        EXPECT_TRUE(inside.IsEntered());
        auto* s = static_cast<DatagramSocket*>(m_Manager.CreateSocket(kSocketTypeDatagram));
        m_Sockets.emplace_back(s, [](DatagramSocket* d) { d->Release(); });
        EXPECT_TRUE(s->Create());
        s->SetReuseAddressOption(true);
        if (joinGroup) {
            EXPECT_TRUE(s->AddMulticastMembership(ipv4(0xE00001FF, 0), true));
        }
        EXPECT_TRUE(s->Bind(address));
        return s;
    }

    static void send(DatagramSocket* s, const std::string& text, const Address& to)
    {
        char datagram[128] = {};
        std::memcpy(datagram, text.data(), text.size());
        ASSERT_EQ(s->Write(datagram, 128, to, 0), 128);
    }

    // The next datagram's text, or "" when none comes within the safety net.
    static std::string receive(DatagramSocket* s, Address& from, int waitMs = 20000)
    {
        if (!s->IsWaitingDataAvailable(waitMs))
            return "";
        char datagram[129] = {};
        const int n = s->Read(datagram, 128, from, 0);
        return n == 128 ? std::string(datagram) : "short:" + std::to_string(n);
    }

    Manager m_Manager;
    Manager* m_pPrevious = nullptr;
    std::vector<std::unique_ptr<DatagramSocket, void (*)(DatagramSocket*)>> m_Sockets;
};

} // namespace

TEST_F(DiscoveryNamespaceTest, ABrowserFindsAPublishedGameAndLosesItWhenItStops)
{
    // Host A: a listening game socket and its published record.
    StreamSocket* listening = nullptr;
    std::unique_ptr<::NetService> published;
    {
        NetworkNamespaceScope inside(g_network->a.c_str());
        ASSERT_TRUE(inside.IsEntered());
        vNetFuns::setInterfaceName(g_network->linkA.c_str());
        ASSERT_EQ(vNetFuns::vSocket(&listening, 0, 0), 0);
        Address port;
        vNetFuns::makeAddr(&port, 0, 5001);
        ASSERT_EQ(vNetFuns::vBind(listening, port), 0);
        ASSERT_EQ(vNetFuns::vListen(listening, 0), 0);
        published = std::make_unique<::NetService>(u"Host", "classic");
        ASSERT_EQ(published->init(listening), 1);
        EXPECT_EQ(published->getDiscoveryService()->getHostAddress().GetIPv4Host(), kHostA);
    }
    // Device B browses.
    Heard heard;
    auto browser = std::make_unique<NetBrowser>("classic");
    browser->setConnectionCallback(&Heard::callback, &heard);
    {
        NetworkNamespaceScope inside(g_network->b.c_str());
        vNetFuns::setInterfaceName("");
        ASSERT_EQ(browser->init(), 1);
    }
    ASSERT_TRUE(heard.waitFor(1));
    EXPECT_EQ(heard.events[0].address, ipv4(kHostA, 0).mAddress);
    EXPECT_EQ(heard.events[0].port, 5001u);
    EXPECT_TRUE(heard.events[0].found);
    ASSERT_EQ(browser->getCount(), 1);
    char name[128];
    IPAddress::GetCurrentMachineName(name, sizeof name);
    EXPECT_EQ(browser->getServiceName(0), name);
    EXPECT_EQ(browser->getServiceSocketInfo(0), ipv4(kHostA, 5001));

    // The host stops announcing: the browser loses it.
    published.reset();
    ASSERT_TRUE(heard.waitFor(2));
    EXPECT_FALSE(heard.events[1].found);
    EXPECT_EQ(browser->getCount(), 0);
    browser.reset();
    listening->Close();
    listening->Release();
}

TEST_F(DiscoveryNamespaceTest, FoundAfterTheSecondAnswerLostASecondAfterTheLast)
{
    const std::string type = NetBrowser::kServiceType;
    DatagramSocket* group = udp(g_network->a, ipv4(0xE00001FF, 3007), true);
    DatagramSocket* answers = udp(g_network->a, ipv4(kHostA, 5002));
    Heard heard;
    auto browser = std::make_unique<NetBrowser>("classic");
    browser->setConnectionCallback(&Heard::callback, &heard);
    {
        NetworkNamespaceScope inside(g_network->b.c_str());
        ASSERT_EQ(browser->init(), 1);
    }
    const std::string record = type + "||5002|scripted";
    // Answers one query of a browser cycle; returns the discovery time.
    auto answerOnce = [&] {
        Address from;
        EXPECT_EQ(receive(group, from), type);
        send(answers, record, from);
        return DiscoveryClock::NowMs();
    };
    answerOnce();
    // Two browser cycles later (queries keep coming), still nothing reported.
    Address ignored;
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(receive(group, ignored), type);
    EXPECT_EQ(heard.count(), 0u) << "a single answer is not yet a found game";
    int64_t last = answerOnce();
    ASSERT_TRUE(heard.waitFor(1));
    EXPECT_TRUE(heard.events[0].found);
    EXPECT_EQ(heard.events[0].port, 5002u);
    // A few more answers, then silence.
    for (int i = 0; i < 3; ++i)
        last = answerOnce();
    ASSERT_TRUE(heard.waitFor(2));
    EXPECT_FALSE(heard.events[1].found);
    EXPECT_GE(heard.events[1].atMs - last, 1000) << "lost only a second after its last answer";
    browser.reset();
}

TEST_F(DiscoveryNamespaceTest, TheResponderAnswersItsExactTypeFromItsGamePortAndNeverItself)
{
    const std::string type = NetBrowser::kServiceType;
    // Made inside A, where it finds its device's address.
    std::unique_ptr<Qorv::Bonjour::NetService> responder;
    {
        NetworkNamespaceScope inside(g_network->a.c_str());
        responder = std::make_unique<Qorv::Bonjour::NetService>();
        ASSERT_EQ(responder->initWithType(type, "", 5003), 0);
        responder->publish();
        ASSERT_EQ(responder->getState(), Qorv::Bonjour::NetServiceBase::kStatePublishing);
    }
    DatagramSocket* wrongType = udp(g_network->b, ipv4(kHostB2, 0));
    DatagramSocket* ownQuery = udp(g_network->a, ipv4(kHostA, 0));
    DatagramSocket* right = udp(g_network->b, ipv4(kHostB, 0));
    const Address group = ipv4(0xE00001FF, 3007);
    // Sent in this order: an answer to the first two would come before the
    // answer to the third.
    send(wrongType, type + "X", group);
    send(ownQuery, type, group);
    send(right, type, group);
    Address from;
    EXPECT_EQ(receive(right, from), type + "||5003|" + responder->getHostName());
    EXPECT_EQ(from, ipv4(kHostA, 5003));
    EXPECT_FALSE(wrongType->IsWaitingDataAvailable(0)) << "a longer type is another type";
    EXPECT_FALSE(ownQuery->IsWaitingDataAvailable(0)) << "the responder ignores its own device";
    responder->stop();
}

TEST_F(DiscoveryNamespaceTest, StoppingABrowserRemovesEveryServiceItListed)
{
    // One answer only: the service is listed but never reported found.
    DatagramSocket* group = udp(g_network->a, ipv4(0xE00001FF, 3007), true);
    DatagramSocket* answers = udp(g_network->a, ipv4(kHostA, 5004));
    struct Recorder : Qorv::Bonjour::NetServiceBrowserDelegate {
        std::vector<std::string> events;
        void netServiceBrowserDidFindService(
            Qorv::Bonjour::NetServiceBrowser*, Qorv::Bonjour::NetService*, bool) override
        {
            events.push_back("found");
        }
        void netServiceBrowserWillSearch(Qorv::Bonjour::NetServiceBrowser*) override
        {
            events.push_back("search");
        }
        void netServiceBrowserDidRemoveService(
            Qorv::Bonjour::NetServiceBrowser*, Qorv::Bonjour::NetService* s, bool) override
        {
            events.push_back("removed " + s->getServiceHostName());
        }
    } recorder;
    std::unique_ptr<Qorv::Bonjour::NetServiceBrowser> browser;
    {
        NetworkNamespaceScope inside(g_network->b.c_str());
        browser = std::make_unique<Qorv::Bonjour::NetServiceBrowser>();
        browser->setDelegate(&recorder);
        browser->searchForServicesOfType(NetBrowser::kServiceType);
    }
    Address from;
    ASSERT_EQ(receive(group, from), NetBrowser::kServiceType);
    send(answers, std::string(NetBrowser::kServiceType) + "||5004|once", from);
    // The browser's next queries show it has passed its read of the answer.
    for (int i = 0; i < 4; ++i)
        ASSERT_EQ(receive(group, from), NetBrowser::kServiceType);
    browser->stop();
    EXPECT_EQ(recorder.events, (std::vector<std::string> {"search", "removed once"}));
}
