/*
 * Keeps header fields in a Dictionary and matches names with strcasecmp. Setting a field first
 * removes any entry whose name differs only in case, and lookups ignore case.
 */
#include "sdk/foundation/UrlRequest.h"

#include <strings.h>

namespace Korrin::Foundation {

void UrlRequest::setAllHttpHeaderFields(const Dictionary& headers)
{
    // Names in headers that differ only in case collapse to the last one visited.
    m_headers.clear();
    for (const auto& [name, value] : headers)
        setValueForHttpHeaderField(value, name);
}

void UrlRequest::setValueForHttpHeaderField(const Value& value, const std::string& name)
{
    for (const auto& [key, old] : m_headers) {
        if (strcasecmp(key.c_str(), name.c_str()) == 0) {
            // The key is copied because it refers into the dictionary being changed, and the loop
            // ends at once after the removal.
            m_headers.remove(std::string(key));
            break;
        }
    }
    if (!value.isNull())
        m_headers.set(name, value);
}

Value UrlRequest::valueForHttpHeaderField(const std::string& name) const
{
    for (const auto& [key, value] : m_headers) {
        if (strcasecmp(key.c_str(), name.c_str()) == 0)
            return value;
    }
    return Value();
}

} // namespace Korrin::Foundation
