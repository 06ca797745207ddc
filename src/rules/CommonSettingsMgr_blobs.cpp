// Tally blobs: an i16 count, then the entries in key order. A blob that is
// missing or malformed leaves only its own tallies empty.
#include "rules/CommonSettingsMgr.h"

#include "core/trace/TracePoint.h"
#include "rules/RecordReader.h"
#include "rules/RecordWriter.h"
#include "rules/VantryPreferences.h"

#include <algorithm>
#include <memory>

namespace {

// The stored payload of `key`, or an empty reader.
struct StoredBlob {
    // Owns the payload handed back by VantryPreferences::load; null means nothing was stored under
    // the key, and every loader returns early on it, leaving its tallies as they were.
    std::unique_ptr<unsigned char[]> bytes;
    int length = 0;

    explicit StoredBlob(const char* key)
    {
        unsigned char* out = nullptr;
        VantryPreferences::load(key, &out, &length);
        bytes.reset(out);
    }
    RecordReader reader() const { return RecordReader(bytes.get(), static_cast<size_t>(length)); }
};

// Writes a house-rule key in 1, 2 or 4 bytes, any width other than 1 or 2 meaning i32; ReadKey
// must be given the same width, or every later field of the blob is misread.
void WriteKey(RecordWriter& w, int32_t key, int width)
{
    if (width == 1) {
        w.u8(static_cast<unsigned>(key));
    } else if (width == 2) {
        w.i16(key);
    } else {
        w.i32(key);
    }
}

int32_t ReadKey(RecordReader& r, int width)
{
    if (width == 1) {
        return static_cast<int32_t>(r.u8());
    }
    return width == 2 ? r.i16() : r.i32();
}

// False when the writer ran out of m_Buffer (traced, nothing saved) or when save does not report
// 1.
bool Store(const char* key, const RecordWriter& w, const unsigned char* buffer)
{
    if (!w.ok()) {
        QORV_TRACE_ERROR("Rules", "%s: too many tallies to store", key);
        return false;
    }
    return VantryPreferences::save(key, buffer, w.length()) == 1;
}

void Malformed(const char* key)
{
    QORV_TRACE_ERROR("Rules", "%s damaged; its tallies start again", key);
}

} // namespace

bool CommonSettingsMgr::saveStrings(const char* key, const StringTally& tally)
{
    // Each entry is its width, the name padded to kNameField, and the count; the loader clamps the
    // stored width to 0..kNameField.
    RecordWriter w(m_Buffer, sizeof(m_Buffer));
    w.i16(static_cast<int>(tally.size()));
    for (const auto& [name, count] : tally) {
        w.i16(kNameField);
        w.paddedText(name, kNameField);
        w.i32(count);
    }
    return Store(key, w, m_Buffer);
}

bool CommonSettingsMgr::saveNumbers(const char* key, const UIntTally& tally)
{
    RecordWriter w(m_Buffer, sizeof(m_Buffer));
    // Three entries, for example, store the count 3 and then six i32 values, number and count in
    // turn.
    w.i16(static_cast<int>(tally.size()));
    for (const auto& [number, count] : tally) {
        w.i32(number);
        w.i32(count);
    }
    return Store(key, w, m_Buffer);
}

bool CommonSettingsMgr::saveHouseRules()
{
    RecordWriter w(m_Buffer, sizeof(m_Buffer));
    // All fields go into one blob, each as its own count followed by its entries, so
    // loadHouseRules must walk them in the same order and with the same widths.
    for (int field = 0; field < kHouseRuleFields; ++field) {
        w.i16(static_cast<int>(m_HouseRules[field].size()));
        for (const auto& [value, count] : m_HouseRules[field]) {
            WriteKey(w, value, kHouseRuleWidth[field]);
            w.i32(count);
        }
    }
    return Store("commonsettings.houseRules", w, m_Buffer);
}

void CommonSettingsMgr::loadStrings(const char* key, StringTally& tally)
{
    const StoredBlob blob(key);
    if (!blob.bytes) {
        return;
    }
    RecordReader r = blob.reader();
    const int count = r.i16();
    // Entries collect in a local tally that replaces the caller's only once the whole blob checks
    // out, so a damaged blob keeps the old tallies.
    StringTally read;
    bool ok = count >= 0;
    for (int i = 0; i < count && ok; ++i) {
        const int length = r.i16();
        const std::string name = r.paddedText(
            static_cast<size_t>(std::clamp(length, 0, static_cast<int>(kNameField))));
        // A repeated name keeps its last count.
        read[name] = r.u32();
        // A negative width or a short read stops the loop at this entry.
        ok = length >= 0 && r.ok();
    }
    // Bytes left over after the last entry also count as damage.
    if (!ok || r.remaining() != 0) {
        Malformed(key);
        return;
    }
    tally = std::move(read);
}

void CommonSettingsMgr::loadNumbers(const char* key, UIntTally& tally)
{
    const StoredBlob blob(key);
    if (!blob.bytes) {
        return;
    }
    RecordReader r = blob.reader();
    const int count = r.i16();
    UIntTally read;
    for (int i = 0; i < count && r.ok(); ++i) {
        const uint32_t number = r.u32();
        read[number] = r.u32();
    }
    if (count < 0 || !r.ok() || r.remaining() != 0) {
        Malformed(key);
        return;
    }
    tally = std::move(read);
}

void CommonSettingsMgr::loadHouseRules()
{
    const StoredBlob blob("commonsettings.houseRules");
    if (!blob.bytes) {
        return;
    }
    RecordReader r = blob.reader();
    IntTally read[kHouseRuleFields];
    bool ok = true;
    for (int field = 0; field < kHouseRuleFields && ok; ++field) {
        const int count = r.i16();
        ok = count >= 0;
        // A read failure ends this field's entries and, through ok, all later fields.
        for (int i = 0; i < count && r.ok(); ++i) {
            const int32_t value = ReadKey(r, kHouseRuleWidth[field]);
            read[field][value] = r.u32();
        }
        ok = ok && r.ok();
    }
    if (!ok || r.remaining() != 0) {
        Malformed("commonsettings.houseRules");
        return;
    }
    // Every field is replaced at once, so no field keeps a partial result.
    std::move(std::begin(read), std::end(read), std::begin(m_HouseRules));
}
