// Reachability: the status the device's flags give, and the host's flags
// from its routing table.
#include "platform/net/DeviceFacts.h"
#include "platform/net/HostDeviceFacts.h"
#include "sdk/KorrinNetworkReachability.h"
#include "sdk/SdkFixture.h"

#include <gtest/gtest.h>

using namespace Platform::Net;

namespace {

// Each one-letter alias is a single reachability flag bit, and the case tables combine them with
// |.
constexpr uint32_t R = kReachabilityReachable;
constexpr uint32_t W = kReachabilityIsWWAN;
constexpr uint32_t c = kReachabilityConnectionRequired;
constexpr uint32_t C = kReachabilityConnectionOnTraffic;
constexpr uint32_t D = kReachabilityConnectionOnDemand;
constexpr uint32_t i = kReachabilityInterventionRequired;
constexpr uint32_t d = kReachabilityIsDirect;

// The SDK's log prints once a core is made.
class ReachabilityTest : public SdkTest::Fixture { };

// With no R the status is 0. R alone or R with d gives 2. R with W gives 1 even when c is set. R
// with c gives 0 unless C or D is also set, and adding i to c and D brings it back to 0. W with d
// but no R is 0.
TEST_F(ReachabilityTest, FlagsGiveTheStatus)
{
    struct Case {
        uint32_t flags;
        bool localWiFi;
        int status;
    } cases[] = {
        {0, false, 0},
        {R, false, 2},
        {R | d, false, 2},
        {R | W, false, 1},
        {R | W | c, false, 1},
        {R | c, false, 0},
        {R | c | C, false, 2},
        {R | c | D, false, 2},
        {R | c | D | i, false, 0},
        {W | d, false, 0},
        {R, true, 0},
        {R | d, true, 2},
        {d, true, 0},
    };
    for (const Case& k : cases)
        EXPECT_EQ(KorrinNetworkReachability::statusFromFlags(k.flags, k.localWiFi), k.status)
            << KorrinNetworkReachability::flagText(k.flags, k.localWiFi);
    EXPECT_EQ(KorrinNetworkReachability::flagText(R | W | d, false),
        "Reachability Flag Status: WR ------d internet");
}

TEST_F(ReachabilityTest, HostFlagsComeFromTheBestRoute)
{
    using Route = HostDeviceFacts::Route;
    std::vector<Route> routes;
    // The header line is rejected, but the down0 line with flags 0000 still parses, which is why
    // four routes are expected.
    for (const char* line : {
             "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT",
             "eth0\t00000000\t0101A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0",
             "eth0\t0001A8C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\t0\t0\t0",
             "wwan0\t00000A0A\t00000000\t0001\t0\t0\t0\t0000FFFF\t0\t0\t0",
             "down0\t0000000B\t00000000\t0000\t0\t0\t0\t000000FF\t0\t0\t0",
         }) {
        Route route;
        if (HostDeviceFacts::ParseRouteLine(line, route))
            routes.push_back(route);
    }
    ASSERT_EQ(routes.size(), 4u);
    // The table's hex fields are swapped from their file byte order, so "0101A8C0" reads as
    // 0xC0A80101.
    EXPECT_EQ(routes[0].gateway, 0xC0A80101u);
    const std::vector<InterfaceAddress> own {{"eth0", 0xC0A80105u}};
    struct Case {
        uint32_t address;
        uint32_t flags;
    } cases[] = {
        {0, R}, {0xC0A80107u, R | d}, {0xC0A80105u, R | d | kReachabilityIsLocalAddress},
        {0x7F000001u, R | d | kReachabilityIsLocalAddress}, {0x0A0A0101u, R | d | W},
        {0x0B000001u, R}, // the route of a down interface is not taken
    };
    for (const Case& k : cases)
        EXPECT_EQ(HostDeviceFacts::FlagsFor(k.address, routes, own, false), k.flags) << k.address;
    // With no routes, only the final argument decides the result: false gives 0 and true gives R.
    EXPECT_EQ(HostDeviceFacts::FlagsFor(0, {}, own, false), 0u);
    EXPECT_EQ(HostDeviceFacts::FlagsFor(0, {}, own, true), R);
    // A wired default route: reachable, not wide-area.
    EXPECT_EQ(KorrinNetworkReachability::statusFromFlags(
                  HostDeviceFacts::FlagsFor(0, routes, own, false), false),
        KorrinNetworkReachability::kReachableViaWiFi);
}

TEST_F(ReachabilityTest, TargetsMustBeGiven)
{
    // A core is made first so that the SDK's log lines print and can be captured.
    KorrinBaseCore::getInstance();
    testing::internal::CaptureStdout();
    EXPECT_EQ(KorrinNetworkReachability::reachabilityWithHostName(""), nullptr);
    EXPECT_EQ(KorrinNetworkReachability::reachabilityWithAddress(""), nullptr);
    // "1.2.3" passes the empty check but fails address conversion, so it logs its own line with
    // the text.
    EXPECT_EQ(KorrinNetworkReachability::reachabilityWithAddress("1.2.3"), nullptr);
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_NE(output.find("Invalid hostname for reachability check"), std::string::npos);
    EXPECT_NE(output.find("Invalid ip address for reachability check"), std::string::npos);
    EXPECT_NE(output.find("Failed to convert the IP address string into a sockaddr_in: 1.2.3"),
        std::string::npos);
    EXPECT_NE(KorrinNetworkReachability::reachabilityWithHostName("example.org"), nullptr);
    EXPECT_TRUE(KorrinNetworkReachability::reachabilityForLocalWiFi()->isLocalWiFi());
}

} // namespace
