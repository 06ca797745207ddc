// Request and response values, and the reply heads read from header lines.
#include "platform/http/HttpReplyHeadParser.h"
#include "sdk/KorrinHttpRequest.h"
#include "sdk/KorrinHttpResponseImpl.h"
#include "sdk/SdkFixture.h"

using Korrin::Foundation::Url;
using Korrin::Foundation::UrlRequest;
using Platform::Http::HeaderList;
using Platform::Http::HttpReplyHeadParser;

namespace {

// The SDK's log prints once a core is made.
class HttpRequestTest : public SdkTest::Fixture { };

// A request made from a URL starts with a 30-second timeout that is mirrored on its system
// request, a GET method, an empty body, no background running, overwrite policy 0, and a cache
// policy that ignores local cache data.
TEST_F(HttpRequestTest, NewRequestsHaveTheDefaults)
{
    const auto request = KorrinHttpRequest::requestWithURL(Url::fromString("http://h/p"));
    EXPECT_EQ(request->timeout(), 30.0);
    EXPECT_EQ(request->systemRequest()->timeoutInterval(), 30.0);
    EXPECT_EQ(request->method(), kKorrinHttpMethodGet);
    EXPECT_TRUE(request->data().empty());
    EXPECT_FALSE(request->runInBackground());
    EXPECT_EQ(request->overwritePolicy(), 0);
    EXPECT_EQ(request->systemRequest()->cachePolicy(), UrlRequest::kReloadIgnoringLocalCacheData);
    EXPECT_EQ(request->url()->absoluteString(), "http://h/p");
    // A default-constructed request has no URL at all, so url() tests false.
    EXPECT_FALSE(KorrinHttpRequest().url());
}

TEST_F(HttpRequestTest, MethodsMapToTheirTextsAndStrangersAreRefused)
{
    KorrinHttpRequest request;
    const char* texts[] = {"GET", "HEAD", "POST", "PUT", "DELETE"};
    // The method numbers 0 to 4 index texts in the same order, so each pass checks both
    // directions: number to method text, and the text read back as the same number.
    for (int method = 0; method < 5; ++method) {
        request.setMethod(method);
        EXPECT_EQ(request.systemRequest()->httpMethod(), texts[method]);
        EXPECT_EQ(request.method(), method);
    }
    // The core is made before output is captured, so the log that reports the refused methods
    // exists while the capture runs.
    KorrinBaseCore::getInstance();
    testing::internal::CaptureStdout();
    // Number 7 is refused and the method stays DELETE, which is the last valid value the loop set
    // (4).
    request.setMethod(7);
    EXPECT_EQ(request.method(), kKorrinHttpMethodDelete);
    // A method text set straight on the system request that has no matching number reads back as
    // GET. Both refusals are logged, and the check below expects the fatal level among them.
    request.systemRequest()->setHttpMethod("PATCH");
    EXPECT_EQ(request.method(), kKorrinHttpMethodGet);
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_NE(output.find("Unknown HTTPMethod enum 7"), std::string::npos);
    EXPECT_NE(output.find("Unknown HTTP method PATCH"), std::string::npos);
    EXPECT_NE(output.find("KRN_FATAL"), std::string::npos);
}

// Header names compare without regard to case. Setting "content-type" replaces the value under
// "Content-Type" instead of adding a third header, so the count stays at 2, and an upper-case
// lookup finds the new value.
TEST_F(HttpRequestTest, HeadersReplaceWithoutRegardToCase)
{
    KorrinHttpRequest request;
    request.setHeaders({{"Content-Type", "text/plain"}, {"X-A", "1"}});
    request.systemRequest()->setValueForHttpHeaderField("application/json", "content-type");
    EXPECT_EQ(request.headers().size(), 2u);
    EXPECT_EQ(request.systemRequest()->valueForHttpHeaderField("CONTENT-TYPE").text(),
        "application/json");
    // setTimeout is passed through to the system request's timeout interval.
    request.setTimeout(5);
    EXPECT_EQ(request.systemRequest()->timeoutInterval(), 5.0);
}

// A fresh response is not completed. Its lengths and status are zero, its data, URL and
// last-modified value are empty, it has no headers and its error is null.
TEST_F(HttpRequestTest, NewResponsesAreEmpty)
{
    KorrinHttpResponseImpl response;
    EXPECT_FALSE(response.isCompleted());
    EXPECT_EQ(response.downloadedContentLength(), 0);
    EXPECT_EQ(response.statusCode(), 0);
    EXPECT_EQ(response.expectedContentLength(), 0);
    EXPECT_FALSE(response.data());
    EXPECT_TRUE(response.headers().empty());
    EXPECT_FALSE(response.url());
    EXPECT_EQ(response.error(), nullptr);
    EXPECT_FALSE(response.lastModified());
}

TEST(HttpReplyHeadTest, StatusAndHeaderLines)
{
    struct Status {
        const char* line;
        int status; // -1: not a status line
    } statuses[] = {{"HTTP/1.1 200 OK", 200}, {"HTTP/2 204", 204},
        {"HTTP/1.0 404 Not Found\r\n", 404}, {"HTTP/1.1 20 OK", -1}, {"HTTP/1.1 2000", -1},
        {"HTTP/ 200", -1}, {"http/1.1 200", -1}, {"", -1}};
    // A case counts as parsed only when ParseStatusLine returns true, so its status is compared as
    // -1 otherwise. The table requires exactly three digits in the status ("20" and "2000" are
    // refused) and a digit after "HTTP/" ("HTTP/ 200" is refused). It also requires an upper-case
    // "HTTP", while a trailing CRLF and a missing reason phrase are both accepted.
    for (const auto& s : statuses) {
        int status = -1;
        const bool parsed = HttpReplyHeadParser::ParseStatusLine(s.line, status);
        EXPECT_EQ(parsed ? status : -1, s.status) << s.line;
    }
    std::string name;
    std::string value;
    // Whitespace around the value is trimmed, so "  12 " gives "12". A name must be non-empty and
    // contain no blank, and a colon is required.
    EXPECT_TRUE(HttpReplyHeadParser::ParseHeaderLine("Content-Length:  12 ", name, value));
    EXPECT_EQ(name + "|" + value, "Content-Length|12");
    EXPECT_FALSE(HttpReplyHeadParser::ParseHeaderLine(": x", name, value));
    EXPECT_FALSE(HttpReplyHeadParser::ParseHeaderLine("Bad Name: x", name, value));
    EXPECT_FALSE(HttpReplyHeadParser::ParseHeaderLine("no colon", name, value));
}

// ContentLength answers -1 when there is no length, when two lengths disagree, and when a length
// is negative, not plain decimal, or too big for int64. It also answers -1 when a length comes
// with chunked Transfer-Encoding. Repeats of the same value are accepted, and the name is matched
// in any case.
TEST(HttpReplyHeadTest, LengthsAreTrustedOnlyWhenPlain)
{
    struct Case {
        HeaderList headers;
        int64_t length;
    } cases[] = {
        {{}, -1},
        {{{"Content-Length", "1048577"}}, 1048577},
        {{{"content-length", "0"}}, 0},
        {{{"Content-Length", "12"}, {"Content-Length", "12"}}, 12},
        {{{"Content-Length", "12"}, {"Content-Length", "13"}}, -1},
        {{{"Content-Length", "-1"}}, -1},
        {{{"Content-Length", "1e3"}}, -1},
        {{{"Content-Length", "99999999999999999999999"}}, -1},
        {{{"Content-Length", "5"}, {"Transfer-Encoding", "chunked"}}, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HttpReplyHeadParser::ContentLength(c.headers), c.length);
}

TEST(HttpReplyHeadTest, InterimRepliesAndFollowedRedirectionsAreSkipped)
{
    // With true, interim (100) and redirection (302) heads are swallowed, and only the final 200
    // head is returned, at the blank line that ends it.
    HttpReplyHeadParser parser(true);
    const char* lines[] = {"HTTP/1.1 100 Continue\r\n", "\r\n", "HTTP/1.1 302 Found\r\n",
        "Location: /there\r\n", "\r\n", "HTTP/1.1 200 OK\r\n", "Content-Length: 4\r\n",
        "X-Folded: a\r\n", " b\r\n", "\r\n"};
    std::optional<Platform::Http::HttpReplyHead> head;
    int heads = 0;
    for (const char* line : lines) {
        // AddLine yields a head only on the blank line that closes a head it reports. The last
        // call's result is kept, which is that 200 head.
        head = parser.AddLine(line);
        heads += head.has_value();
    }
    ASSERT_EQ(heads, 1);
    EXPECT_EQ(head->status, 200);
    EXPECT_EQ(head->expectedLength, 4);
    // Find matches the name in any case, and the folded line " b" is joined to the previous value
    // with one blank, giving "a b".
    EXPECT_EQ(*HttpReplyHeadParser::Find(head->headers, "x-folded"), "a b");
    // With false, the 302 head is returned itself. Lines without CRLF are accepted too, and an
    // empty line ends the head.
    HttpReplyHeadParser unfollowed(false);
    unfollowed.AddLine("HTTP/1.1 302 Found");
    unfollowed.AddLine("Location: /there");
    EXPECT_EQ(unfollowed.AddLine("")->status, 302);
}

} // namespace
