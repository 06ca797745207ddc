/*
 * Holds the network component's lookup and its static URL helpers. getComponent finds the
 * implementation through the core's component manager. generateURL builds a query from a
 * dictionary, and parseURL splits a URL back into base, parameters and anchor. Verbose lines are
 * logged with the title "Network".
 */
#include "sdk/KorrinNetwork.h"

#include "sdk/KorrinBaseCore.h"
#include "sdk/KorrinComponentManager.h"
#include "sdk/KorrinLog.h"
#include "sdk/KorrinNetworkImpl.h"

using Korrin::Foundation::Dictionary;
using Korrin::Foundation::Url;
using Korrin::Foundation::Value;

namespace {

// Both strings are passed even when the format uses fewer %s; printf ignores the extra arguments.
void Verbose(const char* format, const std::string& a = "", const std::string& b = "")
{
    KorrinLog::getComponent()->writeWithTitle(
        KorrinLog::kLevelVerbose, "Network", format, a.c_str(), b.c_str());
}

std::string PairText(const std::string& key, const Value& value)
{
    // Non-text values are turned into their description before escaping.
    return key + "=" + Url::escapeQueryValue(value.isText() ? value.text() : value.description());
}

} // namespace

std::shared_ptr<KorrinNetwork> KorrinNetwork::getComponent()
{
    const std::shared_ptr<KorrinBaseCore> core = KorrinBaseCore::getInstance();
    if (core == nullptr)
        return nullptr;
    // The cast yields null when the registered component is not a KorrinNetworkImpl.
    return std::dynamic_pointer_cast<KorrinNetworkImpl>(
        core->componentManager()->getComponent(KorrinNetworkImpl::kComponentId));
}

std::string KorrinNetwork::generateParameterString(const Dictionary& parameters)
{
    std::string text;
    // '&' goes before every pair except the first. For {a: [1, 2]} the result is "a=1&a=2".
    const auto add = [&text](const std::string& pair) { text += (text.empty() ? "" : "&") + pair; };
    for (const auto& [key, value] : parameters) {
        if (value.kind() == Value::Kind::kArray) {
            for (const Value& element : value.array())
                add(PairText(key, element));
        } else {
            add(PairText(key, value));
        }
    }
    return text;
}

std::optional<Url> KorrinNetwork::generateURL(const std::string& base, const Dictionary* parameters)
{
    const std::string text
        = parameters != nullptr ? base + "?" + generateParameterString(*parameters) : base;
    std::optional<Url> url = Url::fromString(text);
    Verbose("Generated URL = %s", url ? url->absoluteString() : "(null)");
    return url;
}

std::optional<Dictionary> KorrinNetwork::parseURL(const std::optional<Url>& url)
{
    if (!url)
        return std::nullopt;
    const std::string& text = url->absoluteString();
    Verbose("Parsing URL %s", text);
    Dictionary result {{"url", text}};
    // Only the first '?' splits the URL, and the anchor is searched for only after it. A URL with
    // '#' but no '?' therefore keeps the anchor inside base_url.
    const size_t question = text.find('?');
    if (question == std::string::npos) {
        result.set("base_url", text);
        return result;
    }
    result.set("base_url", text.substr(0, question));
    std::string query = text.substr(question + 1);
    const size_t hash = query.find('#');
    if (hash != std::string::npos) {
        result.set("anchor", query.substr(hash + 1));
        query.erase(hash);
    }
    result.set("params", parseParameterString(query));
    return result;
}

// A value whose escapes are malformed keeps its text as it is.
Dictionary KorrinNetwork::parseParameterString(const std::string& query)
{
    Verbose("Query Dictionary:");
    Dictionary parameters;
    size_t at = 0;
    while (at < query.size()) {
        // Both '=' and '&' end a key or a value. In "a=b=c", a gets "b", and "=c" then yields an
        // empty key with value "c".
        const size_t keyEnd = std::min(query.find_first_of("=&", at), query.size());
        const std::string key = query.substr(at, keyEnd - at);
        at = keyEnd;
        std::string value;
        // A key without '=', as in "a&b", gets an empty value.
        if (at < query.size() && query[at] == '=') {
            const size_t valueEnd = std::min(query.find_first_of("=&", at + 1), query.size());
            const std::string raw = query.substr(at + 1, valueEnd - at - 1);
            value = Url::unescape(raw).value_or(raw);
            at = valueEnd;
        }
        Verbose("[%s] => %s", key, value);
        parameters.set(key, value);
        if (at < query.size() && query[at] == '&')
            ++at;
    }
    return parameters;
}

std::string KorrinNetwork::stringFromKorrinNetworkStatus(int status)
{
    switch (status) {
    case KORRIN_NETWORK_UNKNOWN:
        return "KORRIN_NETWORK_UNKNOWN";
    case KORRIN_NETWORK_NONE:
        return "KORRIN_NETWORK_NONE";
    case KORRIN_NETWORK_DEAD:
        return "KORRIN_NETWORK_DEAD";
    case KORRIN_NETWORK_OK:
        return "KORRIN_NETWORK_OK";
    default:
        return "<unknown enum value>";
    }
}
