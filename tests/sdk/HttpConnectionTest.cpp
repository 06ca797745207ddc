// One HTTP exchange against the loopback server: limits, statuses,
// downloads to files, time-outs on the network thread's clock, cancelling,
// waiting, metrics and the log's dumps.
#include "sdk/KorrinApplicationEnvironment.h"
#include "sdk/KorrinLog.h"
#include "sdk/KorrinNetworkConnection.h"
#include "sdk/KorrinOperationalTelemetryDispatchImpl.h"
#include "sdk/NetworkFixture.h"

#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>

using namespace SdkTest;
using Korrin::Foundation::Url;

namespace {

// One mebibyte is 2^20 bytes, the limit for a body kept in memory.
constexpr int64_t kMiB = 1048576;

class HttpConnectionTest : public NetworkFixture {
protected:
    // Sends through the fixture's network, passing the completion's callback and an optional
    // telemetry dispatch.
    std::shared_ptr<KorrinNetworkConnectionHandle> Send(std::shared_ptr<KorrinHttpRequest> request,
        Completion& completion,
        std::shared_ptr<KorrinOperationalTelemetryDispatch> dispatch = nullptr)
    {
        return mNetwork->sendRequest(std::move(request), completion.Callback(), dispatch);
    }
};

TEST_F(HttpConnectionTest, LoggingIdsRunFrom100To1000ThenStartAgain)
{
    // After the reset, ids run from 100 up to 1000, which is 901 values, and then wrap. So
    // ids[899] is 999, ids[900] is 1000 and ids[901] is 100 again.
    KorrinNetworkConnection::resetLoggingIds();
    std::vector<std::string> ids;
    for (int i = 0; i < 902; ++i)
        ids.push_back(KorrinNetworkConnection({}, nullptr).loggingId());
    EXPECT_EQ(ids[0], "100");
    EXPECT_EQ(ids[899], "999");
    EXPECT_EQ(ids[900], "1000");
    EXPECT_EQ(ids[901], "100");
}

TEST_F(HttpConnectionTest, BodiesKeptInMemoryStopAtOneMebibyte)
{
    StartNetwork();
    LoopbackHttpServer::Reply largest;
    // A body of exactly 1 MiB is accepted. An announced length one byte over the limit is refused
    // with nothing kept. Seventeen chunks of 65536 bytes make 1114112 bytes, so that reply fails
    // after keeping at most 1 MiB.
    largest.body.assign(size_t(kMiB), 'x');
    mServer.Script("/largest", largest);
    LoopbackHttpServer::Reply announced;
    announced.announcedLength = kMiB + 1;
    mServer.Script("/announced", announced);
    LoopbackHttpServer::Reply chunked;
    chunked.chunks.assign(17, std::string(65536, 'c'));
    mServer.Script("/chunked", chunked);

    struct Case {
        const char* path;
        int code; // 0 for success
        // An upper bound on downloadedContentLength for the case.
        int64_t mostKept;
    } cases[] = {
        {"/largest", 0, kMiB},
        {"/announced", KorrinError::kCodeReplyTooLarge, 0},
        {"/chunked", KorrinError::kCodeReplyTooLarge, kMiB},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Completion completion;
        const auto handle = Send(Request(c.path), completion);
        ASSERT_TRUE(completion.Wait());
        const KorrinErrorRef error = handle->response()->error();
        EXPECT_EQ(error != nullptr ? error->code() : 0, c.code);
        EXPECT_LE(handle->response()->downloadedContentLength(), c.mostKept);
        if (c.code == 0) {
            EXPECT_EQ(handle->response()->data()->size(), size_t(kMiB));
        }
        if (c.mostKept == 0) {
            EXPECT_TRUE(!handle->response()->data() || handle->response()->data()->empty());
        }
    }
}

TEST_F(HttpConnectionTest, EveryStatusButOkIsAnHttpErrorWithTheBodyKept)
{
    StartNetwork();
    // Even 204, with its empty body, counts as an error, and the body of each reply is kept in the
    // response.
    for (int status : {204, 404, 500}) {
        LoopbackHttpServer::Reply reply;
        reply.status = status;
        reply.body = status == 204 ? "" : "page";
        mServer.Script("/s" + std::to_string(status), reply);
        Completion completion;
        const auto handle = Send(Request("/s" + std::to_string(status)), completion);
        ASSERT_TRUE(completion.Wait());
        const KorrinErrorRef error = completion.Error();
        ASSERT_NE(error, nullptr) << status;
        EXPECT_EQ(error->domain(), "HttpError");
        EXPECT_EQ(error->code(), status);
        EXPECT_EQ(handle->response()->statusCode(), status);
        const auto data = handle->response()->data();
        EXPECT_EQ(data ? std::string(data->begin(), data->end()) : "", reply.body);
    }
}

TEST_F(HttpConnectionTest, HeadRequestsFollowRedirections)
{
    StartNetwork();
    mServer.Script("/moved", {302, {{"Location", "/here"}}, "", {}, std::nullopt, false});
    mServer.Script("/here", {200, {{"X-Where", "here"}}, "body", {}, std::nullopt, false});
    auto request = Request("/moved");
    // A HEAD request follows the 302 with another HEAD. The expected content length of 4 is the
    // length of "body", although a HEAD reply carries no body, and header lookup ignores case.
    request->setMethod(kKorrinHttpMethodHead);
    Completion completion;
    const auto handle = Send(request, completion);
    ASSERT_TRUE(completion.Wait());
    EXPECT_EQ(completion.Error(), nullptr);
    EXPECT_EQ(handle->response()->statusCode(), 200);
    EXPECT_EQ(handle->response()->url()->path(), "/here");
    EXPECT_EQ(handle->response()->headerValue("x-where").text(), "here");
    EXPECT_EQ(handle->response()->expectedContentLength(), 4);
    const auto requests = mServer.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].method, "HEAD");
    EXPECT_EQ(requests[1].method, "HEAD");
    EXPECT_EQ(requests[1].target, "/here");
}

TEST_F(HttpConnectionTest, PostsCarryTheirBodyAndHeaders)
{
    StartNetwork();
    mServer.Script("/post", {200, {}, "done", {}, std::nullopt, false});
    auto request = Request("/post");
    request->setMethod(kKorrinHttpMethodPost);
    request->setHeaders({{"Content-Type", "application/json"}});
    request->setData({'{', '}'});
    Completion completion;
    // The server has to see the method, the exact body bytes and the Content-Type header.
    Send(request, completion);
    ASSERT_TRUE(completion.Wait());
    ASSERT_EQ(mServer.Requests().size(), 1u);
    const auto seen = mServer.Requests()[0];
    EXPECT_EQ(seen.method, "POST");
    EXPECT_EQ(seen.body, "{}");
    bool json = false;
    for (const auto& [name, value] : seen.headers)
        json = json || (name == "Content-Type" && value == "application/json");
    EXPECT_TRUE(json);
}

// The target file under the overwrite policy: kept (no error, empty body) or
// replaced by the new body. The local file's time equals Last-Modified.
TEST_F(HttpConnectionTest, DownloadsKeepOrReplaceTheTargetByPolicy)
{
    KorrinBaseCore::getInstance();
    StartNetwork();
    const char* lastModified = "Wed, 21 Oct 2015 07:28:00 GMT";
    const time_t modifiedAt = 1445412480;
    mServer.Script(
        "/file", {200, {{"Last-Modified", lastModified}}, "new body", {}, std::nullopt, false});
    struct Case {
        int policy;
        time_t localTime;
        const char* localBody;
        bool kept;
    } cases[] = {
        {kKorrinOverwritePolicyAlways, modifiedAt, "old", false},
        {kKorrinOverwritePolicyKeepNewer, modifiedAt, "old", true},
        {kKorrinOverwritePolicyKeepNewer, modifiedAt - 1, "old", false},
        {kKorrinOverwritePolicyKeepSameSize, modifiedAt - 1, "8 bytes!", true},
        {kKorrinOverwritePolicyKeepSameSize, modifiedAt, "old", false},
    };
    const std::filesystem::path target = DataPath() / "downloads" / "file.bin";
    std::filesystem::create_directories(target.parent_path());
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.policy << " " << c.localTime);
        std::ofstream(target, std::ios::trunc) << c.localBody;
        // Sets both the access time and the modification time of the local file to the case's
        // time.
        const timespec times[2] = {{c.localTime, 0}, {c.localTime, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, target.c_str(), times, 0), 0);
        auto request = Request("/file");
        request->setTargetFilePath(target.string());
        request->setOverwritePolicy(c.policy);
        Completion completion;
        const auto handle = Send(request, completion);
        ASSERT_TRUE(completion.Wait());
        EXPECT_EQ(completion.Error(), nullptr);
        EXPECT_EQ(ReadText(target), c.kept ? c.localBody : "new body");
        // The Last-Modified date is reported whether the file was kept or replaced.
        EXPECT_EQ(handle->response()->lastModified()->seconds, double(modifiedAt));
    }
}

// A file left in the temporary folder under the target's name is neither
// written into nor truncated; the body arrives whole, and nothing is left.
TEST_F(HttpConnectionTest, DownloadsGoThroughANewTemporaryFile)
{
    KorrinBaseCore::getInstance();
    StartNetwork();
    const std::string body(200000, 'b'); // written to the file in pieces
    mServer.Script("/big.bin", {200, {}, body, {}, std::nullopt, false});
    const std::filesystem::path temp = KorrinApplicationEnvironment::getComponent()->getTempPath();
    // A larger file, 300000 bytes, sits in the temporary folder under the target's name. It must
    // come through unchanged, and at the end it is the only entry in that folder.
    std::ofstream(temp / "big.bin") << std::string(300000, 'z');
    // The target's folders do not exist yet, so the download has to create them.
    const std::filesystem::path target = DataPath() / "new" / "folder" / "big.bin";
    auto request = Request("/big.bin");
    request->setTargetFilePath(target.string());
    Completion completion;
    const auto handle = Send(request, completion);
    ASSERT_TRUE(completion.Wait());
    EXPECT_EQ(completion.Error(), nullptr);
    EXPECT_EQ(ReadText(target), body);
    EXPECT_EQ(ReadText(temp / "big.bin"), std::string(300000, 'z'));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp), {}), 1);
    EXPECT_EQ(handle->response()->downloadedContentLength(), int64_t(body.size()));
}

TEST_F(HttpConnectionTest, LastModifiedValuesParseInTheirZone)
{
    // GMT and UTC are both accepted, and the leap day 29 Feb 2024 is valid. 30 February, hour 24,
    // a missing weekday and truncated or empty texts each give no date.
    struct Case {
        const char* text;
        std::optional<double> seconds;
    } cases[] = {
        {"Wed, 21 Oct 2015 07:28:00 GMT", 1445412480.0},
        {"Thu, 29 Feb 2024 23:59:59 UTC", 1709251199.0},
        {"Fri, 30 Feb 2024 10:00:00 GMT", std::nullopt},
        {"Wed, 21 Oct 2015 24:28:00 GMT", std::nullopt},
        {"21 Oct 2015 07:28:00 GMT", std::nullopt},
        {"1 GMT", std::nullopt},
        {"GMT", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto date = KorrinNetworkConnection::lastModifiedDate(c.text);
        EXPECT_EQ(date ? std::optional<double>(date->seconds) : std::nullopt, c.seconds) << c.text;
    }
}

// The request's own time-out (2 s) differs from the host request's (600 s):
// on the stepped clock the exchange fails 0.2 s after it, and the metrics
// record says so.
TEST_F(HttpConnectionTest, OwnTimeOutFiresTwoTenthsAfterTheRequests)
{
    StartNetwork();
    mServer.Script("/slow", {200, {}, "late", {}, std::nullopt, true});
    auto dispatch = std::make_shared<KorrinOperationalTelemetryDispatchImpl>();
    auto request = Request("/slow");
    request->setTimeout(2.0);
    request->systemRequest()->setTimeoutInterval(600);
    Completion completion;
    Send(request, completion, dispatch);
    // The server holds the reply, so only the time-out can end the exchange.
    ASSERT_TRUE(mServer.WaitForHeld());
    // At 2.19 s the time-out has not fired yet. waitForNetworkThread lets the network thread
    // handle the clock step before the call count is checked.
    mLoopClock.Advance(2.19);
    mNetwork->waitForNetworkThread();
    EXPECT_EQ(completion.Calls(), 0);
    mLoopClock.Advance(0.01);
    ASSERT_TRUE(completion.Wait());
    ASSERT_NE(completion.Error(), nullptr);
    EXPECT_EQ(completion.Error()->code(), KorrinError::kCodeTimedOut);
    const auto events = dispatch->getEvents(EVENTTYPE_NETWORK_METRICS);
    ASSERT_EQ(events->size(), 1u);
    const auto& record = events->front().eventDictionary;
    EXPECT_EQ(record.get("REQUEST_TIMED_OUT").text(), "true");
    // The recorded response time is the 2.2 s at which the time-out fired. With no reply received,
    // the HTTP status is 0.
    EXPECT_EQ(record.get("RESPONSE_TIME_MS").text(), "2200");
    EXPECT_EQ(record.get("KORRIN_ERROR_CODE").text(), "1007");
    EXPECT_EQ(record.get("KORRIN_ERROR_DOMAIN").text(), "KorrinError");
    EXPECT_EQ(record.get("URL_PATH").text(), "/slow");
    EXPECT_EQ(record.get("URL_HOST").text(), "127.0.0.1");
    EXPECT_EQ(record.get("HTTP_STATUS_CODE").text(), "0");
}

TEST_F(HttpConnectionTest, EqualTimeOutsLeaveTheHostsAlone)
{
    StartNetwork();
    mServer.Script("/slow", {200, {}, "late", {}, std::nullopt, true});
    Completion completion;
    const auto handle = Send(Request("/slow"), completion);
    ASSERT_TRUE(mServer.WaitForHeld());
    // A default request's time-out equals the host request's, so it sets no time-out of its own;
    // advancing the clock 1000 s leaves the exchange open.
    mLoopClock.Advance(1000);
    mNetwork->waitForNetworkThread();
    EXPECT_EQ(completion.Calls(), 0);
    // Releasing the held reply lets the exchange end successfully.
    mServer.Release();
    ASSERT_TRUE(completion.Wait());
    EXPECT_EQ(completion.Error(), nullptr);
}

TEST_F(HttpConnectionTest, CancelEndsWithCancelledAndWaitReturnsAfterTheCallback)
{
    StartNetwork();
    mServer.Script("/slow", {200, {}, "late", {}, std::nullopt, true});
    Completion completion;
    const auto handle = Send(Request("/slow"), completion);
    ASSERT_TRUE(mServer.WaitForHeld());
    // Cancelling while the reply is held ends the exchange with kCodeCancelled, and wait returns
    // only after the callback has run once.
    handle->cancel();
    handle->wait();
    EXPECT_EQ(completion.Calls(), 1);
    EXPECT_FALSE(completion.CompletedInCallback());
    EXPECT_TRUE(handle->response()->isCompleted());
    EXPECT_EQ(handle->response()->error()->code(), KorrinError::kCodeCancelled);
    handle->cancel(); // a finished exchange stays as it ended
    handle->wait();
    EXPECT_EQ(completion.Calls(), 1);
    EXPECT_EQ(handle->response()->error()->code(), KorrinError::kCodeCancelled);
}

TEST_F(HttpConnectionTest, OnlyHttpUrlsAreCarried)
{
    StartNetwork();
    // A file URL is refused with kCodeUnsupportedConnection, and the callback still runs.
    auto request = KorrinHttpRequest::requestWithURL(Url::fromString("file:///etc/hostname"));
    Completion completion;
    Send(request, completion);
    ASSERT_TRUE(completion.Wait());
    EXPECT_EQ(completion.Error()->code(), KorrinError::kCodeUnsupportedConnection);
}

TEST_F(HttpConnectionTest, PrettyPrinterIndentsByBracketsOnly)
{
    // Each opening bracket starts a new line one tab deeper, and each closing bracket goes on its
    // own line one tab shallower. A comma breaks the line even inside a string. Input whose
    // brackets do not match, or that has none, is returned unchanged.
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"[1,[2]]", "[\n\t1,\n\t[\n\t\t2\n\t]\n]"},
        {"{\"a\":\"x,y\"}", "{\n\t\"a\":\"x,\n\ty\"\n}"},
        {"]", "]"},
        {"[1}", "[1}"},
        {"[[1]", "[[1]"},
        {"plain", "plain"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KorrinNetworkConnection::prettyPrintJSONString(c.in), c.out) << c.in;
}

TEST_F(HttpConnectionTest, VerboseLogsDumpTheExchange)
{
    // Verbose level makes the connection dump the whole exchange to stdout.
    KorrinLog::getComponent()->setThresholdLevel(KorrinLog::kLevelVerbose);
    StartNetwork();
    mServer.Script("/json",
        {200, {{"Content-Type", "application/json"}, {"Server", "test"}}, "[1,[2]]", {},
            std::nullopt, false});
    auto request = Request("/json");
    request->setHeaders({{"X-Test", "1"}});
    Completion completion;
    testing::internal::CaptureStdout();
    Send(request, completion);
    completion.Wait();
    // Waiting for the network thread also captures log lines printed after the callback, such as
    // the closing one.
    mNetwork->waitForNetworkThread();
    const std::string output = testing::internal::GetCapturedStdout();
    KorrinLog::getComponent()->setThresholdLevel(KorrinLog::kLevelWarn);
    EXPECT_NE(output.find("BEGIN >>>>>>>>>>>>>>>"), std::string::npos);
    EXPECT_NE(output.find("REQUEST: GET " + mServer.Url("/json")), std::string::npos);
    EXPECT_NE(output.find("REQ HEADER: X-Test VALUE: 1"), std::string::npos);
    EXPECT_NE(output.find("RESP STATUS: 200"), std::string::npos);
    // The response data is pretty-printed, in the same way as in the printer test.
    EXPECT_NE(output.find("RESP DATA:\n[\n\t1,\n\t[\n\t\t2\n\t]\n]\n"), std::string::npos);
    EXPECT_NE(output.find("<<<< CONNECTION FINISHED <<<<<<<<<<<<<<<"), std::string::npos);
}

} // namespace
