/*
 * Counts how often each setup choice is made and returns the most common one as a default,
 * persisting the tallies through VantryPreferences. The constructor loads them and the destructor
 * saves them, version byte first. House rules are tallied field by field through HouseRuleField
 * and rebuilt through SetHouseRuleField, which must keep the same field order as each other and as
 * kHouseRuleWidth.
 */
#include "rules/CommonSettingsMgr.h"

#include "core/trace/TracePoint.h"
#include "rules/VantryPreferences.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr const char* kVersionKey = "commonsettings.version";
constexpr const char* kEnvironmentsKey = "commonsettings.environments";
constexpr const char* kGameTypesKey = "commonsettings.gameTypes";
constexpr const char* kNumPlayersKey = "commonsettings.numPlayers";
constexpr const char* kNumHumansKey = "commonsettings.numHumans";
constexpr const char* kAILevelsKey = "commonsettings.aiLevels";
constexpr const char* kTokensKey = "commonsettings.tokens";
constexpr const char* kHouseRulesKey = "commonsettings.houseRules";
constexpr uint8_t kNoChoice = 2; // a byte rule never recorded: neither false nor true

// Reads field 0-15 of the record as a 32-bit value, so byte and 16-bit fields are tallied by their
// plain values.
int32_t HouseRuleField(const HouseRulesData& h, int field)
{
    const int32_t values[CommonSettingsMgr::kHouseRuleFields] = {h.startingProperties, h.hotelLevel,
        h.maxHouses, h.maxHotels, h.jackpotRule, h.startingCash, h.salary, h.doubleSalaryOnStart,
        h.auctionMode, h.bonusesOn, h.tableTopMode, h.unusedFlag, h.houseRuleFlag5, h.noRentInJail,
        h.mustPassStartToBuy, h.snakeEyesBonus};
    return values[field];
}

void SetHouseRuleField(HouseRulesData& h, int field, int32_t v)
{
    int16_t* shorts[] = {&h.startingProperties, &h.hotelLevel, &h.maxHouses, &h.maxHotels};
    int32_t* ints[] = {&h.jackpotRule, &h.startingCash, &h.salary, nullptr, &h.auctionMode};
    uint8_t* bytes[] = {&h.doubleSalaryOnStart, &h.bonusesOn, &h.tableTopMode, &h.unusedFlag,
        &h.houseRuleFlag5, &h.noRentInJail, &h.mustPassStartToBuy, &h.snakeEyesBonus};
    // Maps a field index back to its member: 0-3 are 16-bit, 4-6 and 8 are 32-bit, 7 and 9-15 are
    // bytes; for example field 9 lands in bytes[1], bonusesOn, field 7 in bytes[0], and the null
    // ints entry is never reached.
    if (field < 4) {
        *shorts[field] = static_cast<int16_t>(v);
    } else if (field != 7 && field < 9) {
        *ints[field - 4] = v;
    } else {
        *bytes[field == 7 ? 0 : field - 8] = static_cast<uint8_t>(v);
    }
}

} // namespace

CommonSettingsMgr::CommonSettingsMgr()
{
    std::memset(m_Buffer, 0, sizeof(m_Buffer));
    load();
}

CommonSettingsMgr::~CommonSettingsMgr()
{
    save();
}

void CommonSettingsMgr::clearAll()
{
    m_Environments.clear();
    m_GameTypes.clear();
    m_NumPlayers.clear();
    m_NumHumans.clear();
    m_AILevels.clear();
    m_Tokens.clear();
    for (IntTally& tally : m_HouseRules) {
        tally.clear();
    }
}

void CommonSettingsMgr::load()
{
    // When nothing was ever saved, the tallies stay as they are, which is empty when called from
    // the constructor.
    if (VantryPreferences::exists(kVersionKey) != 1) {
        return;
    }
    unsigned char version = 0;
    // A damaged version byte is taken for the only version ever written, so
    // that the intact tallies are not lost with it.
    const bool readable = VantryPreferences::load(kVersionKey, &version, 1) == 1;
    clearAll();
    // A readable but different version erases every stored key rather than reading an unknown
    // layout, leaving the in-memory tallies empty.
    if (readable && version != kVersion) {
        for (const char* key : {kVersionKey, kEnvironmentsKey, kGameTypesKey, kNumPlayersKey,
                 kNumHumansKey, kAILevelsKey, kTokensKey, kHouseRulesKey}) {
            VantryPreferences::erase(key);
        }
        return;
    }
    loadEnvironments();
    loadGameTypes();
    loadNumHumans();
    loadNumPlayers();
    loadAILevels();
    loadTokens();
    loadHouseRules();
}

bool CommonSettingsMgr::save()
{
    const unsigned char version = kVersion;
    // If the version byte cannot be written, no tally is written either.
    if (VantryPreferences::save(kVersionKey, &version, 1) != 1) {
        return false;
    }
    bool ok = saveStrings(kEnvironmentsKey, m_Environments);
    // Each save call sits left of && ok, so a failed earlier write never skips the later ones.
    ok = saveStrings(kGameTypesKey, m_GameTypes) && ok;
    ok = saveNumbers(kNumHumansKey, m_NumHumans) && ok;
    ok = saveNumbers(kNumPlayersKey, m_NumPlayers) && ok;
    ok = saveNumbers(kAILevelsKey, m_AILevels) && ok;
    ok = saveStrings(kTokensKey, m_Tokens) && ok;
    return saveHouseRules() && ok;
}

void CommonSettingsMgr::addToHouseRulesCount(const HouseRulesData& rules)
{
    for (int field = 0; field < kHouseRuleFields; ++field) {
        addToTallyInt32(m_HouseRules[field], HouseRuleField(rules, field), 1);
    }
}

void CommonSettingsMgr::addToTallyString(
    StringTally& tally, const std::string& key, uint32_t amount)
{
    // operator[] inserts a missing key at 0 first, so the first count of a key equals amount.
    tally[key] += amount;
}

void CommonSettingsMgr::addToTallyUInt32(UIntTally& tally, uint32_t key, uint32_t amount)
{
    tally[key] += amount;
}

void CommonSettingsMgr::addToTallyInt16(IntTally& tally, int16_t key, uint32_t amount)
{
    tally[key] += amount;
}

void CommonSettingsMgr::addToTallyInt32(IntTally& tally, int32_t key, uint32_t amount)
{
    tally[key] += amount;
}

void CommonSettingsMgr::addToTallyBoolean(IntTally& tally, uint8_t key, uint32_t amount)
{
    tally[key] += amount;
}

std::string CommonSettingsMgr::getMostCommonString(const StringTally& tally)
{
    std::string best;
    uint32_t bestCount = 0;
    for (const auto& [name, count] : tally) {
        // Strict > keeps the first of equal counts, which in map order is the smallest key; an
        // empty tally gives an empty string, and getMostCommonKey likewise gives 0.
        if (count > bestCount) {
            best = name;
            bestCount = count;
        }
    }
    return best;
}

uint32_t CommonSettingsMgr::getMostCommonKey(const UIntTally& tally)
{
    uint32_t best = 0;
    uint32_t bestCount = 0;
    for (const auto& [key, count] : tally) {
        if (count > bestCount) {
            best = key;
            bestCount = count;
        }
    }
    return best;
}

std::vector<std::string> CommonSettingsMgr::getMostCommonTokens(
    int count, bool secondCategory, bool (*isKnownAsset)(int category, const char* name)) const
{
    std::vector<std::pair<std::string, uint32_t>> sorted(m_Tokens.begin(), m_Tokens.end());
    // Stable sort by descending count over the map's name order, so equal counts stay in byte
    // order of their names.
    std::stable_sort(sorted.begin(), sorted.end(), TokenCompare());
    std::vector<std::string> names;
    const int category = secondCategory ? 5 : 4;
    for (const auto& entry : sorted) {
        // A count of 0 or less returns no names; names the check rejects do not use up the count.
        if (static_cast<int>(names.size()) >= count) {
            break;
        }
        if (isKnownAsset == nullptr || isKnownAsset(category, entry.first.c_str())) {
            names.push_back(entry.first);
        }
    }
    return names;
}

HouseRulesData* CommonSettingsMgr::getMostCommonHouseRules(const HouseRulesData& defaults) const
{
    auto* rules = new HouseRulesData(defaults);
    // Only field 0 is checked, since addToHouseRulesCount adds to all 16 fields at once.
    if (m_HouseRules[0].empty()) {
        return rules;
    }
    for (int field = 0; field < kHouseRuleFields; ++field) {
        const IntTally& tally = m_HouseRules[field];
        // An untallied byte field comes out as 2, neither false nor true, and any other untallied
        // field as 0, replacing the default value instead of keeping it.
        int32_t best = kHouseRuleWidth[field] == 1 ? kNoChoice : 0;
        uint32_t bestCount = 0;
        for (const auto& [key, tallied] : tally) {
            if (tallied > bestCount) {
                best = key;
                bestCount = tallied;
            }
        }
        SetHouseRuleField(*rules, field, best);
    }
    return rules;
}
