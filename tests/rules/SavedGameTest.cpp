/*
 * Tests the byte layout of saved-game blobs and how loadGame and canLoadGame treat them. Games are
 * played by ScriptedGame, where equal configs give equal games, so blobs can be compared byte for
 * byte. The offsets checked are those of a four-seat table-top blob at version 54, and older
 * versions are checked by their total size. The helpers read and write little-endian integers and
 * recompute the checksum at byte 0, so an edited field gets past the CRC and is judged by its own
 * check. A restored game must then play on exactly like the original.
 */
#include "GameDevice.h"

#include "platform/os/Clock.h"
#include "rules/AIPlayer.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Independent bitwise CRC-32 (reflected 0xEDB88320, start 1, no final inversion).
uint32_t referenceCrc(const std::vector<char>& b)
{
    // Starts from 1 and covers bytes from 4 on, because bytes 0 to 3 hold the CRC itself; with no
    // final inversion the register is the result. A blob of 4 bytes or fewer gives 1.
    uint32_t c = 1;
    for (size_t i = 4; i < b.size(); ++i) {
        c ^= static_cast<unsigned char>(b[i]);
        for (int k = 0; k < 8; ++k)
            c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return c;
}

uint32_t u32At(const std::vector<char>& b, size_t at)
{
    uint32_t v = 0;
    // Builds v from b[at+3] down to b[at], which reads the four bytes as little-endian.
    for (int k = 3; k >= 0; --k)
        v = (v << 8) | static_cast<unsigned char>(b[at + size_t(k)]);
    return v;
}

int16_t i16At(const std::vector<char>& b, size_t at)
{
    // Signed little-endian: bytes FF FF read as -1.
    return static_cast<int16_t>(
        static_cast<unsigned char>(b[at]) | (static_cast<unsigned char>(b[at + 1]) << 8));
}

void put(std::vector<char>& b, size_t at, int32_t v, int bytes)
{
    // Writes the low `bytes` bytes of v in little-endian, so put(b, 68, 5, 2) stores 05 00.
    for (int k = 0; k < bytes; ++k)
        b[at + size_t(k)] = static_cast<char>(static_cast<uint32_t>(v) >> (8 * k));
}

void fixCrc(std::vector<char>& b)
{
    // Run after an edit so that loadGame's checksum passes and the edited field's own check
    // decides.
    put(b, 0, static_cast<int32_t>(referenceCrc(b)), 4);
}

// Offsets in a version-54 table-top blob of four network seats.
const size_t kSeat0 = 144; // after the 4-seat header
// 509 bytes per seat, so kSection = 144 + 4 × 509 = 2180 and kOwners = 2337.
const size_t kSeatSize = 469 + 40; // Player record + network extension
const size_t kSection = kSeat0 + 4 * kSeatSize;
const size_t kOwners = kSection + 157;

// The wall clock pinned to one second for the life of the object.
struct PinnedWallClock {
    static constexpr int64_t kSeconds = 1700000000;
    PinnedWallClock()
    {
        // Returns nanoseconds: 1,700,000,000 × 10^9 is about 1.7 × 10^18, which fits in 64 bits.
        Platform::Os::SetWallClockSource([]() -> uint64_t { return kSeconds * 1000000000; });
    }
    // The source is cleared when the object is destroyed, so the pin lasts only for its scope.
    ~PinnedWallClock() { Platform::Os::SetWallClockSource(nullptr); }
};

ScriptedGame::Config config(int type, int seed)
{
    // Both generators get the same seed and the game has four seats.
    ScriptedGame::Config c;
    c.seats = 4;
    c.gameType = type;
    c.mtSeed = static_cast<unsigned>(seed);
    c.cSeed = seed;
    return c;
}

void nameTable(NetGame& g)
{
    g.m_RuleSetName = "Devavor";
    g.m_EnvironmentName = "Harbour";
    const char* tokens[4] = {"kettle", "kite", "lantern", "tophat"};
    for (short s = 0; s < 4; ++s)
        g.getPlayer(s)->setTokenName(tokens[s]);
    // Shows up as byte 140 set to 1 in the blob.
    g.m_bTableTopMode = true;
}

// A seat without a network identity, to measure the bare seat layout.
class PlainSeat : public Qorv::VantryDavivov::AIPlayer {
public:
    bool isRemote() const override { return false; }
};

// A minimal Game with fixed plain seats, used only to measure saveGame's output without network
// seats.
class PlainGame : public Game {
public:
    PlainGame()
    {
        for (short s = 0; s < kSeats; ++s)
            m_Seats[s].init(this, s);
    }
    Player* getPlayer(short s) override { return (s >= 0 && s < kSeats) ? &m_Seats[s] : nullptr; }
    Player* getCurrentPlayer() override { return &m_Seats[0]; }
    Player* getNextPlayer() override { return &m_Seats[1]; }
    bool isGameOver() override { return false; }
    void checkMaxBuildings() override { }
    Player* getTradePlayer(short) override { return nullptr; }
    void addGameWon() override { }

private:
    PlainSeat m_Seats[kSeats];
};

} // namespace

TEST(SavedGameTest, FourSeatTableTopBlobHasTheLayoutSize)
{
    GameDevice d;
    ASSERT_TRUE(d.loaded);
    ScriptedGame script(d.game);
    script.start(config(0, 3));
    for (int t = 0; t < 10; ++t)
        script.playTurn();
    nameTable(d.game);
    d.game.m_iTimeStamp = 0x01020304;
    const std::vector<char> b = d.blob();
    // 3775 + 4 × 40 = 3935.
    ASSERT_EQ(b.size(), 3935u); // 3,775 of the bare layout + 4 x 40 of network seats

    EXPECT_EQ(u32At(b, 0), referenceCrc(b));
    EXPECT_STREQ(&b[4], "Devavor");
    EXPECT_STREQ(&b[36], "Harbour");
    EXPECT_EQ(i16At(b, 68), 4);
    // Token names sit in 16-byte fields from byte 70, so seat 3 starts at 118.
    EXPECT_STREQ(&b[70 + 3 * 16], "tophat");
    EXPECT_EQ(i16At(b, 134), d.game.getTurnCount());
    EXPECT_EQ(b[140], 1); // table-top
    for (short s = 0; s < 4; ++s) {
        EXPECT_EQ(i16At(b, kSeat0 + s * kSeatSize), s);
        EXPECT_EQ(static_cast<int32_t>(u32At(b, kSeat0 + s * kSeatSize + 22)),
            d.game.getPlayer(s)->getCash());
        // The name length sits 4 bytes into each seat's network extension.
        EXPECT_EQ(u32At(b, kSeat0 + s * kSeatSize + 469 + 4), 16u); // name length
    }
    for (short sq = 0; sq < 40; ++sq)
        EXPECT_EQ(i16At(b, kOwners + 4 * size_t(sq)), d.game.m_sOwner[sq]) << sq;
    // The time stamp is the blob's last four bytes.
    EXPECT_EQ(u32At(b, b.size() - 4), 0x01020304u);

    PlainGame plain;
    plain.m_bTableTopMode = true;
    plain.setNumPlayers(4);
    std::vector<char> buf(Game::kSaveBufferSize);
    EXPECT_EQ(plain.saveGame(buf.data(), 54, false), 3775);
}

TEST(SavedGameTest, EveryVersionWritesItsLayoutAndLoadsBack)
{
    struct Case {
        unsigned version;
        size_t size;
    };
    // Version 2 drops the table-top, type and bonus bytes, five seat fields
    // and the dice statistics; version 1 the names and the deck size too.
    const Case cases[] = {{54, 3935}, {53, 3931}, {7, 3931}, {6, 3930}, {5, 3927}, {4, 3926},
        {3, 3925}, {2, 3765}, {1, 3633}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        GameDevice a;
        ScriptedGame script(a.game);
        script.start(config(0, 5));
        for (int t = 0; t < 15; ++t)
            script.playTurn();
        nameTable(a.game);
        a.game.m_iTimeStamp = 1234;
        const std::vector<char> b = a.blob(c.version);
        ASSERT_EQ(b.size(), c.size);

        GameDevice r;
        ScriptedGame other(r.game);
        other.start(config(0, 9));
        const PinnedWallClock clock;
        // A successful load returns the number of bytes used, here the whole blob.
        ASSERT_EQ(r.game.loadGame(b.data(), unsigned(b.size()), c.version, true), int(b.size()));
        // Saving again at the same version gives back the same bytes.
        EXPECT_EQ(r.blob(c.version), b);
        EXPECT_EQ(r.game.getPlayer(0)->getAILevel(), a.game.getPlayer(0)->getAILevel());
        // A blob without a time stamp is stamped when it is loaded.
        EXPECT_EQ(r.game.m_iTimeStamp, c.version >= 54 ? 1234 : int(PinnedWallClock::kSeconds));
        if (c.version == 2) {
            // Strengths are stored one lower; bonuses read as all used (off).
            EXPECT_EQ(
                static_cast<int32_t>(u32At(b, 141 + 54)), a.game.getPlayer(0)->getAILevel() - 1);
            EXPECT_EQ(r.game.getPlayer(0)->getBonusFlags(), -1);
        }
    }
}

// Saving leaves the game as it was; only writing for a peer below version 3,
// whose blob has no room for them, clears the bonuses flag and the dice
// statistics.
TEST(SavedGameTest, SavingLeavesTheModelAsItWas)
{
    for (unsigned version : {54u, 7u, 3u, 2u, 1u}) {
        SCOPED_TRACE(version);
        GameDevice a;
        ScriptedGame script(a.game);
        script.start(config(0, 5));
        for (int t = 0; t < 15; ++t)
            script.playTurn();
        a.game.m_bBonusesOn = true;
        ASSERT_GT(a.game.getDiceStats().rolls[0] + a.game.getDiceStats().rolls[1], 0);
        const std::vector<char> before = a.blob();
        // The blob is thrown away; only the change to the model matters.
        a.blob(version);
        if (version >= 3) {
            // From version 3 on, a fresh version-54 save is unchanged.
            EXPECT_EQ(a.blob(), before);
            continue;
        }
        EXPECT_FALSE(a.game.m_bBonusesOn);
        EXPECT_EQ(a.game.getDiceStats().rolls[0] + a.game.getDiceStats().rolls[1], 0);
    }
}

// The parameter is the game type.
class SavedGameRestoreTest : public ::testing::TestWithParam<int> { };

// Opens an auction, hands out a jail card, builds houses and jails a seat.
void decorate(NetGame& g)
{
    g.getPlayer(1)->setJailCard(0, true);
    g.getCardDeckManager().SetGetOutJailCardRemoved(0, true);
    g.getPlayer(2)->gotoJail();
    for (short group = 0; group < 10; ++group) {
        const std::vector<short> members = g.getGroupMembers(group);
        // Seat 3 takes the first group with at least two squares and puts two houses on each of
        // them.
        if (members.size() < 2)
            continue;
        for (short sq : members) {
            g.setPlayerAsPropertyOwner(3, sq);
            g.m_sHouses[sq] = 2;
            // Takes each placed house from the bank, so houses in play and in the bank still add
            // up.
            g.m_sHousesInBank = static_cast<short>(g.m_sHousesInBank - 2);
        }
        break;
    }
    short target = -1;
    // The auction square is the first unowned square with a price.
    for (short sq = 1; sq < g.getBoardSize() && target < 0; ++sq) {
        if (g.getPropertyOwner(sq) == -1 && g.getPropertyCost(sq) > 0)
            target = sq;
    }
    ASSERT_GE(target, 0);
    g.getCurrentPlayer()->setSquare(target);
    g.initAuctionData(target, false);
    g.setPlayerAuctionBid(1, 40);
    g.setPlayerAuctionBid(3, 60);
}

TEST_P(SavedGameRestoreTest, RestoredGamePlaysOnLikeTheOriginal)
{
    const int type = GetParam();
    GameDevice a;
    ASSERT_TRUE(a.loaded);
    ScriptedGame sa(a.game);
    sa.start(config(type, 11));
    for (int t = 0; t < 25; ++t)
        sa.playTurn();
    decorate(a.game);
    ASSERT_TRUE(a.game.isAuctionInProgress());
    const std::vector<char> saved = a.blob();

    GameDevice b;
    ScriptedGame sb(b.game);
    // A different classic game is replaced whole (a speed game installs its
    // own decks; classic cards come back with the rule pack, not the blob).
    sb.start(config(0, 2));
    ASSERT_EQ(b.game.loadGame(saved.data(), unsigned(saved.size()), 54, true), int(saved.size()));
    EXPECT_EQ(b.blob(), saved);
    EXPECT_EQ(b.game.getGameType(), type);
    EXPECT_EQ(b.game.getAuctionPropertyID(), a.game.getAuctionPropertyID());
    EXPECT_TRUE(b.game.getPlayer(2)->isInJail());
    EXPECT_TRUE(b.game.getPlayer(1)->hasJailCard(0));

    auto playOn = [](GameDevice& d, ScriptedGame& s) {
        std::vector<std::vector<char>> blobs;
        // Both playouts rewind the replay clock to the same point, so they start alike.
        ReplayClock::rewind(99);
        d.game.completeAuction();
        const size_t logStart = s.moneyLog().size();
        blobs.push_back(d.blob());
        // Up to 40 turns, with a blob after each; the loop ends early when playTurn returns false.
        for (int t = 0; t < 40 && s.playTurn(); ++t)
            blobs.push_back(d.blob());
        std::vector<char> log;
        for (size_t i = logStart; i < s.moneyLog().size(); ++i)
            log.push_back(static_cast<char>(s.moneyLog()[i].amount));
        blobs.push_back(log);
        return blobs;
    };
    const auto original = playOn(a, sa);
    const auto restored = playOn(b, sb);
    ASSERT_EQ(original.size(), restored.size());
    for (size_t i = 0; i < original.size(); ++i) {
        // Starts past the CRC and finds the first differing byte for the failure message.
        size_t at = 4;
        while (at < original[i].size() && at < restored[i].size()
            && original[i][at] == restored[i][at])
            ++at;
        ASSERT_EQ(original[i], restored[i]) << "diverged after step " << i << " at byte " << at;
    }
}

INSTANTIATE_TEST_SUITE_P(Boards, SavedGameRestoreTest, ::testing::Values(0, 3));

TEST(SavedGameTest, BadBlobsAreRefusedWithoutChangingTheGame)
{
    GameDevice a;
    ScriptedGame sa(a.game);
    sa.start(config(0, 4));
    for (int t = 0; t < 12; ++t)
        sa.playTurn();
    nameTable(a.game);
    const std::vector<char> good = a.blob();

    struct Case {
        const char* what;
        void (*corrupt)(std::vector<char>&);
    };
    const Case cases[] = {
        {"byte changed", [](std::vector<char>& b) { b[200] ^= 1; }},
        {"four bytes", [](std::vector<char>& b) { b.resize(4); }},
        {"one byte short",
            [](std::vector<char>& b) {
                b.pop_back();
                fixCrc(b);
            }},
        {"half",
            [](std::vector<char>& b) {
                b.resize(b.size() / 2);
                fixCrc(b);
            }},
        {"five seats",
            [](std::vector<char>& b) {
                put(b, 68, 5, 2);
                fixCrc(b);
            }},
        {"one seat",
            [](std::vector<char>& b) {
                put(b, 68, 1, 2);
                fixCrc(b);
            }},
        {"square 45",
            [](std::vector<char>& b) {
                // Seat 0's square, 28 bytes into its record, is set to 45.
                put(b, kSeat0 + 28, 45, 2);
                fixCrc(b);
            }},
        {"owner seat 7",
            [](std::vector<char>& b) {
                put(b, kOwners, 7, 2);
                fixCrc(b);
            }},
        {"name length -1",
            [](std::vector<char>& b) {
                put(b, kSeat0 + 469 + 4, -1, 4);
                fixCrc(b);
            }},
        {"draw order 99",
            [](std::vector<char>& b) {
                // A draw order of 99, 86 bytes into the section after the seats.
                put(b, kSection + 86, 99, 2);
                fixCrc(b);
            }},
    };
    GameDevice r;
    ScriptedGame sr(r.game);
    // A different game type and seed, so any partial write would show up as a changed blob.
    sr.start(config(3, 6));
    const std::vector<char> before = r.blob();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<char> bad = good;
        c.corrupt(bad);
        EXPECT_EQ(r.game.loadGame(bad.data(), unsigned(bad.size()), 54, true), 0);
        EXPECT_EQ(r.blob(), before);
    }
    EXPECT_EQ(r.game.loadGame(nullptr, 0, 54, true), 0);
    EXPECT_EQ(r.blob(), before);
}

TEST(SavedGameTest, CanLoadGameChecksCrcAndCatalogue)
{
    GameDevice a;
    nameTable(a.game);
    a.game.setNumPlayers(4);
    std::vector<char> b = a.blob();
    EXPECT_EQ(a.game.canLoadGame(b.data(), unsigned(b.size()), 54), 1);
    // Refusing token name "tophat" in category 4 makes the blob unloadable although its bytes are
    // intact.
    a.game.m_pfnIsKnownAssetSet = [](int category, const char* name) {
        return !(category == 4 && std::strcmp(name, "tophat") == 0);
    };
    EXPECT_EQ(a.game.canLoadGame(b.data(), unsigned(b.size()), 54), 0);
    a.game.m_pfnIsKnownAssetSet = nullptr;
    // A flipped byte fails the CRC.
    b[300] ^= 0x40;
    EXPECT_EQ(a.game.canLoadGame(b.data(), unsigned(b.size()), 54), 0);
    EXPECT_EQ(a.game.canLoadGame(b.data(), 4, 54), 0);
    EXPECT_EQ(a.game.canLoadGame(nullptr, 0, 1), 1);
}
