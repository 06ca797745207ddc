#pragma once
// The response the connection fills on the network thread; callers read it
// through KorrinHttpResponse. Its own lock makes every read and write whole;
// the completion flag is set by the connection under its condition's lock.

#include "platform/http/HttpLoop.h"
#include "sdk/KorrinHttpResponse.h"

#include <mutex>

class KorrinHttpResponseImpl final : public KorrinHttpResponse {
public:
    std::optional<Korrin::Foundation::Url> url() const override;
    int statusCode() const override;
    int64_t expectedContentLength() const override;
    Korrin::Foundation::Dictionary headers() const override;
    Korrin::Foundation::Value headerValue(const std::string& name) const override;
    int64_t downloadedContentLength() const override;
    std::optional<Korrin::Foundation::Date> lastModified() const override;
    std::optional<Korrin::Foundation::Bytes> data() const override;
    KorrinErrorRef error() const override;
    bool isCompleted() const override;

    bool hasSystemResponse() const;
    void setSystemResponse(const Platform::Http::HttpReplyHead& head);
    void setDownloadedContentLength(int64_t length);
    void setLastModified(std::optional<Korrin::Foundation::Date> date);
    // Empties the data buffer (making one when there is none).
    void resetData(size_t capacity);
    // Appends to the buffer; returns its size afterwards.
    size_t appendData(const uint8_t* bytes, size_t size);
    // Hands out the buffered bytes and empties the buffer.
    Korrin::Foundation::Bytes takeData();
    void setError(KorrinErrorRef error);
    void setCompleted(bool completed);

private:
    mutable std::mutex m_lock;
    bool m_isCompleted = false;
    std::optional<Platform::Http::HttpReplyHead> m_systemResponse;
    int64_t m_downloadedContentLength = 0;
    std::optional<Korrin::Foundation::Date> m_lastModified;
    std::optional<Korrin::Foundation::Bytes> m_data;
    KorrinErrorRef m_error;
};
