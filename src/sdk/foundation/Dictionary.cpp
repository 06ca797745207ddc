/*
 * Keeps values in a std::map, so iteration and description go in ascending key order.
 */
#include "sdk/foundation/Dictionary.h"

namespace Korrin::Foundation {

namespace {

const Value kNull;

} // namespace

// A key repeated in the list keeps its first value.
Dictionary::Dictionary(std::initializer_list<std::pair<const std::string, Value>> entries)
    : m_entries(entries)
{
}

const Value& Dictionary::get(const std::string& key) const
{
    const auto found = m_entries.find(key);
    // A missing key returns a reference to one shared null value.
    return found != m_entries.end() ? found->second : kNull;
}

std::string Dictionary::description() const
{
    std::string text = "{";
    for (const auto& [key, value] : m_entries)
        text += key + " = " + value.description() + "; ";
    return text + "}";
}

} // namespace Korrin::Foundation
