// Parses the input as a URL and as a query; a query generated from the
// parsed pairs (plain keys, UTF-8 values) must parse back to the same pairs,
// and escaping a value must give a text that unescapes to it.
#include "sdk/KorrinNetwork.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto url = Korrin::Foundation::Url::fromString(text);
    if (url && url->absoluteString() != text)
        std::abort();
    KorrinNetwork::parseURL(url);
    const Korrin::Foundation::Dictionary parameters = KorrinNetwork::parseParameterString(text);
    Korrin::Foundation::Dictionary plain;
    for (const auto& [key, value] : parameters) {
        const bool utf8 = Korrin::Foundation::Url::unescape(
            Korrin::Foundation::Url::escapeQueryValue(value.text()))
                              .has_value();
        if (key.find_first_of("=&") == std::string::npos && !key.empty() && utf8)
            plain.set(key, value);
    }
    if (KorrinNetwork::parseParameterString(KorrinNetwork::generateParameterString(plain)) != plain)
        std::abort();
    const auto unescaped
        = Korrin::Foundation::Url::unescape(Korrin::Foundation::Url::escapeQueryValue(text));
    if (unescaped && *unescaped != text)
        std::abort();
    return 0;
}
