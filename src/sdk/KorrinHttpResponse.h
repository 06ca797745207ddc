#pragma once
// What callers read of an HTTP exchange's answer. Until the exchange ends
// (isCompleted) its values may still change on the network thread; every
// read is a consistent copy.

#include "sdk/KorrinError.h"
#include "sdk/foundation/Dictionary.h"
#include "sdk/foundation/Url.h"

#include <cstdint>
#include <optional>

class KorrinHttpResponse {
public:
    virtual ~KorrinHttpResponse() = default;

    // From the reply's head: nothing, 0, 0 and empty while there is none.
    virtual std::optional<Korrin::Foundation::Url> url() const = 0;
    virtual int statusCode() const = 0;
    // -1 when the reply announced no length.
    virtual int64_t expectedContentLength() const = 0;
    virtual Korrin::Foundation::Dictionary headers() const = 0;
    // Any letter case; the null value when absent.
    virtual Korrin::Foundation::Value headerValue(const std::string& name) const = 0;

    // Body bytes received so far, also those written to a download file.
    virtual int64_t downloadedContentLength() const = 0;
    // Only for downloads to a file.
    virtual std::optional<Korrin::Foundation::Date> lastModified() const = 0;
    // The body, or for a file download what is not written yet; nothing
    // before the head arrived.
    virtual std::optional<Korrin::Foundation::Bytes> data() const = 0;
    // Null on success.
    virtual KorrinErrorRef error() const = 0;
    virtual bool isCompleted() const = 0;
};
