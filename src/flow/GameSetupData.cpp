/*
 * Copy assignments for the setup records. Each one copies member by member and does nothing on
 * self-assignment. A player slot's copy leaves its own tokenNumber untouched. The house-rule
 * extras copy always allocates a fresh ExtraRules record, so two setups never share one. The
 * whole-setup copy uses these operators for its slots and extras, and seatCount totals the slots'
 * inGame bytes.
 */
#include "flow/GameSetupData.h"

#include <algorithm>
#include <cstring>

PlayerSelectData& PlayerSelectData::operator=(const PlayerSelectData& other)
{
    if (this == &other)
        return *this;
    inGame = other.inGame;
    human = other.human;
    extraFlag1 = other.extraFlag1;
    extraFlag2 = other.extraFlag2;
    aiLevel = other.aiLevel;
    tokenName = other.tokenName;
    chosenTokenName = other.chosenTokenName;
    extraSeatId = other.extraSeatId;
    tokenList = other.tokenList;
    clientId = other.clientId;
    extraValue = other.extraValue;
    connectionId = other.connectionId;
    netVersion = other.netVersion;
    orientation = other.orientation;
    // All 16 units are copied, so a full name that has no terminator is copied intact.
    std::copy(std::begin(other.name), std::end(other.name), std::begin(name));
    return *this;
}

HouseRulesExtras& HouseRulesExtras::operator=(const HouseRulesExtras& other)
{
    if (this == &other)
        return *this;
    std::copy(std::begin(other.values16), std::end(other.values16), std::begin(values16));
    value1 = other.value1;
    value2 = other.value2;
    value3 = other.value3;
    value4 = other.value4;
    value5 = other.value5;
    std::copy(std::begin(other.flags), std::end(other.flags), std::begin(flags));
    // A source without a record gives the target a zeroed default record, not a null pointer.
    extraRules = std::make_unique<ExtraRules>(other.extraRules ? *other.extraRules : ExtraRules());
    flag = other.flag;
    value6 = other.value6;
    std::copy(std::begin(other.flags2), std::end(other.flags2), std::begin(flags2));
    value7 = other.value7;
    value8 = other.value8;
    std::memcpy(block, other.block, sizeof block);
    return *this;
}

GameSetupData& GameSetupData::operator=(const GameSetupData& other)
{
    if (this == &other)
        return *this;
    environmentName = other.environmentName;
    houseRules = other.houseRules;
    houseRulesExtras = other.houseRulesExtras;
    classicRules = other.classicRules;
    // Only the pointer is copied: both setups refer to the same controller record.
    rulesSource = other.rulesSource;
    networkGame = other.networkGame;
    networkValue = other.networkValue;
    joinedAsClient = other.joinedAsClient;
    hosting = other.hosting;
    ownSeat = other.ownSeat;
    std::copy(std::begin(other.packDefaults), std::end(other.packDefaults), packDefaults);
    startingSeat = other.startingSeat;
    for (int k = 0; k < kSlots; ++k)
        slots[k] = other.slots[k];
    return *this;
}

int GameSetupData::seatCount() const
{
    int n = 0;
    for (const PlayerSelectData& slot : slots)
        n += slot.inGame;
    return n;
}
