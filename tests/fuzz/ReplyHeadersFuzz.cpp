// Feeds the input's lines to the reply-head reader (followed and not) and
// reads the heads' lengths and Last-Modified dates: never a crash, and an
// announced length is never negative but -1.
#include "platform/http/HttpReplyHeadParser.h"
#include "sdk/KorrinNetworkConnection.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (bool follow : {true, false}) {
        Platform::Http::HttpReplyHeadParser parser(follow);
        size_t at = 0;
        while (at <= text.size()) {
            const size_t end = std::min(text.find('\n', at), text.size());
            const auto head = parser.AddLine(text.substr(at, end - at + 1));
            if (head && (head->expectedLength < -1 || head->status < 100 || head->status > 999))
                std::abort();
            if (head)
                for (const auto& [name, value] : head->headers)
                    KorrinNetworkConnection::lastModifiedDate(value);
            at = end + 1;
        }
    }
    KorrinNetworkConnection::lastModifiedDate(text);
    return 0;
}
