/*
 * Loads the rules section of a rule pack from a byte buffer into the game and resets the house
 * rules to that pack's defaults. readHead, then readSquare once per classic square, then readDecks
 * and moneyInRange all read from one RecordReader, and each one continues where the previous one
 * stopped. Every value is parsed into a local RulesSection before any member is touched, so a
 * short, malformed or out-of-range pack returns -1 and leaves the game unchanged. After the
 * commit, resetAllHouseRules takes its values from the new pack defaults, and applyHouseRules
 * later replaces those defaults from a chosen house-rule record.
 */
#include "rules/Game.h"

#include "board/BoardManager.h"
#include "rules/AIPlayerData.h"
#include "rules/AuctionCodes.h"
#include "rules/HouseRuleCodes.h"
#include "rules/Player.h"
#include "rules/RecordReader.h"
#include "rules/RulePackHeader.h"
#include "rules/SquareCodes.h"

#include <cstring>

namespace {

// Everything the rules section holds, parsed before anything is committed.
struct RulesSection {
    // Number of rent entries each square carries; readHead refuses anything below kMinRentCount
    // but sets no upper bound.
    int32_t rentCount = 0;
    // Pack default values, indexed by the kPack constants that resetAllHouseRules and
    // applyHouseRules read.
    int32_t defaults[16] = {};
    // Variable-length run whose count comes from the pack itself; each value must pass inRange.
    std::vector<int32_t> packInts;
    int32_t params[10] = {};
    // One record per classic board square, read in board order.
    PropertyData squares[kSquares];
    // Cards in play per deck, from 1 to kCardCount; the pack still stores every card slot of both
    // decks.
    int32_t deckSize = 0;
    uint32_t titles[2] = {};
    // Stays zero when the pack version is below kPackVersionDeckLogIds, because readDecks then
    // skips these reads.
    uint32_t logIds[2] = {};
    CardData cards[2][CardDeckManager::kCardCount];
    // Four AI profiles of four values each, in the order loadRuleSet hands them to SetAIData.
    int32_t profiles[4][4] = {};
};

const int kMinRentCount = 6;
// Money values a pack may hold; keeps every sum the rules form within 32 bits.
const int32_t kMaxPackMoney = 100000;

// Inclusive on both ends: -100000 and 100000 pass, while 100001 fails.
bool inRange(int32_t v)
{
    return v >= -kMaxPackMoney && v <= kMaxPackMoney;
}

// Bounds the pack defaults, the pack ints, square costs, house costs, rents and both card amounts;
// params, profiles and string ids are not bounded here.
bool moneyInRange(const RulesSection& s)
{
    for (int32_t d : s.defaults) {
        if (!inRange(d))
            return false;
    }
    for (int32_t v : s.packInts) {
        if (!inRange(v))
            return false;
    }
    for (const PropertyData& sq : s.squares) {
        if (!inRange(sq.cost) || !inRange(sq.houseCost))
            return false;
        for (int32_t r : sq.rent) {
            if (!inRange(r))
                return false;
        }
    }
    for (const auto& deck : s.cards) {
        for (const CardData& c : deck) {
            if (!inRange(c.amount1) || !inRange(c.amount2))
                return false;
        }
    }
    return true;
}
// Bytes one packed card occupies; readDecks uses it to check the whole card block in a single
// canRead before reading any card.
const int kCardBytes = CardData::kPackedSize;

// Reads the five fixed ints, then rentCount rents, then a length-prefixed image name of at most 31
// bytes. Returns false as soon as the reader has failed.
bool readSquare(RecordReader& c, int rentCount, PropertyData& sq)
{
    sq.nameStringId = c.i32();
    sq.cardStringId = c.i32();
    sq.groupId = c.i32();
    sq.cost = c.i32();
    sq.houseCost = c.i32();
    // Checks the bytes before resize, so a corrupt count such as 1,000,000,000 (4,000,000,000
    // bytes of rent) is refused instead of allocating the vector.
    if (!c.canRead(size_t(rentCount) * 4)) {
        c.fail();
        return false;
    }
    sq.rent.resize(size_t(rentCount));
    for (int32_t& r : sq.rent)
        r = c.i32();
    const std::string image = c.prefixedText(31);
    // Zeroing first leaves every byte past the copied text at zero, whatever the text's length.
    std::memset(sq.cardImageName, 0, sizeof(sq.cardImageName));
    std::memcpy(sq.cardImageName, image.data(), image.size());
    return !c.failed();
}

// Fields are read in packed order with no checks of their own; the caller checks canRead before
// the block and failed() after it.
void readCard(RecordReader& c, CardData& card)
{
    card.textStringId = c.u32();
    card.imageId = c.i16();
    for (uint8_t& b : card.unused)
        b = c.u8();
    card.actionType = c.u16();
    card.amount1 = c.i32();
    card.amount2 = c.i32();
}

// A negative pack-int count is refused. A count whose 4-byte entries exceed the remaining bytes is
// refused before the vector is sized.
bool readHead(RecordReader& c, RulesSection& s)
{
    s.rentCount = c.i32();
    if (c.failed() || s.rentCount < kMinRentCount)
        return false;
    for (int32_t& d : s.defaults)
        d = c.i32();
    const int32_t k = c.i32();
    if (c.failed() || k < 0 || !c.canRead(size_t(k) * 4))
        return false;
    s.packInts.resize(size_t(k));
    for (int32_t& v : s.packInts)
        v = c.i32();
    for (int32_t& p : s.params)
        p = c.i32();
    return !c.failed();
}

// Rejects a deck size outside 1..kCardCount and a card block that is too short. Every card slot of
// both decks is read even when deckSize is smaller, for example 10 cards in play.
bool readDecks(RecordReader& c, unsigned short version, RulesSection& s)
{
    s.deckSize = c.i32();
    if (c.failed() || s.deckSize < 1 || s.deckSize > CardDeckManager::kCardCount)
        return false;
    s.titles[0] = c.u32();
    s.titles[1] = c.u32();
    if (version >= kPackVersionDeckLogIds) {
        s.logIds[0] = c.u32();
        s.logIds[1] = c.u32();
    }
    if (!c.canRead(size_t(2) * CardDeckManager::kCardCount * kCardBytes))
        return false;
    for (auto& deck : s.cards) {
        for (CardData& card : deck)
            readCard(c, card);
    }
    for (auto& rec : s.profiles) {
        for (int32_t& v : rec)
            v = c.i32();
    }
    return !c.failed();
}

// The range check runs only after the whole section has parsed, so it sees every value.
bool parseRulesSection(RecordReader& c, unsigned short version, RulesSection& s)
{
    if (!readHead(c, s))
        return false;
    for (PropertyData& sq : s.squares) {
        if (!readSquare(c, s.rentCount, sq))
            return false;
    }
    return readDecks(c, version, s) && moneyInRange(s);
}

} // namespace

// Returns the bytes consumed on success, or -1 after a parse failure with no state changed. With
// null data it only rebuilds the derived state from the current pack data and returns 0.
int Game::loadRuleSet(unsigned short version, const char* data, size_t size)
{
    if (data != nullptr) {
        RecordReader cursor(data, size);
        RulesSection s;
        if (!parseRulesSection(cursor, version, s))
            return -1;
        m_iRentCount = s.rentCount;
        std::memcpy(m_iPackDefaults, s.defaults, sizeof(m_iPackDefaults));
        m_PackInts = std::move(s.packInts);
        std::memcpy(m_iPackParams, s.params, sizeof(m_iPackParams));
        for (int i = 0; i < kSquares; ++i)
            m_Squares[0][i] = std::move(s.squares[i]);
        // The deck calls keep this order: size and string ids, then CreateDeckData, then the card
        // data, then ResetOrders.
        m_CardDeckManager.SetDeckSize(s.deckSize);
        for (int d = 0; d < 2; ++d) {
            m_CardDeckManager.SetDeckStringID(d, s.titles[d]);
            m_CardDeckManager.SetDeckLogStringID(d, s.logIds[d]);
        }
        m_CardDeckManager.CreateDeckData();
        for (int d = 0; d < 2; ++d)
            m_CardDeckManager.CopyCardData(d, s.cards[d]);
        m_CardDeckManager.ResetOrders();
        // Every seat receives the same four profiles.
        for (short seat = 0; seat < kSeats; ++seat) {
            Qorv::VantryDavivov::AIPlayerData& ai = getPlayer(seat)->GetAIPlayerData();
            for (int profile = 0; profile < 4; ++profile) {
                ai.SetAIData(
                    Qorv::VantryDavivov::kAITradeDifferenceCap, profile, s.profiles[profile][0]);
                ai.SetAIData(
                    Qorv::VantryDavivov::kAIHumanDiscountCash, profile, s.profiles[profile][1]);
                ai.SetAIData(
                    Qorv::VantryDavivov::kAIHumanDiscountStep, profile, s.profiles[profile][2]);
                ai.SetAIData(
                    Qorv::VantryDavivov::kAIMinCashReserve, profile, s.profiles[profile][3]);
            }
        }
        // These calls must follow the commit above: resetAllHouseRules reads m_iPackDefaults, and
        // setupRushBoardPropertyData copies m_Squares[0].
        resetAllHouseRules();
        setupRushBoardPropertyData();
        indexGroups();
        return static_cast<int>(cursor.pos());
    }
    // Same derived steps as the success path, applied to whatever pack data is already loaded.
    resetAllHouseRules();
    setupRushBoardPropertyData();
    indexGroups();
    return 0;
}

// Values that a pack sets come from m_iPackDefaults; the rest get fixed defaults. m_bTableTopMode
// and m_bHouseRulesOn are left as they are.
void Game::resetAllHouseRules()
{
    m_iStartingCash = m_iPackDefaults[kPackStartingCash];
    m_iSalary = m_iPackDefaults[kPackSalary];
    m_bDoubleSalaryOnStart = false;
    m_iJackpot = 0;
    m_iLastJackpotPaid = 0;
    m_iJackpotRule = kJackpotNone;
    m_sStartingProperties = 0;
    m_sHotelLevel = kDefaultHotelLevel;
    m_sMaxHouses = kDefaultBankHouses;
    m_sMaxHotels = kDefaultBankHotels;
    m_bLimitedBank = true;
    m_iAuctionMode = kAuctionPayOwnBid;
    m_iIncomeTaxDivisor = m_iPackDefaults[kPackIncomeTaxDivisor];
    m_iIncomeTax = m_iPackDefaults[kPackIncomeTax];
    m_iLuxuryTax = m_iPackDefaults[kPackLuxuryTax];
    m_iMortgageInterestDivisor = m_iPackDefaults[kPackMortgageInterestDivisor];
    m_iBail = m_iPackDefaults[kPackBail];
    m_cMaxJailTurns = kDefaultMaxJailTurns;
    m_bBonusesOn = false;
    m_bHouseRuleFlag5 = false;
    m_bNoRentInJail = false;
    m_bMustPassStartToBuy = false;
    m_bSnakeEyesBonus = false;
}

// Starting cash and table-top mode are applied even when house rules are off; the speed-die game
// type adds kSpeedStartingCashBonus to the cash. Every later field is applied only while
// m_bHouseRulesOn is set.
void Game::applyHouseRules(const HouseRulesData& r)
{
    m_iStartingCash = r.startingCash + (throwsSpeedDie(m_iGameType) ? kSpeedStartingCashBonus : 0);
    m_bTableTopMode = r.tableTopMode != 0;
    if (!m_bHouseRulesOn)
        return;
    m_sStartingProperties = r.startingProperties;
    // A hotel needs at least one house level before it; keep the level sane.
    m_sHotelLevel = (r.hotelLevel >= 1 && r.hotelLevel <= kDefaultHotelLevel) ? r.hotelLevel
                                                                              : kDefaultHotelLevel;
    // Zero or a negative count falls back to the default; the bank's hotels are then derived from
    // the chosen house count.
    m_sMaxHouses = r.maxHouses > 0 ? r.maxHouses : kDefaultBankHouses;
    m_sMaxHotels = bankHotelsFor(m_sMaxHouses);
    m_iJackpotRule = r.jackpotRule;
    // A jackpot rule that collects starts the pot empty; any other rule uses the pack's fixed
    // jackpot.
    m_iJackpot = jackpotCollects(r.jackpotRule) ? 0 : m_iPackDefaults[kPackFixedJackpot];
    m_iSalary = r.salary;
    m_bDoubleSalaryOnStart = r.doubleSalaryOnStart != 0;
    m_iAuctionMode = r.auctionMode;
    m_bBonusesOn = r.bonusesOn != 0;
    m_bHouseRuleFlag5 = r.houseRuleFlag5 != 0;
    m_bNoRentInJail = r.noRentInJail != 0;
    m_bMustPassStartToBuy = r.mustPassStartToBuy != 0;
    m_bSnakeEyesBonus = r.snakeEyesBonus != 0;
}
