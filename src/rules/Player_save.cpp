// A seat's record in the saved game. Fields marked "v3" exist from version 3;
// versions 1-2 store both computer strengths one lower.
#include "rules/AIPlayerData.h"
#include "rules/Player.h"
#include "rules/RecordReader.h"
#include "rules/RecordWriter.h"
#include "rules/SavedSeat.h"

namespace {

int storedStrength(int v, unsigned version)
{
    if (version > 2)
        return v;
    return v - 1 < 0 ? 0 : v - 1;
}

} // namespace

void Player::saveGame(RecordWriter& out, unsigned version, bool tableTop)
{
    out.i16(m_sPlayerID);
    out.terminatedText(m_Name, 16);
    out.i32(m_iSavedInt);
    out.i32(m_iCash);
    out.i16(m_sColourIndex);
    out.i16(m_sSquare);
    out.i16(m_sPreviousSquare);
    out.i16(m_sJailTurns);
    out.u8(m_bPassedStart);
    out.i32(m_iPassedStartCount);
    if (version >= 3)
        out.u8(m_bSpeedDieActive);
    out.u8(m_bTurnOver);
    out.u8(m_bBankrupt);
    out.i16(m_sCreditor);
    out.i32(m_iDebt);
    out.i32(m_iIncomeTaxDue);
    out.u8(m_bJailCards[0]);
    out.u8(m_bJailCards[1]);
    out.u8(m_bHuman);
    out.i32(storedStrength(m_iAILevel, version));
    out.i32(storedStrength(m_iAILevelCurrent, version));
    out.i16(GetAIPlayerData().GetProfileInUse());
    out.i16(m_sTurnsSinceTradeOffer);
    out.i16(m_sLastTradeGroup);
    out.i16(m_sLastTradeTarget);
    out.i16(m_sTradePartner);
    for (const RememberedTrade& t : m_RememberedTrades) {
        for (int16_t f : t.squareFlags)
            out.i16(f);
        out.i16(t.jailCardFlags[0]);
        out.i16(t.jailCardFlags[1]);
        out.i32(t.money);
    }
    out.i16(m_sMyTradeSide);
    out.i32(m_iTradeValue[0]);
    out.i32(m_iTradeValue[1]);
    out.i32(m_iMinTradeValue);
    if (version >= 3) {
        out.i32(m_iBonusFlags);
        out.i32(m_iTradeWillingness);
        out.u8(m_bAskedToTrade);
        out.u8(m_bSavedAIFlag);
        if (tableTop)
            out.i32(m_iScreenOrientation);
    }
    out.i32(m_iLevel);
    out.i32(m_iFreeHotelCards);
    out.i32(m_iFreeUpgradeCards);
    out.i32(m_iHotelTier);
}

bool Player::readSavedSeat(RecordReader& in, unsigned version, bool tableTop, SavedSeat& r) const
{
    r.seat = in.i16();
    r.name = in.terminatedText(16);
    r.savedInt = in.i32();
    r.cash = in.i32();
    r.colourIndex = in.i16();
    r.square = in.i16();
    r.previousSquare = in.i16();
    r.jailTurns = in.i16();
    r.passedStart = in.u8();
    r.passedStartCount = in.i32();
    r.speedDieActive = version >= 3 ? in.u8() : 0;
    r.turnOver = in.u8();
    r.bankrupt = in.u8();
    r.creditor = in.i16();
    r.debt = in.i32();
    r.incomeTaxDue = in.i32();
    r.jailCards[0] = in.u8();
    r.jailCards[1] = in.u8();
    r.human = in.u8();
    r.strength = in.i32() + (version <= 2 ? 1 : 0);
    r.strengthInUse = in.i32() + (version <= 2 ? 1 : 0);
    r.profile = in.i16();
    r.turnsSinceTradeOffer = in.i16();
    r.lastTradeGroup = in.i16();
    r.lastTradeTarget = in.i16();
    r.tradePartner = in.i16();
    for (SavedSeat::Remembered& t : r.remembered) {
        for (int16_t& f : t.squareFlags)
            f = in.i16();
        t.jailCardFlags[0] = in.i16();
        t.jailCardFlags[1] = in.i16();
        t.money = in.i32();
    }
    r.myTradeSide = in.i16();
    r.tradeValue[0] = in.i32();
    r.tradeValue[1] = in.i32();
    r.minTradeValue = in.i32();
    if (version >= 3) {
        r.bonusFlags = in.i32();
        r.tradeWillingness = in.i32();
        r.askedToTrade = in.u8();
        r.savedAIFlag = in.u8();
        r.screenOrientation = tableTop ? in.i32() : 0;
    }
    r.level = in.i32();
    r.freeHotelCards = in.i32();
    r.freeUpgradeCards = in.i32();
    r.hotelTier = in.i32();
    return !in.failed();
}

void Player::applySavedSeat(const SavedSeat& r, unsigned version)
{
    m_Name = r.name;
    m_iSavedInt = r.savedInt;
    m_iCash = r.cash;
    m_sColourIndex = r.colourIndex;
    m_sSquare = r.square;
    m_sPreviousSquare = r.previousSquare;
    m_sJailTurns = r.jailTurns;
    m_bPassedStart = r.passedStart != 0;
    m_iPassedStartCount = r.passedStartCount;
    m_bSpeedDieActive = r.speedDieActive != 0;
    m_bTurnOver = r.turnOver != 0;
    m_bBankrupt = r.bankrupt != 0;
    m_sCreditor = r.creditor;
    m_iDebt = r.debt;
    m_iIncomeTaxDue = r.incomeTaxDue;
    m_bJailCards[0] = r.jailCards[0] != 0;
    m_bJailCards[1] = r.jailCards[1] != 0;
    m_bHuman = r.human != 0;
    m_iAILevel = r.strength;
    m_iAILevelCurrent = r.strengthInUse;
    GetAIPlayerData().SetProfileToUse(r.profile);
    m_sTurnsSinceTradeOffer = r.turnsSinceTradeOffer;
    m_sLastTradeGroup = r.lastTradeGroup;
    m_sLastTradeTarget = r.lastTradeTarget;
    m_sTradePartner = r.tradePartner;
    for (int i = 0; i < 4; ++i) {
        RememberedTrade& t = m_RememberedTrades[i];
        const SavedSeat::Remembered& s = r.remembered[i];
        for (int q = 0; q < kSquares; ++q)
            t.squareFlags[q] = s.squareFlags[q];
        t.jailCardFlags[0] = s.jailCardFlags[0];
        t.jailCardFlags[1] = s.jailCardFlags[1];
        t.money = s.money;
    }
    m_sMyTradeSide = r.myTradeSide;
    m_iTradeValue[0] = r.tradeValue[0];
    m_iTradeValue[1] = r.tradeValue[1];
    m_iMinTradeValue = r.minTradeValue;
    m_iLevel = r.level;
    m_iFreeHotelCards = r.freeHotelCards;
    m_iFreeUpgradeCards = r.freeUpgradeCards;
    m_iHotelTier = r.hotelTier;
    m_iScreenOrientation = r.screenOrientation;
    m_iBonusFlags = r.bonusFlags;
    m_iTradeWillingness = r.tradeWillingness;
    m_bAskedToTrade = r.askedToTrade != 0;
    m_bSavedAIFlag = r.savedAIFlag != 0;
    (void)version;
}
