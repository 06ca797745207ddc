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

#include <memory>

namespace {

bool inRange(int v, int lo, int hi)
{
    // Both bounds are inclusive.
    return v >= lo && v <= hi;
}

bool seatValid(const SavedSeat& r, int index, int squares)
{
    // Each seat record must carry its own index, so records are stored in seat order. Its squares
    // are checked against the board size chosen by speedBoard.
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
        // lastCard may be -1, but drawPosition must always index a real card.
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
        // An owner must be kOwnerNotProperty or lower-bounded there, up to the last seat in play.
        // A square owned by a seat beyond seatCount therefore fails the check.
        if (!inRange(g.owner[sq], kOwnerNotProperty, g.seatCount - 1)
            || !inRange(g.level[sq], kLevelMortgaged, g.houseRules.hotelLevel + 1)

            || !inRange(g.pendingLevels[sq], -6, 6))
            return false;
    }
    return true;
}

} // namespace

bool Game::checkSavedGame(const SavedGame& g) const
{
    const int n = g.seatCount;
    const int squares = g.speedBoard ? kSpeedBoardSquares : kSquares;
    // currentSeat must be a seat in play, while the other seat fields are only checked against
    // kSeats.
    bool ok = inRange(n, kMinSeatsInPlay, kSeats) && inRange(g.currentSeat, kNoSeat, n - 1)
        && inRange(g.previousSeat, kNoSeat, kSeats - 1)
        && inRange(g.tradeSeats[0], kNoSeat, kSeats - 1)
        && inRange(g.tradeSeats[1], kNoSeat, kSeats - 1)
        && inRange(g.buildingSeat, kNoSeat, kSeats - 1)
        && inRange(g.auctionLeader, kLeaderSealedTie, kSeats - 1)
        && inRange(g.houseRules.hotelLevel, 1, kDefaultHotelLevel)

        && inRange(g.houseRules.maxHouses, 0, 1000) && inRange(g.dice[0], 0, 6)
        && inRange(g.dice[1], 0, 6) && inRange(g.dice[2], 0, 6) && decksValid(g) && squaresValid(g);
    // All kSeats records are checked, not just those in play, and checking stops at the first
    // failure.
    for (int s = 0; s < kSeats && ok; ++s)
        ok = seatValid(g.seats[s], s, squares);
    return ok;
}

int Game::loadGame(const char* data, unsigned len, unsigned version, bool flag)
{
    (void)flag;
    // The blob must be longer than the 4-byte word that is read as its checksum.
    if (data == nullptr || len <= 4 || version == 0 || version > kSaveVersionCurrent) {
        QORV_TRACE_ERROR("Rules", "saved game refused: %u bytes, version %u", len, version);
        return 0;
    }
    RecordReader in(data, len);
    if (in.u32() != blobCrc(data, len)) {
        QORV_TRACE_ERROR("Rules", "saved game refused: CRC mismatch");
        return 0;
    }
    // Parsing fills a separate SavedGame, so a failure leaves the game's own fields untouched.
    auto scratch = std::make_unique<SavedGame>();
    // A second reader starts again at the beginning of data, so its final position counts every
    // byte consumed. That count is what a successful load returns.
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
    // The short-header version is accepted without looking at the data.
    if (version == kSaveVersionShortHeader)
        return 1;
    if (data == nullptr || len <= 4)
        return 0;
    RecordReader in(data, len);
    if (in.u32() != blobCrc(data, len))
        return 0;
    in = RecordReader(data, len);
    SavedGame g;
    if (!parseSavedHeader(in, version, g))
        return 0;
    // With no asset callback set, a blob whose checksum and header parse is accepted.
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
