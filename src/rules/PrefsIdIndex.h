#pragma once
// The index blob of a list kept in the preference store (saved games, quick
// games): a 16-bit count, then one 32-bit id per entry, little-endian.

#include <cstddef>
#include <vector>

class PrefsIdIndex {
public:
    // The ids stored under `key`; false when the value is missing or damaged
    // (its length does not match the count).
    static bool load(const char* key, std::vector<int>& ids);
    // Writes `ids` under `key`, laid out in `buffer`; false when the index does
    // not fit or the store fails.
    static bool save(
        const char* key, const std::vector<int>& ids, unsigned char* buffer, size_t capacity);
};
