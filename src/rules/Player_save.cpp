// A seat's record in the saved game, described once and walked by saving,
// parsing and committing (SavedFields.h).
#include "rules/AIPlayerData.h"
#include "rules/Player.h"
#include "rules/RecordReader.h"
#include "rules/RecordWriter.h"
#include "rules/SaveFormat.h"
#include "rules/SavedFields.h"
#include "rules/SavedSeat.h"

#include <algorithm>
#include <utility>

namespace {

// Versions 1 and 2 store both computer strengths one lower, not below 0.
struct StrengthCodec {
    unsigned version;
    // Example for versions 1 and 2: strength 3 is stored as 2 and read back as 3, while 0 is
    // stored as 0 and read back as 1.
    int64_t store(int32_t strength) const
    {
        return version > kSaveVersionNamed ? strength : std::max(strength - 1, 0);
    }
    int32_t load(int32_t stored) const { return version > kSaveVersionNamed ? stored : stored + 1; }
};

} // namespace

// This one field list is shared by saving, parsing and committing, so its order is the record's
// byte layout, and inserting a field shifts every later one for existing saves. A third argument
// gates a field: the v3 fields exist only from kSaveVersionSpeed on. The IO's status is returned
// and passed on by readSavedSeat.
template <class IO> bool Player::describeSeat(IO& io, SavedSeat& r, unsigned version, bool tableTop)
{
    const bool v3 = version >= kSaveVersionSpeed;
    Qorv::VantryDavivov::AIPlayerData& ai = GetAIPlayerData();
    // The seat number is written from m_sPlayerID but is never assigned from a record.
    io.i16(r.seat, readOnly([this] { return m_sPlayerID; }));
    io.text(r.name, m_Name, kSeatNameBytes);
    io.i32(r.savedInt, m_iSavedInt);
    io.i32(r.cash, m_iCash);
    io.i16(r.colourIndex, m_sColourIndex);
    io.i16(r.square, m_sSquare);
    io.i16(r.previousSquare, m_sPreviousSquare);
    io.i16(r.jailTurns, m_sJailTurns);
    io.u8(r.passedStart, m_bPassedStart);
    io.i32(r.passedStartCount, m_iPassedStartCount);
    io.u8(r.speedDieActive, m_bSpeedDieActive, v3);
    io.u8(r.turnOver, m_bTurnOver);
    io.u8(r.bankrupt, m_bBankrupt);
    io.i16(r.creditor, m_sCreditor);
    io.i32(r.debt, m_iDebt);
    io.i32(r.incomeTaxDue, m_iIncomeTaxDue);
    io.u8(r.jailCards[0], m_bJailCards[0]);
    io.u8(r.jailCards[1], m_bJailCards[1]);
    io.u8(r.human, m_bHuman);
    const StrengthCodec strength {version};
    io.coded(r.strength, m_iAILevel, strength);
    io.coded(r.strengthInUse, m_iAILevelCurrent, strength);
    // The AI profile has no member here; it is read from and set on the AI data through the
    // accessor.
    io.i16(r.profile,
        accessor([&ai] { return ai.GetProfileInUse(); },
            [&ai](short profile) { ai.SetProfileToUse(profile); }));
    io.i16(r.turnsSinceTradeOffer, m_sTurnsSinceTradeOffer);
    io.i16(r.lastTradeGroup, m_sLastTradeGroup);
    io.i16(r.lastTradeTarget, m_sLastTradeTarget);
    io.i16(r.tradePartner, m_sTradePartner);
    // Each seat keeps one remembered offer per seat: kSquares square flags, two jail-card flags
    // and a money amount.
    for (int i = 0; i < kSeats; ++i) {
        SavedSeat::Remembered& saved = r.remembered[i];
        RememberedTrade& offer = m_RememberedTrades[i];
        for (int sq = 0; sq < kSquares; ++sq)
            io.i16(saved.squareFlags[sq], offer.squareFlags[sq]);
        io.i16(saved.jailCardFlags[0], offer.jailCardFlags[0]);
        io.i16(saved.jailCardFlags[1], offer.jailCardFlags[1]);
        io.i32(saved.money, offer.money);
    }
    io.i16(r.myTradeSide, m_sMyTradeSide);
    io.i32(r.tradeValue[0], m_iTradeValue[0]);
    io.i32(r.tradeValue[1], m_iTradeValue[1]);
    io.i32(r.minTradeValue, m_iMinTradeValue);
    io.i32(r.bonusFlags, m_iBonusFlags, v3);
    io.i32(r.tradeWillingness, m_iTradeWillingness, v3);
    io.u8(r.askedToTrade, m_bAskedToTrade, v3);
    io.u8(r.savedAIFlag, m_bSavedAIFlag, v3);
    // Only a table-top game keeps each seat's screen orientation.
    io.i32(r.screenOrientation, m_iScreenOrientation, v3 && tableTop);
    io.i32(r.level, m_iLevel);
    io.i32(r.freeHotelCards, m_iFreeHotelCards);
    io.i32(r.freeUpgradeCards, m_iFreeUpgradeCards);
    io.i32(r.hotelTier, m_iHotelTier);
    return io.ok();
}

void Player::saveGame(RecordWriter& out, unsigned version, bool tableTop)
{
    // The record is scratch, and the writer's status is not checked.
    SaveFields io(out);
    SavedSeat record;
    describeSeat(io, record, version, tableTop);
}

bool Player::readSavedSeat(RecordReader& in, unsigned version, bool tableTop, SavedSeat& r)
{
    ParseFields io(in);
    // Returns false when the record could not be read completely.
    return describeSeat(io, r, version, tableTop);
}

void Player::applySavedSeat(const SavedSeat& r, unsigned version)
{
    // The record is copied because describeSeat takes it by non-const reference. tableTop is false
    // here, so the screen orientation is never committed from a record.
    SavedSeat record = r;
    CommitFields io;
    describeSeat(io, record, version, false);
}

void Player::swapComputerMemory(ComputerMemory& memory)
{
    // The swap goes both ways, so a second call with the same memory restores the seat. It covers
    // trade state, remembered offers and the AI data's price paid and turns owned for each square.
    std::swap(m_sTurnsSinceTradeOffer, memory.turnsSinceTradeOffer);
    std::swap(m_sLastTradeGroup, memory.lastTradeGroup);
    std::swap(m_sLastTradeTarget, memory.lastTradeTarget);
    std::swap(m_sTradePartner, memory.tradePartner);
    std::swap(m_iTradeWillingness, memory.tradeWillingness);
    std::swap(m_sMyTradeSide, memory.myTradeSide);
    std::swap(m_iTradeValue, memory.tradeValue);
    std::swap(m_iMinTradeValue, memory.minTradeValue);
    std::swap(m_bAskedToTrade, memory.askedToTrade);
    std::swap(m_RememberedTrades, memory.rememberedTrades);
    Qorv::VantryDavivov::AIPlayerData& ai = GetAIPlayerData();
    for (short sq = 0; sq < kSquares; ++sq) {
        std::swap(ai.GetPricePaidForProperty(sq), memory.pricePaid[sq]);
        std::swap(ai.GetPropertyTurnsOwned(sq), memory.turnsOwned[sq]);
    }
}
