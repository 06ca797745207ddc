// Reading the saved-game blob. The whole blob is parsed into a SavedGame and
// checked (length, CRC, seat count, every value used as a seat, square, level
// or card index) before anything is applied, so a bad blob, a short one or a
// peer's corrupt sync changes nothing.
#include "core/trace/TracePoint.h"
#include "rules/AIPlayerData.h"
#include "rules/AuctionCodes.h"
#include "rules/Game.h"
#include "rules/HouseRuleCodes.h"
#include "rules/Player.h"
#include "rules/RecordReader.h"
#include "rules/SaveFormat.h"
#include "rules/SavedGame.h"
#include "rules/SeatCodes.h"
#include "rules/SquareCodes.h"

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
    r.bonusesOn = version >= kSaveVersionSpeed ? in.u8() : 0;
    r.houseRuleFlag5 = version >= kSaveVersionHouseRuleFlag5 ? in.u8() : 0;
    r.noRentInJail = version >= kSaveVersionHouseRuleExtras ? in.u8() : 0;
    r.mustPassStartToBuy = version >= kSaveVersionHouseRuleExtras ? in.u8() : 0;
    r.snakeEyesBonus = version >= kSaveVersionHouseRuleExtras ? in.u8() : 0;
    r.maxHotels = bankHotelsFor(r.maxHouses);
    return !in.failed();
}

bool readHeader(RecordReader& in, unsigned version, SavedGame& g)
{
    in.skip(4);
    if (version == kSaveVersionShortHeader) {
        g.turnCount = in.i16();
        g.currentSeat = in.i16();
        g.previousSeat = in.i16();
        g.seatCount = in.i16();
        g.houseRulesOn = in.u8();
        return !in.failed();
    }
    g.ruleSetName = in.terminatedText(kRuleSetNameBytes);
    g.environmentName = in.terminatedText(kEnvironmentNameBytes);
    g.seatCount = in.i16();
    if (g.seatCount < kMinSeatsInPlay || g.seatCount > kSeats) {
        QORV_TRACE_ERROR("Rules", "saved game refused: %d seats", g.seatCount);
        return false;
    }
    for (int s = 0; s < g.seatCount; ++s)
        g.tokenNames[s] = in.terminatedText(kTokenNameBytes);
    g.turnCount = in.i16();
    g.currentSeat = in.i16();
    g.previousSeat = in.i16();
    g.tableTop = version >= kSaveVersionSpeed ? in.u8() : 0;
    g.houseRulesOn = in.u8();
    g.speedBoard = version >= kSaveVersionSpeed ? in.u8() : 0;
    g.type4 = version >= kSaveVersionSpeed ? in.u8() : 0;
    return !in.failed();
}

bool inRange(int v, int lo, int hi)
{
    return v >= lo && v <= hi;
}

bool seatValid(const SavedSeat& r, int index, int squares)
{
    return r.seat == index && inRange(r.square, 0, squares - 1)
        && inRange(r.previousSquare, 0, squares - 1) && inRange(r.creditor, kNoCreditor, kSeats - 1)
        && inRange(r.tradePartner, kNoSeat, kSeats - 1)
        && inRange(r.lastTradeTarget, -1, kSquares - 1) && inRange(r.myTradeSide, 0, 1)
        && inRange(r.profile, 0, Qorv::VantryDavivov::AIPlayerData::kProfiles - 1)
        && inRange(r.level, 0, 1) && inRange(r.hotelTier, 0, 4);
}

bool decksValid(const SavedGame& g)
{
    if (!inRange(g.lastDeck, -1, 1) || g.deckSize != CardDeckManager::kCardCount)
        return false;
    for (const SavedGame::Deck& d : g.decks) {
        const int last = CardDeckManager::kCardCount - 1;
        if (!inRange(d.lastCard, -1, last) || !inRange(d.drawPosition, 0, last))
            return false;
        for (int16_t c : d.order) {
            if (!inRange(c, 0, last))
                return false;
        }
    }
    return true;
}

bool squaresValid(const SavedGame& g)
{
    for (int sq = 0; sq < kSquares; ++sq) {
        if (!inRange(g.owner[sq], kOwnerNotProperty, g.seatCount - 1)
            || !inRange(g.level[sq], kLevelMortgaged, g.houseRules.hotelLevel + 1)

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
    g.cheatRoll = version >= kSaveVersionCheatRoll ? in.u8() : 0;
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
    g.deckSize = version != kSaveVersionShortHeader ? in.i32() : CardDeckManager::kCardCount;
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
    if (version >= kSaveVersionSpeed) {
        for (int k = 0; k < 2; ++k) {
            g.diceStats.rolls[k] = in.i32();
            for (int t = 0; t < 11; ++t)
                g.diceStats.totals[k][t] = in.i32();
        }
    }
    g.flagA = version >= kSaveVersionPurchasePrompt ? in.u8() : 0;
    g.flagB = in.u8();
    g.flagC = in.u8();
    g.hasTimeStamp = version >= kSaveVersionTimeStamp;
    g.timeStamp = g.hasTimeStamp ? in.i32() : 0;
    return !in.failed();
}

bool Game::checkSavedGame(const SavedGame& g) const
{
    const int n = g.seatCount;
    const int squares = g.speedBoard ? kSpeedBoardSquares : kSquares;
    bool ok = inRange(n, kMinSeatsInPlay, kSeats) && inRange(g.currentSeat, kNoSeat, n - 1)
        && inRange(g.previousSeat, kNoSeat, kSeats - 1)
        && inRange(g.tradeSeats[0], kNoSeat, kSeats - 1)
        && inRange(g.tradeSeats[1], kNoSeat, kSeats - 1)
        && inRange(g.buildingSeat, kNoSeat, kSeats - 1)
        && inRange(g.auctionLeader, kLeaderSealedTie, kSeats - 1)
        && inRange(g.houseRules.hotelLevel, 1, kDefaultHotelLevel)

        && inRange(g.houseRules.maxHouses, 0, 1000) && inRange(g.dice[0], 0, 6)
        && inRange(g.dice[1], 0, 6) && inRange(g.dice[2], 0, 6) && decksValid(g) && squaresValid(g);
    for (int s = 0; s < kSeats && ok; ++s)
        ok = seatValid(g.seats[s], s, squares);
    return ok;
}

int Game::loadGame(const char* data, unsigned len, unsigned version, bool flag)
{
    (void)flag;
    if (data == nullptr || len <= 4 || version == 0 || version > kSaveVersionCurrent) {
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
    if (version == kSaveVersionShortHeader)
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
    const int tokenCategory
        = g.ruleSetName == kSpeedRuleSetName ? kAssetCategorySpeedTokens : kAssetCategoryTokens;

    bool ok = m_pfnIsKnownAssetSet(kAssetCategoryRuleSets, g.ruleSetName.c_str())
        && m_pfnIsKnownAssetSet(kAssetCategoryEnvironments, g.environmentName.c_str());

    for (int s = 0; s < g.seatCount && ok; ++s)
        ok = m_pfnIsKnownAssetSet(tokenCategory, g.tokenNames[s].c_str());
    return ok ? 1 : 0;
}
