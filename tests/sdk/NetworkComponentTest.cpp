// The network component: refusals, the status and its verification and
// pings, suspension and shut-down of the network thread, and the URL helpers.
#include "sdk/KorrinConstants.h"
#include "sdk/KorrinNetworkReachability.h"
#include "sdk/KorrinServers.h"
#include "sdk/NetworkFixture.h"
#include "sdk/foundation/Application.h"

#include <cmath>
#include <cstring>

using namespace SdkTest;
using Korrin::Foundation::Dictionary;
using Korrin::Foundation::NotificationCenter;
using Korrin::Foundation::Url;
using Korrin::Foundation::Value;

namespace {

// Records each network status change notice, reading the component's status when the notice
// arrives (-1 if no component exists yet). It also drives the main run loop to measure ping
// intervals in virtual time.
class NetworkComponentTest : public NetworkFixture {
protected:
    void SetUp() override
    {
        NetworkFixture::SetUp();
        // The observer is keyed on this and removed in TearDown before the base fixture tears the
        // network down, so no notice reaches a fixture that is going away.
        NotificationCenter::defaultCenter().addObserver(this,
            KORRIN_NOTIFICATION_NETWORK_STATUS_CHANGE,
            [this](const Korrin::Foundation::Notification&) {
                std::lock_guard<std::mutex> guard(mLock);
                mStatuses.push_back(mNetwork != nullptr ? mNetwork->status() : -1);
                mChanged.notify_all();
            });
    }
    void TearDown() override
    {
        NotificationCenter::defaultCenter().removeObserver(this);
        NetworkFixture::TearDown();
    }
    // Waits for the latest recorded status to match. An earlier match followed by a different
    // notice does not count.
    bool WaitForStatus(int status)
    {
        std::unique_lock<std::mutex> lock(mLock);
        return mChanged.wait_for(lock, std::chrono::seconds(30),
            [&] { return !mStatuses.empty() && mStatuses.back() == status; });
    }
    std::vector<int> Statuses()
    {
        std::lock_guard<std::mutex> guard(mLock);
        return mStatuses;
    }
    // Waits (on the host's time) for work on the main queue.
    static void WaitForMainQueue()
    {
        // Polls up to 30000 times with 1 ms sleeps, about 30 s of host time, and stops as soon as
        // anything is pending. It never drains the queue itself.
        for (int i = 0; i < 30000 && Korrin::Foundation::MainQueue::pending() == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Waits for the network thread to ask the main thread for a ping timer,
    // puts it on the main loop and runs the loop until it fires; the virtual
    // seconds between the two.
    double NextPing()
    {
        // The loop numbers its timers in turn: the ping's is the one after a
        // probe's. Other work may reach the main queue first, and a pass with
        // no timer set would move the virtual clock on by an idle wait.
        const auto probe = mLoop.AddRepeatingTimer(1000000000000ull, [] {});
        // The probe is removed at once; only its number matters, since the ping timer requested
        // next is numbered probe + 1.
        mLoop.RemoveTimer(probe);
        // Virtual time when the ping is about to be attached; the interval is measured from here.
        const double attached = Now();
        // Up to three rounds of wait and drain, because the timer request may sit behind other
        // work on the main queue.
        for (int i = 0; i < 3 && !mLoop.HasTimer(probe + 1); ++i) {
            WaitForMainQueue();
            Korrin::Foundation::MainQueue::drain();
        }
        const uint64_t fired = mLoop.FiredTicks();
        // Runs loop passes until some timer fires or 1000 virtual seconds pass; the cap ends the
        // wait if no ping timer was ever attached.
        while (mLoop.FiredTicks() == fired && Now() < attached + 1000)
            mLoop.RunOnce();
        // Rounded to milliseconds so that clock-step rounding does not break exact comparisons;
        // 4.9999996 becomes 5.
        return std::round((Now() - attached) * 1000) / 1000;
    }

    std::mutex mLock;
    std::condition_variable mChanged;
    std::vector<int> mStatuses;
};

// Before setup the status is UNKNOWN, so the send is refused synchronously. The callback has
// already run once with a no-network error when sendGetRequest returns, and no request reaches the
// server.
TEST_F(NetworkComponentTest, SendsBeforeTheStartFailAtOnce)
{
    KorrinNetworkImpl::Options options;
    mNetwork = KorrinNetworkImpl::create(options);
    EXPECT_EQ(mNetwork->status(), KORRIN_NETWORK_UNKNOWN);
    Completion completion;
    const auto handle
        = mNetwork->sendGetRequest(Url::fromString(mServer.Url("/")), completion.Callback());
    EXPECT_EQ(completion.Calls(), 1);
    EXPECT_TRUE(handle->response()->isCompleted());
    ASSERT_NE(completion.Error(), nullptr);
    EXPECT_EQ(completion.Error()->code(), KorrinError::kCodeNoNetwork);
    EXPECT_EQ(completion.Error()->reason(),
        "No network connection, network status KORRIN_NETWORK_UNKNOWN");
    EXPECT_TRUE(mServer.Requests().empty());
}

// Reachable, both addresses failing: OK (presumed), then DEAD, then pings at
// 5, 10, 30 and 60 s, then every 60 s; the first success ends it.
TEST_F(NetworkComponentTest, DeadNetworkIsPingedWithGrowingIntervals)
{
    // Both verification addresses answer 500, so every check fails.
    mServer.Script("/first", {500, {}, "", {}, std::nullopt, false});
    mServer.Script("/second", {500, {}, "", {}, std::nullopt, false});
    StartNetwork({"/first", "/second"});
    ASSERT_TRUE(WaitForStatus(KORRIN_NETWORK_DEAD));
    // Exactly two notices: OK presumed from the wired interface, then DEAD once both addresses
    // have failed.
    EXPECT_EQ(Statuses(), (std::vector<int> {KORRIN_NETWORK_OK, KORRIN_NETWORK_DEAD}));
    std::vector<double> intervals;
    // Each NextPing gives the virtual seconds between the network thread's request for a ping
    // timer and that timer firing.
    for (int i = 0; i < 5; ++i)
        intervals.push_back(NextPing());
    EXPECT_EQ(intervals, (std::vector<double> {5, 10, 30, 60, 60}));
    // Letting the fifth ping's failure reach the main queue before rescripting makes sure that
    // ping still got the 500.
    WaitForMainQueue(); // the fifth ping failed
    mServer.Script("/first", {200, {}, "", {}, std::nullopt, false});
    NextPing();
    ASSERT_TRUE(WaitForStatus(KORRIN_NETWORK_OK));
    const auto requests = mServer.Requests();
    // Eight requests in all: two verification checks, five failed pings and the successful one.
    // Index 1 is the second address, tried after the first failed.
    ASSERT_EQ(requests.size(), 8u);
    EXPECT_EQ(requests[1].target, "/second");
    for (const auto& request : requests)
        EXPECT_EQ(request.method, "HEAD");
}

TEST_F(NetworkComponentTest, NoInterfaceGivesNoneAndAFailedCheckKeepsIt)
{
    // Reachability 0 means no interface.
    mFacts.SetReachability(0);
    mServer.Script("/first", {500, {}, "", {}, std::nullopt, false});
    StartNetwork({"/first", "/second"});
    EXPECT_EQ(mNetwork->status(), KORRIN_NETWORK_NONE);
    ASSERT_TRUE(mServer.WaitForRequests(1));
    // Lets the network thread finish handling the failed check, so any notice it would post is
    // recorded before the list is read.
    mNetwork->waitForNetworkThread();
    EXPECT_EQ(Statuses(), (std::vector<int> {KORRIN_NETWORK_NONE}));
}

// The cancelled verification's failure is not the current one's: it does not
// move on to the second address.
TEST_F(NetworkComponentTest, ForcedDetectionCancelsTheRunningVerification)
{
    // The first address holds its reply, so the first verification is still open when detection is
    // forced.
    mServer.Script("/first", {200, {}, "", {}, std::nullopt, true});
    StartNetwork({"/first", "/second"});
    ASSERT_TRUE(mServer.WaitForHeld());
    mNetwork->forceRedetectNetworkStatus();
    // The second request is the forced verification, also to /first. Both held replies go out
    // together at the Release below.
    ASSERT_TRUE(mServer.WaitForRequests(2));
    mNetwork->waitForNetworkThread();
    mServer.Release();
    // Up to about 30 s of host time for both exchanges to finish.
    for (int i = 0; i < 30000 && mNetwork->runningConnectionCount() > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(mNetwork->status(), KORRIN_NETWORK_OK);
    // Every request went to /first, so the cancelled check's ending did not lead to a try of
    // /second.
    for (const auto& request : mServer.Requests())
        EXPECT_EQ(request.target, "/first");
}

TEST_F(NetworkComponentTest, ReachabilityChangesRedetect)
{
    StartNetwork();
    EXPECT_EQ(mNetwork->status(), KORRIN_NETWORK_OK);
    EXPECT_TRUE(mNetwork->isNetworkWifi());
    mFacts.SetReachability(0);
    mFacts.AnnounceReachabilityChange();
    EXPECT_EQ(mNetwork->status(), KORRIN_NETWORK_OK); // the notice comes on the main thread
    Korrin::Foundation::MainQueue::drain();
    EXPECT_EQ(mNetwork->status(), KORRIN_NETWORK_OK); // only UNKNOWN becomes NONE at once
    // The Wi-Fi flag follows reachability as soon as the main queue is drained, even though the
    // status stays OK.
    EXPECT_FALSE(mNetwork->isNetworkWifi());
    // Reachable and direct but marked as WWAN still does not count as Wi-Fi.
    mFacts.SetReachability(kWired | Platform::Net::kReachabilityIsWWAN);
    mFacts.AnnounceReachabilityChange();
    Korrin::Foundation::MainQueue::drain();
    EXPECT_FALSE(mNetwork->isNetworkWifi());
}

// cleanup finishes both the ordinary and the background exchange synchronously, with the
// background one cancelled. It also ends the background task, resets the status to UNKNOWN without
// a notice and leaves no running connections.
TEST_F(NetworkComponentTest, CleanupEndsEverythingAndForgetsTheStatus)
{
    StartNetwork();
    mServer.Script("/slow", {200, {}, "", {}, std::nullopt, true});
    Completion ordinary;
    Completion background;
    mNetwork->sendRequest(Request("/slow"), ordinary.Callback());
    auto request = Request("/slow");
    request->setRunInBackground(true);
    mNetwork->sendRequest(request, background.Callback());
    ASSERT_TRUE(mServer.WaitForRequests(2));
    // The notice count before cleanup; the same count afterwards shows that the reset to UNKNOWN
    // posted nothing.
    const size_t notices = Statuses().size();
    mNetwork->cleanup();
    EXPECT_EQ(ordinary.Calls(), 1);
    EXPECT_EQ(background.Calls(), 1);
    EXPECT_EQ(background.Error()->code(), KorrinError::kCodeCancelled);
    EXPECT_EQ(Korrin::Foundation::Application::backgroundTaskCount(), 0u);
    EXPECT_EQ(mNetwork->status(), KORRIN_NETWORK_UNKNOWN);
    EXPECT_EQ(Statuses().size(), notices);
    EXPECT_EQ(mNetwork->runningConnectionCount(), 0u);
    mNetwork->setup(); // a new start detects again
    EXPECT_EQ(mNetwork->status(), KORRIN_NETWORK_OK);
}

// Handles kept past the network's end, and a network whose last owner is a
// callback that lets go on the network thread itself.
TEST_F(NetworkComponentTest, HandlesAndCallbacksMayOutliveTheNetwork)
{
    StartNetwork();
    mServer.Script("/a", {});
    Completion finished;
    const auto kept = mNetwork->sendRequest(Request("/a"), finished.Callback());
    ASSERT_TRUE(finished.Wait());
    mNetwork->cleanup();
    // Drops the fixture's reference, so the network goes while the kept handle still lives.
    mNetwork.reset();
    kept->cancel(); // its loop is gone: only logged
    kept->wait();
    // The handle still reports its earlier successful response.
    EXPECT_EQ(kept->response()->error(), nullptr);
    EXPECT_EQ(finished.Calls(), 1);

    // On the host's clock: its thread ends alone and may outlive the test.
    auto network = KorrinNetworkImpl::create({});
    // Drops what creating the network queued on the main queue, as StartNetwork also does before
    // setup.
    Korrin::Foundation::MainQueue::discard();
    network->setup();
    // Observes the network's lifetime without keeping it alive.
    std::weak_ptr<KorrinNetworkImpl> watch = network;
    LoopbackHttpServer other; // never answers here
    other.Script("/slow", {200, {}, "", {}, std::nullopt, true});
    Completion stranded;
    // This exchange parks on the other server, so it is still open when the network goes.
    const auto kept2 = network->sendRequest(
        KorrinHttpRequest::requestWithURL(Url::fromString(other.Url("/slow"))),
        stranded.Callback());
    ASSERT_TRUE(other.WaitForHeld());
    // The callback keeps the network; it goes with its exchange, which ends
    // on the network thread once the test has let go.
    mServer.Script("/held", {200, {}, "", {}, std::nullopt, true});
    Completion last;
    // The callback captures the network by value, so after network.reset() below it holds the last
    // reference.
    network->sendRequest(Request("/held"),
        [held = network, callback = last.Callback()](
            const std::shared_ptr<KorrinNetworkConnectionHandle>& handle) { callback(handle); });
    ASSERT_TRUE(mServer.WaitForHeld());
    network.reset();
    // Releasing lets the /held exchange finish on the network thread, where its callback runs and
    // lets go of the network.
    mServer.Release();
    ASSERT_TRUE(last.Wait());
    // Up to about 30 s of host time for the network object to be destroyed after that.
    for (int i = 0; i < 30000 && !watch.expired(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(watch.expired());
    ASSERT_TRUE(stranded.Wait()); // ended with the network, not left waiting
    EXPECT_EQ(stranded.Error()->code(), KorrinError::kCodeCancelled);
    // Like the first kept handle, this one can still be cancelled and waited on after its network
    // is gone.
    kept2->cancel();
    kept2->wait();
    other.Release();
    mServer.Release();
}

// Suspension cancels the ordinary exchange at once. The background one keeps running under one
// background task, which ends once its held reply is released and the network thread has finished.
TEST_F(NetworkComponentTest, SuspensionCancelsAllButBackgroundExchanges)
{
    StartNetwork();
    mServer.Script("/slow", {200, {}, "", {}, std::nullopt, true});
    Completion ordinary;
    Completion background;
    mNetwork->sendRequest(Request("/slow"), ordinary.Callback());
    auto request = Request("/slow");
    request->setRunInBackground(true);
    mNetwork->sendRequest(request, background.Callback());
    ASSERT_TRUE(mServer.WaitForRequests(2));
    mNetwork->suspend();
    ASSERT_TRUE(ordinary.Wait());
    EXPECT_EQ(ordinary.Error()->code(), KorrinError::kCodeCancelled);
    EXPECT_EQ(Korrin::Foundation::Application::backgroundTaskCount(), 1u);
    mServer.Release();
    ASSERT_TRUE(background.Wait());
    EXPECT_EQ(background.Error(), nullptr);
    mNetwork->waitForNetworkThread();
    EXPECT_EQ(Korrin::Foundation::Application::backgroundTaskCount(), 0u);
}

TEST_F(NetworkComponentTest, StatusNamesAndTheSameStatusPostsNothing)
{
    EXPECT_EQ(KorrinNetwork::stringFromKorrinNetworkStatus(0), "KORRIN_NETWORK_UNKNOWN");
    EXPECT_EQ(KorrinNetwork::stringFromKorrinNetworkStatus(3), "KORRIN_NETWORK_OK");
    // 4 is past the last named status and maps to a placeholder.
    EXPECT_EQ(KorrinNetwork::stringFromKorrinNetworkStatus(4), "<unknown enum value>");
    StartNetwork();
    const size_t notices = Statuses().size();
    // A forced redetection that again finds OK posts no notice, because the status did not change.
    mNetwork->forceRedetectNetworkStatus(); // OK again
    EXPECT_EQ(Statuses().size(), notices);
}

// The servers are configuration: without it nothing is asked, and the
// reason is told once however often the addresses are read.
TEST_F(NetworkComponentTest, ServerAddressesAreConfigurationOnly)
{
    // Each case gives settings to splice into the Info file, the expected verification addresses,
    // and the expected live and stage director addresses.
    struct Case {
        const char* settings;
        std::vector<std::string> verification;
        const char* live;
        const char* stage;
    } cases[] = {
        {"", {}, "", ""},
        {R"("KorrinVerificationAddresses": ["http://a/"])", {"http://a/", "http://a/"}, "", ""},
        {R"("KorrinVerificationAddresses": ["http://a/", "", 5, "http://b/", "http://c/"],
            "KorrinDirectorAddresses": {"live": "http://d/", "int": "http://e/", "stage": 7})",
            {"http://a/", "http://b/"}, "http://d/", ""},
    };
    // Drops kInfo's last character so extra keys can be spliced in; the closing brace is appended
    // again below.
    const std::string info(kInfo, std::strlen(kInfo) - 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        // A comma separates the extra keys from the existing ones only when there are extra keys.
        // The second case's single address comes back twice. The third keeps only the first two
        // valid text addresses and the text live entry, while the numeric stage entry counts as
        // absent.
        WriteBundleFile("Info", info + (*c.settings ? ", " : "") + c.settings + "}");
        EXPECT_EQ(KorrinServers::verificationAddresses(), c.verification);
        EXPECT_EQ(KorrinServers::directorAddress(kKorrinConfigurationLive), c.live);
        EXPECT_EQ(KorrinServers::directorAddress(kKorrinConfigurationStage), c.stage);
    }

    // Restores the plain Info file, which has neither kind of address, so the reasons for their
    // absence are logged.
    WriteBundleFile("Info", kInfo);
    testing::internal::CaptureStdout();
    // Three reads of each address plus a network setup, yet each reason may appear at most once in
    // the captured output.
    for (int i = 0; i < 3; ++i) {
        KorrinServers::verificationAddresses();
        KorrinServers::directorAddress(kKorrinConfigurationLive);
    }
    mNetwork = KorrinNetworkImpl::create(KorrinNetworkImpl::defaultOptions());
    Korrin::Foundation::MainQueue::discard();
    mNetwork->setup();
    const std::string output = testing::internal::GetCapturedStdout();
    for (const char* told : {"No network verification address", "No director address"}) {
        const size_t first = output.find(told);
        EXPECT_TRUE(first == std::string::npos || output.find(told, first + 1) == std::string::npos)
            << told;
    }
    EXPECT_EQ(mNetwork->status(), KORRIN_NETWORK_OK); // presumed from the interface
    EXPECT_EQ(mNetwork->runningConnectionCount(), 0u);
    // With no verification address no check request is sent.
    EXPECT_TRUE(mServer.Requests().empty());
}

// Array values repeat the key ("a=1&a=2"). Characters that could start a new pair or change a
// value (&, =, +, space, # and %) are percent-escaped, while / and ? stay as they are. Pairs come
// out in key order, so "n" precedes "path", and an empty dictionary gives an empty string.
TEST(NetworkUrlTest, ParameterStringsEscapeWhatCouldAddPairs)
{
    struct Case {
        Dictionary parameters;
        const char* text;
    } cases[] = {
        {{{"a", Value(Korrin::Foundation::Array {Value::integer(1), Value::integer(2)})}},
            "a=1&a=2"},
        {{{"q", "x&y=z+1"}}, "q=x%26y%3Dz%2B1"},
        {{{"q", "a b#c%"}}, "q=a%20b%23c%25"},
        {{{"path", "/a/b?c"}, {"n", Value::integer(7)}}, "n=7&path=/a/b?c"},
        {{{"u", "\xC3\xA9"}}, "u=%C3%A9"},
        {{}, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KorrinNetwork::generateParameterString(c.parameters), c.text);
        const auto parsed = KorrinNetwork::parseParameterString(c.text);
        // Only text values are compared after parsing back.
        for (const auto& [key, value] : c.parameters) {
            if (value.isText()) {
                EXPECT_EQ(parsed.get(key).text(), value.text()) << c.text;
            }
        }
    }
}

TEST(NetworkUrlTest, UrlsAreGeneratedAndParsed)
{
    // Without parameters the address comes back unchanged, and an address that does not parse
    // gives no URL.
    EXPECT_EQ(KorrinNetwork::generateURL("http://h/p", nullptr)->absoluteString(), "http://h/p");
    const Dictionary parameters {
        {"a", Value(Korrin::Foundation::Array {Value::integer(1), Value::integer(2)})}};
    EXPECT_EQ(KorrinNetwork::generateURL("http://h/p", &parameters)->absoluteString(),
        "http://h/p?a=1&a=2");
    EXPECT_FALSE(KorrinNetwork::generateURL("http://h/a b", nullptr));
    EXPECT_FALSE(KorrinNetwork::parseURL(std::nullopt));

    const auto plain = KorrinNetwork::parseURL(Url::fromString("http://h/p#frag"));
    // Without a query, both url and base_url keep the whole text, fragment included.
    EXPECT_EQ(*plain, (Dictionary {{"url", "http://h/p#frag"}, {"base_url", "http://h/p#frag"}}));
    // With a query, base_url stops before '?' and anchor holds the fragment. The repeated key a
    // keeps its last value 3, %41 is unescaped, and a key without '=' maps to an empty string.
    const auto full = KorrinNetwork::parseURL(Url::fromString("http://h/p?a=1&b=%41&c&a=3#top"));
    EXPECT_EQ(full->get("base_url").text(), "http://h/p");
    EXPECT_EQ(full->get("anchor").text(), "top");
    EXPECT_EQ(full->get("params").dictionary(), (Dictionary {{"a", "3"}, {"b", "A"}, {"c", ""}}));
    // A malformed escape is kept literally rather than making the parse fail.
    EXPECT_EQ(KorrinNetwork::parseParameterString("k=%zz").get("k").text(), "%zz");
}

TEST(NetworkUrlTest, UrlPartsAndValidity)
{
    struct Case {
        const char* text;
        bool valid;
        const char* scheme;
        const char* host;
        int port;
        const char* path;
        const char* query;
    } cases[] = {
        {"http://user@example.org:8080/a/b?x=1#f", true, "http", "example.org", 8080, "/a/b",
            "x=1"},
        {"https://example.org", true, "https", "example.org", -1, "", ""},
        {"http://[::1]:80/", true, "http", "[::1]", 80, "/", ""},
        {"/relative?q", true, "", "", -1, "/relative", "q"},
        {"http://h/a b", false, "", "", -1, "", ""},
        {"http://h/%4", false, "", "", -1, "", ""},
        {"http://h/#a#b", false, "", "", -1, "", ""},
        {"http://h:99999/", false, "", "", -1, "", ""},
        {"", false, "", "", -1, "", ""},
    };
    // User info is left out of host, port is -1 when absent, and an IPv6 host keeps its brackets.
    // A relative reference has neither scheme nor host. A space, a truncated escape, a second '#',
    // a port above 65535 and the empty string are all rejected.
    for (const Case& c : cases) {
        const auto url = Url::fromString(c.text);
        ASSERT_EQ(url.has_value(), c.valid) << c.text;
        if (!url)
            continue;
        EXPECT_EQ(url->scheme(), c.scheme) << c.text;
        EXPECT_EQ(url->host(), c.host) << c.text;
        EXPECT_EQ(url->port(), c.port) << c.text;
        EXPECT_EQ(url->path(), c.path) << c.text;
        EXPECT_EQ(url->query(), c.query) << c.text;
    }
    // unescape can fail: the single escape is refused, while the pair is decoded.
    EXPECT_FALSE(Url::unescape("%C3"));
    EXPECT_EQ(Url::unescape("%41%42"), "AB");
}

} // namespace
