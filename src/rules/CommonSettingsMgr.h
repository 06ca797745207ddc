#pragma once
// Tallies of the setup choices the player makes (environment, game type,
// seats, humans, computer levels, tokens, each house rule), kept in the
// preference store under "commonsettings." keys; the setup screens take the
// most common choices as defaults. Main thread only.

#include "rules/HouseRulesData.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class CommonSettingsMgr {
public:
    using StringTally = std::map<std::string, uint32_t>; // keys compare as bytes
    using UIntTally = std::map<uint32_t, uint32_t>;
    using IntTally = std::map<int32_t, uint32_t>; // i16, i32 and byte fields alike

    static constexpr int kVersion = 1;
    static constexpr int kNameField = 32;
    static constexpr int kHouseRuleFields = 16;
    static constexpr int kBufferSize = 3932;
    // Stored width in bytes of each house-rules field, in declared order.
    static constexpr int kHouseRuleWidth[kHouseRuleFields]
        = {2, 2, 2, 2, 4, 4, 4, 1, 4, 1, 1, 1, 1, 1, 1, 1};

    CommonSettingsMgr();
    ~CommonSettingsMgr();
    CommonSettingsMgr(const CommonSettingsMgr&) = delete;
    CommonSettingsMgr& operator=(const CommonSettingsMgr&) = delete;

    void load();
    // True when every value was written.
    bool save();
    void clearAll();

    void addToEnvironmentCount(const std::string& name)
    {
        addToTallyString(m_Environments, name, 1);
    }
    void addToGameTypeCount(const std::string& name) { addToTallyString(m_GameTypes, name, 1); }
    void addToTokensCount(const std::string& name) { addToTallyString(m_Tokens, name, 1); }
    void addToNumberOfPlayersCount(uint32_t n) { addToTallyUInt32(m_NumPlayers, n, 1); }
    void addToNumberOfHumansCount(uint32_t n) { addToTallyUInt32(m_NumHumans, n, 1); }
    void addToAILevelCount(uint32_t label, uint32_t n) { addToTallyUInt32(m_AILevels, label, n); }
    void addToHouseRulesCount(const HouseRulesData& rules);

    static void addToTallyString(StringTally& tally, const std::string& key, uint32_t amount);
    static void addToTallyUInt32(UIntTally& tally, uint32_t key, uint32_t amount);
    static void addToTallyInt16(IntTally& tally, int16_t key, uint32_t amount);
    static void addToTallyInt32(IntTally& tally, int32_t key, uint32_t amount);
    static void addToTallyBoolean(IntTally& tally, uint8_t key, uint32_t amount);

    std::string getMostCommonEnvironment() const { return getMostCommonString(m_Environments); }
    std::string getMostCommonGameType() const { return getMostCommonString(m_GameTypes); }
    uint32_t getMostCommonNumberOfPlayers() const { return getMostCommonKey(m_NumPlayers); }
    uint32_t getMostCommonNumberOfHumans() const { return getMostCommonKey(m_NumHumans); }
    uint32_t getMostCommonAILevel() const { return getMostCommonKey(m_AILevels); }
    // Up to `count` token names, most chosen first (ties in name order),
    // skipping names `isKnownAsset` does not know as assets of category 4
    // (5 with `secondCategory`). A null check accepts every name.
    std::vector<std::string> getMostCommonTokens(
        int count, bool secondCategory, bool (*isKnownAsset)(int category, const char* name)) const;
    // A new record (owned by the caller): `defaults` when house rules were
    // never tallied, else every field at its most common value (never-tallied
    // fields 0, byte fields 2).
    HouseRulesData* getMostCommonHouseRules(const HouseRulesData& defaults) const;

    static std::string getMostCommonString(const StringTally& tally);
    static uint32_t getMostCommonKey(const UIntTally& tally);

    const StringTally& tokens() const { return m_Tokens; }
    const IntTally& houseRuleTally(int field) const { return m_HouseRules[field]; }

    struct TokenCompare {
        bool operator()(const std::pair<std::string, uint32_t>& a,
            const std::pair<std::string, uint32_t>& b) const
        {
            return a.second > b.second;
        }
    };

private:
    bool saveStrings(const char* key, const StringTally& tally);
    bool saveNumbers(const char* key, const UIntTally& tally);
    bool saveHouseRules();
    void loadStrings(const char* key, StringTally& tally);
    void loadNumbers(const char* key, UIntTally& tally);
    void loadHouseRules();
    void loadEnvironments() { loadStrings("commonsettings.environments", m_Environments); }
    void loadGameTypes() { loadStrings("commonsettings.gameTypes", m_GameTypes); }
    void loadNumPlayers() { loadNumbers("commonsettings.numPlayers", m_NumPlayers); }
    void loadNumHumans() { loadNumbers("commonsettings.numHumans", m_NumHumans); }
    void loadAILevels() { loadNumbers("commonsettings.aiLevels", m_AILevels); }
    void loadTokens() { loadStrings("commonsettings.tokens", m_Tokens); }

    StringTally m_Environments;
    StringTally m_GameTypes;
    UIntTally m_NumPlayers;
    UIntTally m_NumHumans;
    UIntTally m_AILevels;
    StringTally m_Tokens;
    IntTally m_HouseRules[kHouseRuleFields];
    unsigned char m_Buffer[kBufferSize];
};
