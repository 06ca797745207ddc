/*
 * Reads and writes the index blob through VantryPreferences. load accepts the blob only when the
 * bytes after the 16-bit count are exactly four per id, and save stores it only when the whole
 * list fits in the caller's buffer.
 */
#include "rules/PrefsIdIndex.h"

#include "rules/RecordReader.h"
#include "rules/RecordWriter.h"
#include "rules/VantryPreferences.h"

#include <memory>

bool PrefsIdIndex::load(const char* key, std::vector<int>& ids)
{
    unsigned char* bytes = nullptr;
    int length = 0;
    if (VantryPreferences::load(key, &bytes, &length) != 1) {
        return false;
    }
    // The loaded bytes are freed on every return path.
    const std::unique_ptr<unsigned char[]> owned(bytes);
    RecordReader r(bytes, static_cast<size_t>(length));
    const int count = r.i16();
    // Example: a count of 3 needs exactly 12 bytes left.
    if (count < 0 || static_cast<size_t>(count) * 4 != r.remaining()) {
        return false;
    }
    ids.clear();
    for (int i = 0; i < count; ++i) {
        ids.push_back(r.i32());
    }
    return true;
}

bool PrefsIdIndex::save(
    const char* key, const std::vector<int>& ids, unsigned char* buffer, size_t capacity)
{
    RecordWriter w(buffer, capacity);
    w.i16(static_cast<int>(ids.size()));
    for (int id : ids) {
        w.i32(id);
    }
    return w.ok() && VantryPreferences::save(key, buffer, w.length()) == 1;
}
