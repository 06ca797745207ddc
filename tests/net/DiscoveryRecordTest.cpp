/*
 * Tests, with no network traffic, the record text that discovery services exchange, in the form
 * type, name, port and host joined by '|'. Local services build this text and heard services are
 * parsed from it. ServiceEvents and CallbackLog turn delegate calls and C-style callbacks into
 * values that can be compared. NetBrowser is driven by calling its browser-delegate methods
 * directly with a null browser and services built by heard(). It keeps a list of at most ten hosts
 * and reports every change. The last two tests check that NetworkBridge installs and removes a
 * sockets manager and that the game-level NetService puts its port, or an unknown-port value, into
 * its record.
 */
#include "net/NetBrowser.h"
#include "net/NetService.h"
#include "net/NetworkBridge.h"
#include "net/discovery/NetService.h"
#include "platform/net/Manager.h"

#include <gtest/gtest.h>

#include <memory>

#include <string>
#include <tuple>
#include <vector>

using Discovered = Qorv::Bonjour::NetService;
using Qorv::Sockets::IPAddress;

namespace {

IPAddress ipv4(uint32_t address, uint16_t port = 0)
{
    IPAddress a;
    a.SetIPv4Host(address);
    a.SetPortHost(port);
    return a;
}

// Records what a discovery service tells its delegate.
struct ServiceEvents : Qorv::Bonjour::NetServiceDelegate {
    std::vector<std::string> events;
    // A non-null error is logged as "?" so any case expecting "not resolved" fails when one
    // arrives.
    void netServiceDidNotResolve(Discovered*, void* error) override
    {
        events.push_back(error == nullptr ? "not resolved" : "?");
    }
    void netServiceDidResolveAddress(Discovered*) override { events.push_back("resolved"); }
    void netServiceDidNotPublish(Discovered*, void*) override { events.push_back("not published"); }
};

} // namespace

TEST(DiscoveryRecordTest, ALocalServiceJoinsItsFieldsIntoItsRecord)
{
    Discovered service;
    ASSERT_EQ(service.initWithType("_vantryclassic._tcp", "", 5003), 0);
    // The name is empty, so the type and port are separated by two '|' characters. The host part
    // is the device's own host name.
    EXPECT_EQ(service.getRecord(), "_vantryclassic._tcp||5003|" + service.getHostName());
    EXPECT_TRUE(service.isLocal());
    EXPECT_TRUE(service.isResolved());
    EXPECT_EQ(service.getAddress().GetPortHost(), 5003);
    EXPECT_EQ(service.getAddress().mAddress, service.getHostAddress().mAddress);

    // The separator cannot travel inside the type or the name.
    Discovered bad;
    // -1 when the type or name contains the separator, and the service stays unresolved.
    EXPECT_EQ(bad.initWithType("_a|b", "", 5001), -1);
    EXPECT_EQ(bad.initWithType("_ab", "x|y", 5001), -1);
    EXPECT_FALSE(bad.isResolved());
}

TEST(DiscoveryRecordTest, RecordsHeardAreSplitAtTheirFirstThreeSeparators)
{
    struct Case {
        const char* record;
        bool resolves;
        const char* type;
        const char* name;
        uint16_t port;
        const char* host;
    };
    // Only the first three '|' split the record, so "a|b|c" stays whole as the host. An empty host
    // still parses with port 5001 but does not resolve. Ports 0, 70000 and "50x1" all end as port
    // 0 and a failed init. Fewer than three separators fail with no fields kept.
    const Case cases[] = {
        {"_vantryclassic._tcp||5001|kitchen", true, "_vantryclassic._tcp", "", 5001, "kitchen"},
        {"_t|game|5016|a|b|c", true, "_t", "game", 5016, "a|b|c"},
        {"_t||5001|", false, "_t", "", 5001, ""},
        {"_t||0|host", false, "_t", "", 0, "host"},
        {"_t||70000|host", false, "_t", "", 0, "host"},
        {"_t||50x1|host", false, "_t", "", 0, "host"},
        {"_t||5001", false, "", "", 0, ""},
        {"no separators", false, "", "", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        Discovered service;
        ServiceEvents events;
        service.setDelegate(&events);
        EXPECT_EQ(service.initExternalServiceWithString(c.record, ipv4(0x0AD50701, 9999)) == 0,
            c.port != 0);
        EXPECT_FALSE(service.isLocal());
        // A zero timeout still produces exactly one delegate call before returning, either
        // resolved or not resolved.
        service.resolveWithTimeout(0);
        EXPECT_EQ(service.isResolved(), c.resolves);
        EXPECT_EQ(
            events.events, std::vector<std::string> {c.resolves ? "resolved" : "not resolved"});
        if (c.port != 0) {
            EXPECT_EQ(service.getType(), c.type);
            EXPECT_EQ(service.getName(), c.name);
            EXPECT_EQ(service.getServiceHostName(), c.host);
            EXPECT_EQ(service.getAddress(), ipv4(0x0AD50701, c.port));
        }
        // Only a local service can be published.
        events.events.clear();
        // A heard service is not local, so publishing fails through the delegate and the state
        // stays idle.
        service.publish();
        EXPECT_EQ(events.events, std::vector<std::string> {"not published"});
        EXPECT_EQ(service.getState(), Qorv::Bonjour::NetServiceBase::kStateIdle);
    }
}

namespace {

struct CallbackLog {
    std::vector<std::tuple<uint32_t, uint32_t, bool>> calls;
    // Has the C-style callback signature; the user pointer carries the log.
    static void record(void* user, uint32_t ipv4, uint32_t port, bool found)
    {
        static_cast<CallbackLog*>(user)->calls.emplace_back(ipv4, port, found);
    }
};

// Returns a raw new service that the caller owns; the test wraps each one in a unique_ptr. The
// address port is 0, while the record says 5001.
Discovered* heard(uint32_t address, const std::string& host)
{
    auto* s = new Discovered();
    s->initExternalServiceWithString("_vantryclassic._tcp||5001|" + host, ipv4(address));
    return s;
}

} // namespace

TEST(NetBrowserTest, KeepsTenHostsAndReportsEveryChange)
{
    NetBrowser browser("classic");
    CallbackLog log;
    browser.setConnectionCallback(&CallbackLog::record, &log);
    std::vector<std::unique_ptr<Discovered>> services;
    // i runs 0..10, so eleven hosts are offered and the last address ends in 0x0A.
    for (uint32_t i = 0; i < 11; ++i) {
        services.emplace_back(heard(0x0AD50700 + i, "host" + std::to_string(i)));
        browser.netServiceBrowserDidFindService(nullptr, services.back().get(), false);
    }
    // The eleventh is reported but not listed.
    EXPECT_EQ(browser.getCount(), 10);
    ASSERT_EQ(log.calls.size(), 11u);
    EXPECT_EQ(log.calls[10], std::make_tuple(ipv4(0x0AD5070A).mAddress, 5001u, true));
    EXPECT_EQ(browser.getServiceName(9), "host9");
    EXPECT_EQ(browser.getServiceName(10), "");
    EXPECT_EQ(browser.getServiceSocketInfo(10), IPAddress());
    // An out-of-range index, including a negative one, gives an empty name and a default address.
    EXPECT_EQ(browser.getServiceSocketInfo(-1), IPAddress());

    // Removing a listed host moves the later ones down.
    browser.netServiceBrowserDidRemoveService(nullptr, services[3].get(), false);
    EXPECT_EQ(browser.getCount(), 9);
    EXPECT_EQ(browser.getServiceName(3), "host4");
    EXPECT_EQ(browser.getServiceSocketInfo(8), ipv4(0x0AD50709, 5001));
    // Removing one that is not listed changes nothing but is still reported.
    browser.netServiceBrowserDidRemoveService(nullptr, services[10].get(), false);
    EXPECT_EQ(browser.getCount(), 9);
    EXPECT_EQ(log.calls.back(), std::make_tuple(ipv4(0x0AD5070A).mAddress, 5001u, false));
}

TEST(NetworkBridgeTest, InstallsOneManagerAndRemovesIt)
{
    using Qorv::VantryDavivov::NetworkBridge;
    // SetManager returns the previous manager, which is restored at the end. Clearing it first
    // lets the bridge install its own.
    Qorv::Sockets::Manager* before = Qorv::Sockets::SetManager(nullptr);
    ASSERT_EQ(NetworkBridge::CreateNetworkingBridge(), 1);
    Qorv::Sockets::Manager* installed = Qorv::Sockets::GetManager();
    ASSERT_NE(installed, nullptr);
    EXPECT_TRUE(installed->IsInitialized());
    // A second create succeeds without replacing the installed manager.
    EXPECT_EQ(NetworkBridge::CreateNetworkingBridge(), 1);
    EXPECT_EQ(Qorv::Sockets::GetManager(), installed);
    NetworkBridge::DestroyNetworkingBridge();
    EXPECT_EQ(Qorv::Sockets::GetManager(), nullptr);
    Qorv::Sockets::SetManager(before);
}

TEST(GameNetServiceTest, AnnouncesTheListeningPortOrUnknown)
{
    ::NetService unknown(u"A very long host name", "classic");
    // The host player name keeps only its first twelve characters.
    EXPECT_EQ(std::u16string(unknown.getHostPlayerName()), u"A very long ");
    EXPECT_EQ(unknown.init(nullptr), 1);
    EXPECT_EQ(unknown.getPort(), ::NetService::kUnknownPort);
    EXPECT_EQ(unknown.getType(), "_vantryclassic._tcp");
    ASSERT_NE(unknown.getDiscoveryService(), nullptr);
    // With no listening socket the port is kNumberUnknownPort, and the record carries it as 65535.
    EXPECT_EQ(unknown.getDiscoveryService()->getRecord(),
        "_vantryclassic._tcp||65535|" + unknown.getDiscoveryService()->getHostName());
}
