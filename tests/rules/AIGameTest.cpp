#include "GameInvariants.h"
#include "RulesFixture.h"

#include "platform/os/StoragePaths.h"
#include "rules/AIGameDriver.h"
#include "rules/CardAction.h"

#include <cstdio>
#include <memory>

using Qorv::VantryDavivov::AIGameDriver;

namespace {

// One headless game of computer seats on the bundle's rule pack.
class AIGame {
public:
    AIGame()
    {
        Platform::Os::StoragePaths::SetBundleDirectory(DAVIVOV_BUNDLE_DIR);
        game.setBoardManager(&board);
        const std::vector<char> pack = readBundlePack();
        RulePackHeader header;
        loaded = loadRulePack(pack.data(), pack.size(), header, board, game);
        driver = std::make_unique<AIGameDriver>(game);
    }
    ~AIGame() { Platform::Os::StoragePaths::SetBundleDirectory(nullptr); }

    // Plays to the end; the first broken invariant (with its turn) or "".
    std::string play(const AIGameDriver::Config& config, bool checkEveryTurn)
    {
        GameInvariants invariants(game.getStartingCash(), false);
        std::string broken;
        if (checkEveryTurn) {
            driver->onTurnEnd = [&](AIGameDriver& d) {
                if (!broken.empty())
                    return;
                const std::string why = invariants.check(d) + GameInvariants::checkJail(game);
                if (!why.empty())
                    broken = "turn " + std::to_string(d.turns()) + ": " + why;
            };
        }
        driver->start(config);
        driver->run();
        return broken;
    }

    BoardManager board;
    NetGame game;
    bool loaded = false;
    std::unique_ptr<AIGameDriver> driver;
};

struct GameCase {
    int gameType;
    int levels[4];
    unsigned seed;
    int auctionMode; // -1 keeps the rule set's
};

AIGameDriver::Config configFor(const GameCase& c)
{
    AIGameDriver::Config config;
    config.gameType = c.gameType;
    for (int i = 0; i < 4; ++i)
        config.levels[i] = c.levels[i];
    config.mtSeed = c.seed;
    config.cSeed = int(c.seed * 13 + 5);
    config.auctionMode = c.auctionMode;
    return config;
}

// Four computer seats of mixed strengths play to a winner on every board,
// with rising, sealed and runner-up auctions and without auctions, keeping
// the books every turn. All-computer games can lock up when no trade ever
// completes a group; each case therefore tries a few seeds and needs one
// winner, while every game played must keep the invariants and end its turns.
TEST(AIGameTest, FourComputerSeatsPlayToAWinner)
{
    const GameCase cases[] = {
        {0, {0, 1, 2, 3}, 11, -1},
        {0, {3, 3, 1, 2}, 12, 1},
        {0, {2, 0, 3, 1}, 13, 0},
        {0, {1, 2, 3, 0}, 14, 3},
        {3, {0, 1, 2, 3}, 21, -1},
        {3, {3, 2, 1, 3}, 22, 1},
        {4, {0, 1, 2, 3}, 31, -1},
        {4, {3, 0, 3, 2}, 32, 1},
    };
    const unsigned kTries = 4;
    for (const GameCase& base : cases) {
        bool won = false;
        for (unsigned t = 0; t < kTries && !won; ++t) {
            GameCase c = base;
            c.seed = base.seed + 1000 * t;
            SCOPED_TRACE("type " + std::to_string(c.gameType) + " seed " + std::to_string(c.seed));
            AIGame run;
            ASSERT_TRUE(run.loaded);
            EXPECT_EQ(run.play(configFor(c), true), "");
            AIGameDriver& d = *run.driver;
            EXPECT_FALSE(d.isStalled());
            if (!d.isOver())
                continue;
            won = true;
            ASSERT_GE(d.winner(), 0);
            EXPECT_FALSE(run.game.getPlayer(d.winner())->isBankrupt());
            EXPECT_EQ(run.game.getNumberOfPlayersLeft(), 1);
            if (c.auctionMode != 0) {
                EXPECT_GT(d.auctionsRun(), 0);
            }
        }
        EXPECT_TRUE(won) << "type " << base.gameType << " auction mode " << base.auctionMode;
    }
}

TEST(AIGameTest, SameSeedsReplayTheSameGame)
{
    for (int type : {0, 3, 4}) {
        const GameCase c {type, {0, 1, 2, 3}, 77, -1};
        AIGame a, b;
        a.play(configFor(c), false);
        b.play(configFor(c), false);
        EXPECT_EQ(a.driver->stateHash(), b.driver->stateHash()) << type;
        EXPECT_EQ(a.driver->turns(), b.driver->turns()) << type;
    }
}

// Many seeded games per game type, every turn checked. A turn that never
// ends fails; games that reach the turn cap without a winner are listed by
// seed (replay them with the same Config) and must stay a minority.
TEST(AIGameTest, SoakSeededGamesPerType)
{
    const int kGamesPerType = 8;
    for (int type : {0, 3, 4}) {
        std::string capped, broken;
        int cappedCount = 0;
        for (int i = 0; i < kGamesPerType; ++i) {
            const unsigned seed = 1000u + unsigned(type * 100 + i);
            GameCase c {type, {i & 3, (i + 1) & 3, (i + 2) & 3, (i * 3) & 3}, seed, i % 4};
            AIGame run;
            AIGameDriver::Config config = configFor(c);
            config.maxTurns = 1200;
            const std::string why = run.play(config, true);
            if (!why.empty())
                broken += " seed " + std::to_string(seed) + " (" + why + ")";
            EXPECT_FALSE(run.driver->isStalled()) << "seed " << seed;
            if (run.driver->reachedTurnCap()) {
                capped += " " + std::to_string(seed);
                ++cappedCount;
            }
        }
        EXPECT_EQ(broken, "") << "type " << type;
        if (cappedCount > 0)
            std::printf(
                "[ info ] type %d: no winner within the cap for seeds%s\n", type, capped.c_str());
        EXPECT_LT(cappedCount, kGamesPerType / 2) << "type " << type << ":" << capped;
    }
}

// The headless driver uses up a free hotel card as the controller does: over
// whole speed-board games, builds that cost nothing never outnumber the cards
// drawn (seed 13 as the app plays it once gave eight free builds for one card).
TEST(AIGameTest, FreeHotelCardsAreUsedUp)
{
    for (unsigned seed : {13u, 21u, 22u}) {
        AIGame run;
        ASSERT_TRUE(run.loaded);
        int cards = 0;
        int freeBuilds = 0;
        run.driver->onEvent = [&](const GameLogEvent& e) {
            CardDeckManager& decks = run.game.getCardDeckManager();
            if (e.kind == GameLogEvent::kDraw && decks.GetCardData(e.a, e.b, 0) == kCardFreeHotel)
                ++cards;
            if (e.kind == GameLogEvent::kMoney && e.c == kMoneyBuildings && e.b == 0)
                ++freeBuilds;
        };
        AIGameDriver::Config config;
        config.gameType = kGameTypeSpeedBoard;
        const int levels[4] = {kAILevelNormal, kAILevelHard, kAILevelEasy, kAILevelNormal};
        for (int i = 0; i < 4; ++i)
            config.levels[i] = levels[i];
        config.mtSeed = seed;
        config.cSeed = int(seed);
        run.play(config, false);
        EXPECT_LE(freeBuilds, cards) << "seed " << seed;
    }
}

} // namespace
