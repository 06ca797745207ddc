/*
 * Every reader and writer holds the one mutex for its whole body, so another thread sees each
 * field whole. Values from the reply head come from the stored head. Body bytes collect in an
 * optional buffer, which tells "no body yet" apart from "empty body".
 */
#include "sdk/KorrinHttpResponseImpl.h"

#include "platform/http/HttpReplyHeadParser.h"

using Korrin::Foundation::Bytes;
using Korrin::Foundation::Dictionary;
using Korrin::Foundation::Value;
using Guard = std::lock_guard<std::mutex>;

std::optional<Korrin::Foundation::Url> KorrinHttpResponseImpl::url() const
{
    Guard guard(m_lock);
    // Before the head arrives there is no URL to give.
    if (!m_systemResponse)
        return std::nullopt;
    return Korrin::Foundation::Url::fromString(m_systemResponse->url);
}

int KorrinHttpResponseImpl::statusCode() const
{
    Guard guard(m_lock);
    return m_systemResponse ? m_systemResponse->status : 0;
}

int64_t KorrinHttpResponseImpl::expectedContentLength() const
{
    Guard guard(m_lock);
    // Gives 0 before the head arrives; -1 appears only when a head announced no length.
    return m_systemResponse ? m_systemResponse->expectedLength : 0;
}

// Repeated fields are joined with ", ", as one field.
Dictionary KorrinHttpResponseImpl::headers() const
{
    Guard guard(m_lock);
    Dictionary headers;
    if (!m_systemResponse)
        return headers;
    // Two fields with the same name, holding a and b, become one entry "a, b".
    for (const auto& [name, value] : m_systemResponse->headers) {
        const Value& old = headers.get(name);
        headers.set(name, old.isText() ? old.text() + ", " + value : value);
    }
    return headers;
}

Value KorrinHttpResponseImpl::headerValue(const std::string& name) const
{
    Guard guard(m_lock);
    if (!m_systemResponse)
        return Value();
    // The lookup runs on the raw head fields, not on the joined dictionary from headers().
    const std::string* value
        = Platform::Http::HttpReplyHeadParser::Find(m_systemResponse->headers, name);
    return value != nullptr ? Value(*value) : Value();
}

int64_t KorrinHttpResponseImpl::downloadedContentLength() const
{
    Guard guard(m_lock);
    return m_downloadedContentLength;
}

std::optional<Korrin::Foundation::Date> KorrinHttpResponseImpl::lastModified() const
{
    Guard guard(m_lock);
    return m_lastModified;
}

std::optional<Bytes> KorrinHttpResponseImpl::data() const
{
    Guard guard(m_lock);
    return m_data;
}

KorrinErrorRef KorrinHttpResponseImpl::error() const
{
    Guard guard(m_lock);
    return m_error;
}

bool KorrinHttpResponseImpl::isCompleted() const
{
    Guard guard(m_lock);
    return m_isCompleted;
}

bool KorrinHttpResponseImpl::hasSystemResponse() const
{
    Guard guard(m_lock);
    return m_systemResponse.has_value();
}

void KorrinHttpResponseImpl::setSystemResponse(const Platform::Http::HttpReplyHead& head)
{
    Guard guard(m_lock);
    m_systemResponse = head;
}

void KorrinHttpResponseImpl::setDownloadedContentLength(int64_t length)
{
    Guard guard(m_lock);
    m_downloadedContentLength = length;
}

void KorrinHttpResponseImpl::setLastModified(std::optional<Korrin::Foundation::Date> date)
{
    Guard guard(m_lock);
    m_lastModified = date;
}

void KorrinHttpResponseImpl::resetData(size_t capacity)
{
    Guard guard(m_lock);
    // Making the buffer here means data() returns empty bytes from now on instead of nothing.
    if (!m_data)
        m_data.emplace();
    m_data->clear();
    m_data->reserve(capacity);
}

size_t KorrinHttpResponseImpl::appendData(const uint8_t* bytes, size_t size)
{
    Guard guard(m_lock);
    if (!m_data)
        m_data.emplace();
    m_data->insert(m_data->end(), bytes, bytes + size);
    // Appended bytes also count as downloaded, so this counter and setDownloadedContentLength
    // share one value.
    m_downloadedContentLength += int64_t(size);
    // The buffer size can be smaller than the downloaded count once takeData has emptied the
    // buffer.
    return m_data->size();
}

Bytes KorrinHttpResponseImpl::takeData()
{
    Guard guard(m_lock);
    Bytes taken;
    // The swap leaves the buffer present but empty, so data() then gives empty bytes, while the
    // downloaded count still includes the bytes taken.
    if (m_data)
        taken.swap(*m_data);
    return taken;
}

void KorrinHttpResponseImpl::setError(KorrinErrorRef error)
{
    Guard guard(m_lock);
    m_error = std::move(error);
}

void KorrinHttpResponseImpl::setCompleted(bool completed)
{
    Guard guard(m_lock);
    m_isCompleted = completed;
}
