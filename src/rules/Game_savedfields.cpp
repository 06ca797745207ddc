// The saved-game blob, field by field: header, four seat records, game
// section; the CRC of everything after it is stored last at offset 0. Saving,
// parsing and committing each walk the one description below (SavedFields.h).
#include "core/trace/TracePoint.h"
#include "engine/txutility/TXUtil.h"
#include "rules/AIPlayerData.h"
#include "rules/Game.h"
#include "rules/Player.h"
#include "rules/SavedFields.h"
#include "rules/SavedGame.h"

#include <algorithm>
#include <memory>

namespace {

// A seat's record is its own walk (Player::saveGame and the two others).
bool describeSeat(SaveFields& io, Player& p, SavedSeat&, unsigned version, bool tableTop)
{
    // The write path hands the raw writer to Player::saveGame; success is read back from the
    // shared writer's state.
    p.saveGame(io.writer(), version, tableTop);
    return io.ok();
}

// Parsing fills the SavedSeat record and reports whether the seat's bytes were valid.
bool describeSeat(ParseFields& io, Player& p, SavedSeat& r, unsigned version, bool tableTop)
{
    return p.readSavedSeat(io.reader(), version, tableTop, r);
}

bool describeSeat(CommitFields&, Player& p, SavedSeat& r, unsigned version, bool)
{
    // Commit cannot fail here, because the record was already validated by the parse pass.
    p.applySavedSeat(r, version);
    return true;
}

} // namespace

// The stored CRC covers bytes 4..len; null data or a blob of 4 bytes or fewer yields 1.
uint32_t Game::blobCrc(const char* data, unsigned len)
{
    if (data == nullptr || len <= 4)
        return 1;
    return tarnex::TXUtil::crc32(1, reinterpret_cast<const unsigned char*>(data) + 4, len - 4);
}

// A single field list for the house rules serves saving, parsing and committing. Each call pairs a
// record field with the game member it stands for, and an optional last argument gives whether the
// version stores that field.
template <class IO> void Game::describeHouseRules(IO& io, HouseRulesData& r, unsigned version)
{
    io.i16(r.startingProperties, m_sStartingProperties);
    io.i16(r.hotelLevel, m_sHotelLevel);
    io.i16(r.maxHouses, m_sMaxHouses);
    io.i32(r.jackpotRule, m_iJackpotRule);
    io.i32(r.startingCash, m_iStartingCash);
    io.i32(r.salary, m_iSalary);
    io.u8(r.doubleSalaryOnStart, m_bDoubleSalaryOnStart);
    io.i32(r.auctionMode, m_iAuctionMode);
    io.u8(r.bonusesOn, m_bBonusesOn, version >= kSaveVersionSpeed);
    io.u8(r.houseRuleFlag5, m_bHouseRuleFlag5, version >= kSaveVersionHouseRuleFlag5);
    const bool extras = version >= kSaveVersionHouseRuleExtras;
    io.u8(r.noRentInJail, m_bNoRentInJail, extras);
    io.u8(r.mustPassStartToBuy, m_bMustPassStartToBuy, extras);
    io.u8(r.snakeEyesBonus, m_bSnakeEyesBonus, extras);
    // The bank's hotels follow from its houses.
    io.onParse([&r] { r.maxHotels = bankHotelsFor(r.maxHouses); });
    io.onCommit([this, &r] { m_sMaxHotels = r.maxHotels; });
}

// Field order follows the header layout: CRC slot, then names and token names (not in the short
// header), then turn and seat fields. The call returns false as soon as the seat count is refused.
template <class IO> bool Game::describeSavedHeader(IO& io, SavedGame& g, unsigned version)
{
    io.crc();
    if (version != kSaveVersionShortHeader) {
        io.text(g.ruleSetName, m_RuleSetName, kRuleSetNameBytes);
        io.onCommit([this, &g] {
            if (m_pfnRuleSetChanged != nullptr)
                m_pfnRuleSetChanged(m_pCallbackUserData, g.ruleSetName.c_str());
        });
        io.text(g.environmentName, m_EnvironmentName, kEnvironmentNameBytes);
        io.i16(g.seatCount,
            accessor([this] { return std::clamp<short>(m_sNumPlayers, 0, kSeats); },
                [this](short n) { m_sNumPlayers = n; }));
        // Refusing a count outside kMinSeatsInPlay..kSeats before the token-name loop keeps
        // tokenNames indexing within kSeats.
        if (!io.require(g.seatCount >= kMinSeatsInPlay && g.seatCount <= kSeats)) {
            QORV_TRACE_ERROR("Rules", "saved game refused: %d seats", g.seatCount);
            return false;
        }
        for (short s = 0; s < g.seatCount; ++s) {
            Player* p = getPlayer(s);
            io.text(g.tokenNames[s],
                accessor([p] { return p->getTokenName(); },
                    [p](const std::string& name) { p->setTokenName(name); }),
                kTokenNameBytes);
        }
    }
    io.i16(g.turnCount, m_sTurnCount);
    io.i16(g.currentSeat, m_sCurrentPlayer);
    io.i16(g.previousSeat, m_sPreviousPlayer);
    // The short header stores the seat count here, after the previous seat, rather than before the
    // token names.
    if (version == kSaveVersionShortHeader)
        io.i16(g.seatCount, m_sNumPlayers);
    const bool typed = version >= kSaveVersionSpeed;
    io.u8(g.tableTop, m_bTableTopMode, typed);
    // Placed after the table-top flag's own line, so the callback is notified once that flag is
    // handled.
    io.onCommit([this] {
        if (m_pfnTableTopChanged != nullptr)
            m_pfnTableTopChanged(m_pCallbackUserData, m_bTableTopMode);
    });
    io.u8(g.houseRulesOn, m_bHouseRulesOn);
    // Both speed flags are read-only: saving derives them from m_iGameType, and commitGameType
    // below turns them back into a game type.
    io.u8(g.speedBoard, readOnly([this] { return m_iGameType == kGameTypeSpeedBoard; }), typed);
    io.u8(g.type4, readOnly([this] { return m_iGameType == kGameTypeSpeedDie; }), typed);
    io.onCommit([this, &g, version] { commitGameType(g, version); });
    return io.ok();
}

template <class IO> void Game::describeDecks(IO& io, SavedGame& g, unsigned version)
{
    CardDeckManager& decks = m_CardDeckManager;
    io.i16(g.lastDeck,
        accessor(
            [&decks] { return decks.GetLastDeck(); }, [&decks](short d) { decks.SetLastDeck(d); }));
    // The writer stores the card count of the decks' storage as their size.
    io.i32(g.deckSize,
        accessor(
            [] { return CardDeckManager::kCardCount; }, [&decks](int n) { decks.SetDeckSize(n); }),
        version != kSaveVersionShortHeader);
    // Each deck stores its last card, jail-card flag and draw position, then all kCardCount order
    // slots.
    for (int d = 0; d < CardDeckManager::kDeckCount; ++d) {
        SavedGame::Deck& deck = g.decks[d];
        io.i16(deck.lastCard,
            accessor([&decks, d] { return decks.GetLastCard(d); },
                [&decks, d](short card) { decks.SetLastCard(d, card); }));
        io.u8(deck.jailCardHeld,
            accessor([&decks, d] { return decks.GetGetOutJailCardRemoved(d); },
                [&decks, d](uint8_t held) { decks.SetGetOutJailCardRemoved(d, held != 0); }));
        io.i16(deck.drawPosition,
            accessor([&decks, d] { return decks.GetDeckIndex(d); },
                [&decks, d](short at) { decks.SetDeckIndex(d, at); }));
        for (int k = 0; k < CardDeckManager::kCardCount; ++k) {
            io.i16(deck.order[k],
                accessor([&decks, d, k] { return decks.GetDeckCard(d, k); },
                    [&decks, d, k](short card) { decks.SetDeckCard(d, k, card); }));
        }
    }
}

template <class IO> void Game::describeBuildings(IO& io, SavedGame& g)
{
    // Owner and level alternate for each square; the pending levels follow as a separate run.
    for (int sq = 0; sq < kSquares; ++sq) {
        io.i16(g.owner[sq], m_sOwner[sq]);
        io.i16(g.level[sq], m_sHouses[sq]);
    }
    io.i16(g.buildingSeat, m_sBuildingPlayer);
    io.i32(g.buildTotal, m_iTotalBuildingCost);
    for (int sq = 0; sq < kSquares; ++sq)
        io.i16(g.pendingLevels[sq], m_sHousesBeingBuilt[sq]);
    io.u8(g.limitedBank, m_bLimitedBank);
    io.i16(g.housesInBank, m_sHousesInBank);
    io.i16(g.hotelsInBank, m_sHotelsInBank);
    io.i16(g.pendingHouses, m_sPendingHouses);
    io.i16(g.pendingHotels, m_sPendingHotels);
}

template <class IO> void Game::describeAuction(IO& io, SavedGame& g)
{
    io.i32(g.auctionMode, m_iAuctionMode);
    io.u8(g.auctionInProgress, m_bAuctionInProgress);
    io.i16(g.auctionLeader, m_sAuctionWinner);
    io.i32(g.auctionPrice, m_iAuctionPrice);
    io.u8(g.auctionDecided, m_bAuctionDecided);
    io.u8(g.auctionTie, m_bAuctionTie);
    for (int s = 0; s < kSeats; ++s)
        io.i32(g.auctionBids[s], m_iAuctionBids[s]);
    // Five controller auction entries follow the per-seat bids.
    for (int k = 0; k < 5; ++k)
        io.i16(g.controllerAuction[k], m_sControllerAuctionState[k]);
}

template <class IO> void Game::describeStatistics(IO& io, SavedGame& g, unsigned version)
{
    // Every seat's AI statistics are stored for every square, kSeats by kSquares pairs.
    for (short s = 0; s < kSeats; ++s) {
        Qorv::VantryDavivov::AIPlayerData& ai = getPlayer(s)->GetAIPlayerData();
        for (short sq = 0; sq < kSquares; ++sq) {
            io.i32(g.pricePaid[s][sq], ai.GetPricePaidForProperty(sq));
            io.i16(g.turnsOwned[s][sq], ai.GetPropertyTurnsOwned(sq));
        }
    }
    for (int sq = 0; sq < kSquares; ++sq) {
        io.i16(g.landedCount[sq], m_sLandedCount[sq]);
        io.i32(g.income[sq], m_iPropertyIncome[sq]);
    }
    io.u8(g.gameRunning, m_bGameRunning);
    // Dice statistics exist only from kSaveVersionSpeed on; older versions skip all 24 values.
    const bool dice = version >= kSaveVersionSpeed;
    for (int k = 0; k < 2; ++k) {
        io.i32(g.diceStats.rolls[k], m_DiceStats.rolls[k], dice);
        for (int t = 0; t < 11; ++t)
            io.i32(g.diceStats.totals[k][t], m_DiceStats.totals[k][t], dice);
    }
}

// Call order is the blob's game-section layout, with version gates on the cheat roll, the
// purchase-prompt flag and the time stamp.
template <class IO> bool Game::describeSavedSection(IO& io, SavedGame& g, unsigned version)
{
    io.u8(g.landedOnUnowned, m_bLandedOnUnowned);
    io.u8(g.dice[0], m_cDie1);
    io.u8(g.dice[1], m_cDie2);
    io.u8(g.dice[2], m_cDie3);
    io.i16(g.moveTotal, m_sMoveTotal);
    io.i16(g.doublesCount, m_sDoublesCount);
    io.u8(g.rolledDoubles, m_bRolledDoubles);
    io.u8(g.cheatRoll, m_bCheatRoll, version >= kSaveVersionCheatRoll);
    io.i32(g.randomSeed, m_iRandomSeed);
    describeHouseRules(io, g.houseRules, version);
    io.i32(g.incomeTaxDivisor, m_iIncomeTaxDivisor);
    io.i32(g.incomeTax, m_iIncomeTax);
    io.i32(g.luxuryTax, m_iLuxuryTax);
    io.i32(g.bail, m_iBail);
    io.u8(g.maxJailTurns, m_cMaxJailTurns);
    io.i32(g.mortgageInterestDivisor, m_iMortgageInterestDivisor);
    io.i32(g.jackpot, m_iJackpot);
    io.i32(g.lastJackpotPaid, m_iLastJackpotPaid);
    io.i16(g.tradeSeats[0], m_sTradePlayers[0]);
    io.i16(g.tradeSeats[1], m_sTradePlayers[1]);
    describeDecks(io, g, version);
    io.u8(g.cardRentModifier, m_bCardRentModifier);
    io.u8(g.handlingCard, m_bHandlingCard);
    describeBuildings(io, g);
    describeAuction(io, g);
    describeStatistics(io, g, version);
    io.u8(g.flagA, m_bSavedFlagA, version >= kSaveVersionPurchasePrompt);
    io.u8(g.flagB, m_bSavedFlagB);
    io.u8(g.flagC, m_bSavedFlagC);
    io.i32(g.timeStamp, m_iTimeStamp, version >= kSaveVersionTimeStamp);
    return io.ok();
}

template <class IO> bool Game::describeSavedGame(IO& io, SavedGame& g, unsigned version)
{
    if (!describeSavedHeader(io, g, version))
        return false;
    // Seats are told about table-top mode only from kSaveVersionSpeed on, and only when the
    // header's flag is set.
    const bool tableTop = version >= kSaveVersionSpeed && g.tableTop != 0;
    // All kSeats seat records are walked, not only the header's seat count.
    for (short s = 0; s < kSeats; ++s) {
        // A blob below version 3 has no bonus flags: every bonus is available
        // when the game's house rule is on, else used.
        io.onCommit([&g, s, version] {
            if (version < kSaveVersionSpeed)
                g.seats[s].bonusFlags = (g.houseRules.bonusesOn ? 1 : 0) - 1;
        });
        if (!describeSeat(io, *getPlayer(s), g.seats[s], version, tableTop))
            return false;
    }
    return describeSavedSection(io, g, version);
}

// A blob below version 3 cannot hold the bonuses or the dice statistics;
// writing one (for a peer of that version) clears them here as well, so both
// models play alike.
void Game::dropWhatVersionLacks(unsigned version)
{
    if (version >= kSaveVersionSpeed)
        return;
    m_bBonusesOn = false;
    m_DiceStats = DiceStats();
}

// Returns the blob length, or 0 if the writer failed. The CRC over bytes 4..len is patched in only
// after the whole description has been written.
int Game::saveGame(char* buf, unsigned version, bool flag)
{
    (void)flag;
    dropWhatVersionLacks(version);
    RecordWriter out(buf, kSaveBufferSize);
    SaveFields io(out);
    auto record = std::make_unique<SavedGame>();
    describeSavedGame(io, *record, version);
    if (out.failed())
        return 0;
    const unsigned len = static_cast<unsigned>(out.pos());
    out.patchU32(0, blobCrc(buf, len));
    return static_cast<int>(len);
}

void Game::writeHouseRulesToBuffer(RecordWriter& out, unsigned version)
{
    // Clears the bonus flag for versions that cannot store it, as the full save does.
    if (version < kSaveVersionSpeed)
        m_bBonusesOn = false;
    SaveFields io(out);
    HouseRulesData record;
    describeHouseRules(io, record, version);
}

// Two passes over the same description: parse into a local record, and commit only if the whole
// parse succeeded, so a short buffer leaves every member unchanged. The parse pass also derives
// the hotel count that the commit then copies.
bool Game::readHouseRulesFromBuffer(RecordReader& in, unsigned version)
{
    HouseRulesData record;
    ParseFields parse(in);
    describeHouseRules(parse, record, version);
    if (!parse.ok())
        return false;
    CommitFields commit;
    describeHouseRules(commit, record, version);
    return true;
}

// Parses only the header into out, without changing the game, so a caller can inspect names and
// seat count first.
bool Game::parseSavedHeader(RecordReader& in, unsigned version, SavedGame& out)
{
    ParseFields io(in);
    return describeSavedHeader(io, out, version);
}

// Fills out from the blob without changing the game; returns false on any refused or unreadable
// field.
bool Game::parseSavedGame(RecordReader& in, unsigned version, SavedGame& out)
{
    ParseFields io(in);
    return describeSavedGame(io, out, version);
}

// Expects g from a successful parseSavedGame with the same version. finishLoadedGame runs only
// after every field has been committed.
void Game::commitSavedGame(SavedGame& g, unsigned version)
{
    CommitFields io;
    describeSavedGame(io, g, version);
    finishLoadedGame(version);
}
