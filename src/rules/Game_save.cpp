// Writing the saved-game blob: header, four seat records, game section; the
// CRC of everything after it is stored last at offset 0.
#include "engine/txutility/TXUtil.h"
#include "rules/AIPlayerData.h"
#include "rules/Game.h"
#include "rules/Player.h"
#include "rules/RecordWriter.h"

// Covers everything after the first 4 bytes, where the CRC itself is stored, so patching the CRC
// in does not change it. Null data or 4 bytes or fewer yields 1, the same value crc32 is started
// from.
uint32_t Game::blobCrc(const char* data, unsigned len)
{
    if (data == nullptr || len <= 4)
        return 1;
    return tarnex::TXUtil::crc32(1, reinterpret_cast<const unsigned char*>(data) + 4, len - 4);
}

// Field order and version gates define the house-rule layout. Below kSaveVersionSpeed the bonus
// flag is not written and is also cleared in memory, so the running game matches what the blob can
// hold.
void Game::writeHouseRulesToBuffer(RecordWriter& out, unsigned version)
{
    out.i16(m_sStartingProperties);
    out.i16(m_sHotelLevel);
    out.i16(m_sMaxHouses);
    out.i32(m_iJackpotRule);
    out.i32(m_iStartingCash);
    out.i32(m_iSalary);
    out.u8(m_bDoubleSalaryOnStart);
    out.i32(m_iAuctionMode);
    if (version >= kSaveVersionSpeed)
        out.u8(m_bBonusesOn);
    else
        m_bBonusesOn = false;
    if (version >= kSaveVersionHouseRuleFlag5)
        out.u8(m_bHouseRuleFlag5);
    if (version >= kSaveVersionHouseRuleExtras) {

        out.u8(m_bNoRentInJail);
        out.u8(m_bMustPassStartToBuy);
        out.u8(m_bSnakeEyesBonus);
    }
}

namespace {

// Starts with a 4-byte zero slot for the CRC. The short-header version stores only four shorts and
// the house-rules flag, with no names; later versions store the rule-set name, environment name
// and one token name per seat.
void writeHeader(RecordWriter& out, Game& g, unsigned version)
{
    out.i32(0); // CRC, patched last
    if (version == kSaveVersionShortHeader) {
        out.i16(g.m_sTurnCount);
        out.i16(g.m_sCurrentPlayer);
        out.i16(g.m_sPreviousPlayer);
        out.i16(g.m_sNumPlayers);
        out.u8(g.m_bHouseRulesOn);
        return;
    }
    out.terminatedText(g.m_RuleSetName, kRuleSetNameBytes);
    out.terminatedText(g.m_EnvironmentName, kEnvironmentNameBytes);
    // Clamps the count into 0..kSeats, so a negative count writes 0 and no token names, and the
    // loop never asks for a seat past kSeats.
    const short n = g.m_sNumPlayers < 0 ? 0 : (g.m_sNumPlayers > kSeats ? kSeats : g.m_sNumPlayers);
    out.i16(n);
    for (short s = 0; s < n; ++s)
        out.terminatedText(g.getPlayer(s)->getTokenName(), kTokenNameBytes);
    out.i16(g.m_sTurnCount);
    out.i16(g.m_sCurrentPlayer);
    out.i16(g.m_sPreviousPlayer);
    if (version >= kSaveVersionSpeed)
        out.u8(g.m_bTableTopMode);
    out.u8(g.m_bHouseRulesOn);
    if (version >= kSaveVersionSpeed) {
        // The game type is stored as two flags, speed board and speed die.
        out.u8(g.getGameType() == kGameTypeSpeedBoard);
        out.u8(g.getGameType() == kGameTypeSpeedDie);
    }
}

} // namespace

// Returns the blob length, or 0 if the writer failed. Below kSaveVersionSpeed the dice statistics
// are reset first, because that layout cannot hold them. All kSeats seat records are written
// whatever the player count, and the CRC over bytes 4..len is patched in only after the last field
// is written.
int Game::saveGame(char* buf, unsigned version, bool flag)
{
    (void)flag;
    if (version < kSaveVersionSpeed)
        m_DiceStats = DiceStats();
    RecordWriter out(buf, kSaveBufferSize);
    writeHeader(out, *this, version);
    // Seats get the table-top flag only from kSaveVersionSpeed on.
    const bool tableTop = version >= kSaveVersionSpeed && m_bTableTopMode;
    for (short s = 0; s < kSeats; ++s)
        getPlayer(s)->saveGame(out, version, tableTop);
    writeSavedSection(out, version);
    if (out.failed())
        return 0;
    const unsigned len = static_cast<unsigned>(out.pos());
    out.patchU32(0, blobCrc(buf, len));
    return static_cast<int>(len);
}

// The order of these writes is the blob's game-section layout; a reader must take fields in
// exactly this order and with the same version gates.
void Game::writeSavedSection(RecordWriter& out, unsigned version)
{
    out.u8(m_bLandedOnUnowned);
    out.u8(m_cDie1);
    out.u8(m_cDie2);
    out.u8(m_cDie3);
    out.i16(m_sMoveTotal);
    out.i16(m_sDoublesCount);
    out.u8(m_bRolledDoubles);
    if (version >= kSaveVersionCheatRoll)
        out.u8(m_bCheatRoll);
    out.i32(m_iRandomSeed);
    writeHouseRulesToBuffer(out, version);
    for (int v : {m_iIncomeTaxDivisor, m_iIncomeTax, m_iLuxuryTax, m_iBail})
        out.i32(v);
    out.u8(m_cMaxJailTurns);
    for (int v : {m_iMortgageInterestDivisor, m_iJackpot, m_iLastJackpotPaid})
        out.i32(v);
    out.i16(m_sTradePlayers[0]);
    out.i16(m_sTradePlayers[1]);
    CardDeckManager& decks = m_CardDeckManager;
    out.i16(decks.GetLastDeck());
    // Only the short-header version omits the card count.
    if (version != kSaveVersionShortHeader)
        out.i32(CardDeckManager::kCardCount);
    // For each deck: last card, jail-card flag, draw index, then all kCardCount order slots,
    // whatever the deck size in play.
    for (int d = 0; d < CardDeckManager::kDeckCount; ++d) {
        out.i16(decks.GetLastCard(d));
        out.u8(decks.GetGetOutJailCardRemoved(d));
        out.i16(decks.GetDeckIndex(d));
        for (int k = 0; k < CardDeckManager::kCardCount; ++k)
            out.i16(decks.GetDeckCard(d, k));
    }
    out.u8(m_bCardRentModifier);
    out.u8(m_bHandlingCard);
    for (int sq = 0; sq < kSquares; ++sq) {
        out.i16(m_sOwner[sq]);
        out.i16(m_sHouses[sq]);
    }
    out.i16(m_sBuildingPlayer);
    out.i32(m_iTotalBuildingCost);
    for (short v : m_sHousesBeingBuilt)
        out.i16(v);
    out.u8(m_bLimitedBank);
    for (short v : {m_sHousesInBank, m_sHotelsInBank, m_sPendingHouses, m_sPendingHotels})
        out.i16(v);
    out.i32(m_iAuctionMode);
    out.u8(m_bAuctionInProgress);
    out.i16(m_sAuctionWinner);
    out.i32(m_iAuctionPrice);
    out.u8(m_bAuctionDecided);
    out.u8(m_bAuctionTie);
    for (int b : m_iAuctionBids)
        out.i32(b);
    for (short v : m_sControllerAuctionState)
        out.i16(v);
    // Per seat and per square: the price paid and the turns owned, interleaved.
    for (short s = 0; s < kSeats; ++s) {
        Qorv::VantryDavivov::AIPlayerData& ai = getPlayer(s)->GetAIPlayerData();
        for (short sq = 0; sq < kSquares; ++sq) {
            out.i32(ai.GetPricePaidForProperty(sq));
            out.i16(ai.GetPropertyTurnsOwned(sq));
        }
    }
    for (int sq = 0; sq < kSquares; ++sq) {
        out.i16(m_sLandedCount[sq]);
        out.i32(m_iPropertyIncome[sq]);
    }
    out.u8(m_bGameRunning);
    if (version >= kSaveVersionSpeed) {
        // Two roll counters, each followed by eleven totals, written only from kSaveVersionSpeed
        // on.
        for (int k = 0; k < 2; ++k) {
            out.i32(m_DiceStats.rolls[k]);
            for (int t = 0; t < 11; ++t)
                out.i32(m_DiceStats.totals[k][t]);
        }
    }
    if (version >= kSaveVersionPurchasePrompt)
        out.u8(m_bSavedFlagA);
    out.u8(m_bSavedFlagB);
    out.u8(m_bSavedFlagC);
    if (version >= kSaveVersionTimeStamp)
        out.i32(m_iTimeStamp);
}
