// Reading the saved-game blob. The whole blob is parsed into a SavedGame and
// checked (length, CRC, seat count, every value used as a seat, square, level
// or card index) before anything is applied, so a bad blob, a short one or a
// peer's corrupt sync changes nothing.
#include "core/trace/TracePoint.h"
#include "rules/AIPlayerData.h"
#include "rules/Game.h"
#include "rules/Player.h"
#include "rules/RecordReader.h"
#include "rules/SavedGame.h"

#include <ctime>
#include <memory>

namespace {

bool readHouseRules(RecordReader& in, unsigned version, HouseRulesData& r)
{
    r.startingProperties = in.i16();
    r.hotelLevel = in.i16();
    r.maxHouses = in.i16();
    r.jackpotRule = in.i32();
    r.startingCash = in.i32();
    r.salary = in.i32();
    r.doubleSalaryOnStart = in.u8();
    r.auctionMode = in.i32();
    r.bonusesOn = version >= 3 ? in.u8() : 0;
    r.houseRuleFlag5 = version >= 5 ? in.u8() : 0;
    r.noRentInJail = version >= 6 ? in.u8() : 0;
    r.mustPassStartToBuy = version >= 6 ? in.u8() : 0;
    r.snakeEyesBonus = version >= 6 ? in.u8() : 0;
    r.maxHotels = r.maxHouses == 88 ? 22 : 12;
    return !in.failed();
}

bool readHeader(RecordReader& in, unsigned version, SavedGame& g)
{
    in.skip(4);
    if (version == 1) {
        g.turnCount = in.i16();
        g.currentSeat = in.i16();
        g.previousSeat = in.i16();
        g.seatCount = in.i16();
        g.houseRulesOn = in.u8();
        return !in.failed();
    }
    g.ruleSetName = in.terminatedText(32);
    g.environmentName = in.terminatedText(32);
    g.seatCount = in.i16();
    if (g.seatCount < 2 || g.seatCount > SavedGame::kSeats) {
        QORV_TRACE_ERROR("Rules", "saved game refused: %d seats", g.seatCount);
        return false;
    }
    for (int s = 0; s < g.seatCount; ++s)
        g.tokenNames[s] = in.terminatedText(16);
    g.turnCount = in.i16();
    g.currentSeat = in.i16();
    g.previousSeat = in.i16();
    g.tableTop = version >= 3 ? in.u8() : 0;
    g.houseRulesOn = in.u8();
    g.speedBoard = version >= 3 ? in.u8() : 0;
    g.type4 = version >= 3 ? in.u8() : 0;
    return !in.failed();
}

bool inRange(int v, int lo, int hi)
{
    return v >= lo && v <= hi;
}

bool seatValid(const SavedSeat& r, int index, int squares)
{
    return r.seat == index && inRange(r.square, 0, squares - 1)
        && inRange(r.previousSquare, 0, squares - 1) && inRange(r.creditor, -2, 3)
        && inRange(r.tradePartner, -1, 3) && inRange(r.lastTradeTarget, -1, 39)
        && inRange(r.myTradeSide, 0, 1) && inRange(r.profile, 0, 3) && inRange(r.level, 0, 1)
        && inRange(r.hotelTier, 0, 4);
}

bool decksValid(const SavedGame& g)
{
    if (!inRange(g.lastDeck, -1, 1) || g.deckSize != SavedGame::kCards)
        return false;
    for (const SavedGame::Deck& d : g.decks) {
        if (!inRange(d.lastCard, -1, 15) || !inRange(d.drawPosition, 0, 15))
            return false;
        for (int16_t c : d.order) {
            if (!inRange(c, 0, 15))
                return false;
        }
    }
    return true;
}

bool squaresValid(const SavedGame& g)
{
    for (int sq = 0; sq < SavedGame::kSquares; ++sq) {
        if (!inRange(g.owner[sq], -3, g.seatCount - 1)
            || !inRange(g.level[sq], -1, g.houseRules.hotelLevel + 1)
            || !inRange(g.pendingLevels[sq], -6, 6))
            return false;
    }
    return true;
}

} // namespace

bool Game::readHouseRulesFromBuffer(RecordReader& in, unsigned version)
{
    HouseRulesData r;
    if (!readHouseRules(in, version, r))
        return false;
    copyHouseRules(r);
    m_iAuctionMode = r.auctionMode;
    return true;
}

void Game::copyHouseRules(const HouseRulesData& r)
{
    m_sStartingProperties = r.startingProperties;
    m_sHotelLevel = r.hotelLevel;
    m_sMaxHouses = r.maxHouses;
    m_sMaxHotels = r.maxHotels;
    m_iJackpotRule = r.jackpotRule;
    m_iStartingCash = r.startingCash;
    m_iSalary = r.salary;
    m_bDoubleSalaryOnStart = r.doubleSalaryOnStart != 0;
    m_bBonusesOn = r.bonusesOn != 0;
    m_bHouseRuleFlag5 = r.houseRuleFlag5 != 0;
    m_bNoRentInJail = r.noRentInJail != 0;
    m_bMustPassStartToBuy = r.mustPassStartToBuy != 0;
    m_bSnakeEyesBonus = r.snakeEyesBonus != 0;
}

bool Game::parseSavedGame(RecordReader& in, unsigned version, SavedGame& g)
{
    if (!readHeader(in, version, g))
        return false;
    const bool tableTop = g.tableTop != 0;
    for (short s = 0; s < kSeats; ++s) {
        if (!getPlayer(s)->readSavedSeat(in, version, tableTop, g.seats[s]))
            return false;
    }
    return parseSavedSection(in, version, g);
}

bool Game::parseSavedSection(RecordReader& in, unsigned version, SavedGame& g)
{
    g.landedOnUnowned = in.u8();
    for (uint8_t& d : g.dice)
        d = in.u8();
    g.moveTotal = in.i16();
    g.doublesCount = in.i16();
    g.rolledDoubles = in.u8();
    g.cheatRoll = version >= 4 ? in.u8() : 0;
    g.randomSeed = in.i32();
    readHouseRules(in, version, g.houseRules);
    g.incomeTaxDivisor = in.i32();
    g.incomeTax = in.i32();
    g.luxuryTax = in.i32();
    g.bail = in.i32();
    g.maxJailTurns = in.u8();
    g.mortgageInterestDivisor = in.i32();
    g.jackpot = in.i32();
    g.lastJackpotPaid = in.i32();
    g.tradeSeats[0] = in.i16();
    g.tradeSeats[1] = in.i16();
    g.lastDeck = in.i16();
    g.deckSize = version != 1 ? in.i32() : SavedGame::kCards;
    for (SavedGame::Deck& d : g.decks) {
        d.lastCard = in.i16();
        d.jailCardHeld = in.u8();
        d.drawPosition = in.i16();
        for (int16_t& c : d.order)
            c = in.i16();
    }
    g.cardRentModifier = in.u8();
    g.handlingCard = in.u8();
    for (int sq = 0; sq < kSquares; ++sq) {
        g.owner[sq] = in.i16();
        g.level[sq] = in.i16();
    }
    g.buildingSeat = in.i16();
    g.buildTotal = in.i32();
    for (int16_t& v : g.pendingLevels)
        v = in.i16();
    g.limitedBank = in.u8();
    g.housesInBank = in.i16();
    g.hotelsInBank = in.i16();
    g.pendingHouses = in.i16();
    g.pendingHotels = in.i16();
    g.auctionMode = in.i32();
    g.auctionInProgress = in.u8();
    g.auctionLeader = in.i16();
    g.auctionPrice = in.i32();
    g.auctionDecided = in.u8();
    g.auctionTie = in.u8();
    for (int32_t& b : g.auctionBids)
        b = in.i32();
    for (int16_t& v : g.controllerAuction)
        v = in.i16();
    for (int s = 0; s < kSeats; ++s) {
        for (int sq = 0; sq < kSquares; ++sq) {
            g.pricePaid[s][sq] = in.i32();
            g.turnsOwned[s][sq] = in.i16();
        }
    }
    for (int sq = 0; sq < kSquares; ++sq) {
        g.landedCount[sq] = in.i16();
        g.income[sq] = in.i32();
    }
    g.gameRunning = in.u8();
    if (version >= 3) {
        for (int k = 0; k < 2; ++k) {
            g.diceStats.rolls[k] = in.i32();
            for (int t = 0; t < 11; ++t)
                g.diceStats.totals[k][t] = in.i32();
        }
    }
    g.flagA = version >= 7 ? in.u8() : 0;
    g.flagB = in.u8();
    g.flagC = in.u8();
    g.hasTimeStamp = version >= 54;
    g.timeStamp = g.hasTimeStamp ? in.i32() : 0;
    return !in.failed();
}

bool Game::checkSavedGame(const SavedGame& g) const
{
    const int n = g.seatCount;
    const int squares = g.speedBoard ? 32 : kSquares;
    bool ok = inRange(n, 2, kSeats) && inRange(g.currentSeat, -1, n - 1)
        && inRange(g.previousSeat, -1, kSeats - 1) && inRange(g.tradeSeats[0], -1, kSeats - 1)
        && inRange(g.tradeSeats[1], -1, kSeats - 1) && inRange(g.buildingSeat, -1, kSeats - 1)
        && inRange(g.auctionLeader, -3, kSeats - 1) && inRange(g.houseRules.hotelLevel, 1, 4)
        && inRange(g.houseRules.maxHouses, 0, 1000) && inRange(g.dice[0], 0, 6)
        && inRange(g.dice[1], 0, 6) && inRange(g.dice[2], 0, 6) && decksValid(g) && squaresValid(g);
    for (int s = 0; s < kSeats && ok; ++s)
        ok = seatValid(g.seats[s], s, squares);
    return ok;
}

int Game::loadGame(const char* data, unsigned len, unsigned version, bool flag)
{
    (void)flag;
    if (data == nullptr || len <= 4 || version == 0 || version > kSaveVersion) {
        QORV_TRACE_ERROR("Rules", "saved game refused: %u bytes, version %u", len, version);
        return 0;
    }
    RecordReader in(data, len);
    if (in.u32() != blobCrc(data, len)) {
        QORV_TRACE_ERROR("Rules", "saved game refused: CRC mismatch");
        return 0;
    }
    auto scratch = std::make_unique<SavedGame>();
    RecordReader body(data, len);
    if (!parseSavedGame(body, version, *scratch) || !checkSavedGame(*scratch)) {
        QORV_TRACE_ERROR("Rules", "saved game refused: short or inconsistent blob");
        return 0;
    }
    commitSavedGame(*scratch, version);
    return static_cast<int>(body.pos());
}

int Game::canLoadGame(const char* data, unsigned len, unsigned version)
{
    if (version == 1)
        return 1;
    if (data == nullptr || len <= 4)
        return 0;
    RecordReader in(data, len);
    if (in.u32() != blobCrc(data, len))
        return 0;
    in = RecordReader(data, len);
    SavedGame g;
    if (!readHeader(in, version, g))
        return 0;
    if (m_pfnIsKnownAssetSet == nullptr)
        return 1;
    const int tokenCategory = g.ruleSetName == "Rush" ? 5 : 4;
    bool ok = m_pfnIsKnownAssetSet(2, g.ruleSetName.c_str())
        && m_pfnIsKnownAssetSet(3, g.environmentName.c_str());
    for (int s = 0; s < g.seatCount && ok; ++s)
        ok = m_pfnIsKnownAssetSet(tokenCategory, g.tokenNames[s].c_str());
    return ok ? 1 : 0;
}
