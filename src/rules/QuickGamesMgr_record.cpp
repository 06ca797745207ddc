// The 193-byte quick-game record and start-up reading. A damaged record drops
// only its own quick game; a damaged index is rebuilt from the slot records.
#include "rules/QuickGamesMgr.h"

#include "core/trace/TracePoint.h"
#include "rules/PrefsIdIndex.h"
#include "rules/RecordReader.h"
#include "rules/RecordWriter.h"
#include "rules/VantryPreferences.h"

#include <algorithm>
#include <vector>

namespace {

void WriteName(RecordWriter& w, const std::string& name)
{
    // The length prefix is always 20 and the field always 20 bytes, so each name takes 22 bytes.
    w.i16(QuickGamesMgr::kNameField);
    w.paddedText(name, QuickGamesMgr::kNameField);
}

// A field of the stored length (at most 20); false for a negative length.
bool ReadName(RecordReader& r, std::string& name)
{
    const int length = r.i16();
    // A stored length above 20 reads only 20 bytes, and a negative one reads nothing and fails.
    name = r.paddedText(
        static_cast<size_t>(std::clamp(length, 0, static_cast<int>(QuickGamesMgr::kNameField))));
    return length >= 0 && r.ok();
}

void WriteHouseRules(RecordWriter& w, const HouseRulesData& h)
{
    // 32 bytes, in an order that ReadHouseRules must mirror exactly: four i16, three i32, one u8,
    // one i32 and seven u8 flags.
    w.i16(h.startingProperties);
    w.i16(h.hotelLevel);
    w.i16(h.maxHouses);
    w.i16(h.maxHotels);
    w.i32(h.jackpotRule);
    w.i32(h.startingCash);
    w.i32(h.salary);
    w.u8(h.doubleSalaryOnStart);
    w.i32(h.auctionMode);
    for (uint8_t flag : {h.bonusesOn, h.tableTopMode, h.unusedFlag, h.houseRuleFlag5,
             h.noRentInJail, h.mustPassStartToBuy, h.snakeEyesBonus}) {
        w.u8(flag);
    }
}

void ReadHouseRules(RecordReader& r, HouseRulesData& h)
{
    h.startingProperties = r.i16();
    h.hotelLevel = r.i16();
    h.maxHouses = r.i16();
    h.maxHotels = r.i16();
    h.jackpotRule = r.i32();
    h.startingCash = r.i32();
    h.salary = r.i32();
    h.doubleSalaryOnStart = static_cast<uint8_t>(r.u8());
    h.auctionMode = r.i32();
    for (uint8_t* flag : {&h.bonusesOn, &h.tableTopMode, &h.unusedFlag, &h.houseRuleFlag5,
             &h.noRentInJail, &h.mustPassStartToBuy, &h.snakeEyesBonus}) {
        *flag = static_cast<uint8_t>(r.u8());
    }
}

} // namespace

int QuickGamesMgr::writeMetaData(const QuickGameData& record, unsigned char* out)
{
    // The writer stops at kRecordSize, so out must hold 193 bytes. The layout is the version (1
    // byte), the id (4), two names (44), 28 bytes per seat, then 32 bytes of house rules.
    RecordWriter w(out, kRecordSize);
    w.u8(record.m_uVersion);
    w.i32(record.m_iId);
    WriteName(w, record.m_Environment);
    WriteName(w, record.m_GameTypeName);
    for (int k = 0; k < kSeats; ++k) {
        w.i16(record.m_sSeatColour[k]);
        w.i32(record.m_iSeatLabel[k]);
        WriteName(w, record.m_SeatToken[k]);
    }
    WriteHouseRules(w, *record.m_pHouseRules);
    return w.length();
}

bool QuickGamesMgr::parseMetaData(const unsigned char* data, size_t size, QuickGameData& record)
{
    RecordReader r(data, size);
    const unsigned version = r.u8();
    // Records older than version 2 are rejected before anything else is read.
    if (version < kVersion) {
        return false;
    }
    // Parsing goes into a local, so record stays unchanged when parsing fails.
    QuickGameData parsed;
    parsed.m_uVersion = static_cast<uint8_t>(version);
    parsed.m_iId = r.i32();
    bool ok = ReadName(r, parsed.m_Environment) && ReadName(r, parsed.m_GameTypeName);
    // The seat loop stops at the first bad name. The house rules are still read, and the final
    // check rejects the record.
    for (int k = 0; k < kSeats && ok; ++k) {
        parsed.m_sSeatColour[k] = r.i16();
        parsed.m_iSeatLabel[k] = r.i32();
        ok = ReadName(r, parsed.m_SeatToken[k]);
    }
    ReadHouseRules(r, *parsed.m_pHouseRules);
    if (!ok || !r.ok()) {
        return false;
    }
    record = parsed;
    return true;
}

QuickGamesMgr::QuickGameData* QuickGamesMgr::readMetaData(int id)
{
    unsigned char* bytes = nullptr;
    int length = 0;
    if (VantryPreferences::load(key(id), &bytes, &length) != 1) {
        return nullptr;
    }
    // The loaded bytes are freed on every return path, and the new record is freed too when
    // parsing fails.
    const std::unique_ptr<unsigned char[]> owned(bytes);
    auto record = std::make_unique<QuickGameData>();
    if (!parseMetaData(bytes, static_cast<size_t>(length), *record)) {
        return nullptr;
    }
    // The slot id replaces the id stored inside the record.
    record->m_iId = id;
    return record.release();
}

// Appends the intact listed records; false when the index is damaged.
bool QuickGamesMgr::readIndex()
{
    std::vector<int> ids;
    if (!PrefsIdIndex::load("quickgames.index", ids)) {
        return false;
    }
    bool dropped = false;
    for (int id : ids) {
        // An id outside the slot range, or one already listed, is not loaded.
        const bool usable = id >= 0 && id < kSlots
            && std::none_of(m_pQuickList.begin(), m_pQuickList.end(),
                [id](const auto& q) { return q->m_iId == id; });
        QuickGameData* record = usable ? readMetaData(id) : nullptr;
        if (record == nullptr) {
            QORV_TRACE_ERROR("Rules", "quick game %d dropped: record missing or damaged", id);
            // Only an in-range id listed for the first time has its slot record erased; a
            // duplicate leaves the record loaded by its first listing alone.
            if (usable) {
                VantryPreferences::erase(key(id));
            }
            dropped = true;
            continue;
        }
        m_pQuickList.emplace_back(record);
    }
    // The index is rewritten so that it lists only the records that loaded.
    if (dropped) {
        writeIndex();
    }
    return true;
}

bool QuickGamesMgr::initFromIndex()
{
    m_pQuickList.clear();
    // With no index, the list stays empty and no slot record is read.
    if (VantryPreferences::exists("quickgames.index") != 1) {
        return true;
    }
    if (!readIndex()) {
        QORV_TRACE_ERROR("Rules", "quick-game index damaged; rebuilt from the slot records");
        m_pQuickList.clear();
        // The rebuild lists readable slots in slot order, so the newest-first order is lost.
        for (int slot = 0; slot < kSlots; ++slot) {
            if (QuickGameData* record = readMetaData(slot)) {
                m_pQuickList.emplace_back(record);
            }
        }
        writeIndex();
    }
    return true;
}

void QuickGamesMgr::eraseAllQuickGameData()
{
    // The index key and every slot key are erased along with the in-memory list.
    VantryPreferences::erase("quickgames.index");
    for (int slot = 0; slot < kSlots; ++slot) {
        VantryPreferences::erase(key(slot));
    }
    m_pQuickList.clear();
}
