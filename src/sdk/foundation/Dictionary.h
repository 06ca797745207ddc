#pragma once
// A dictionary of values by text key, ordered by key.

#include "sdk/foundation/Value.h"

#include <initializer_list>
#include <map>
#include <string>
#include <utility>

namespace Korrin::Foundation {

class Dictionary {
public:
    using Map = std::map<std::string, Value>;

    Dictionary() = default;
    Dictionary(std::initializer_list<std::pair<const std::string, Value>> entries);

    // The value under `key`; the null value when there is none.
    const Value& get(const std::string& key) const;
    bool contains(const std::string& key) const { return m_entries.count(key) != 0; }
    void set(const std::string& key, Value value) { m_entries[key] = std::move(value); }
    void remove(const std::string& key) { m_entries.erase(key); }
    void clear() { m_entries.clear(); }

    size_t size() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }
    Map::const_iterator begin() const { return m_entries.begin(); }
    Map::const_iterator end() const { return m_entries.end(); }

    bool operator==(const Dictionary& other) const { return m_entries == other.m_entries; }
    std::string description() const;

private:
    Map m_entries;
};

} // namespace Korrin::Foundation
