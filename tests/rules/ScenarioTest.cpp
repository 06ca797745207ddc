/*
 * Plays whole scripted games from the bundle's rule pack over several seat counts, game types and
 * seeds. Each case checks three things: that a winner who is not bankrupt comes out, that the
 * invariants hold after every turn, and that the same seeds give the same final state hash. A
 * separate golden test pins the turn count, winner and hash of two fixed three-seat games. `play`
 * builds a fresh board and game on each call, so two calls share no state and can be compared
 * directly.
 */
#include "GameInvariants.h"
#include "RulesFixture.h"

#include "rules/ScriptedGame.h"

#include <string>

namespace {

// One parameter set: the seat count, the game type and a seed that drives both random sources.
struct ScenarioCase {
    short seats;
    int gameType;
    unsigned seed;
};

// Names each instance from its parameters, so {3, 0, 2} becomes "3seats_type0_seed2".
std::string caseName(const ::testing::TestParamInfo<ScenarioCase>& info)
{
    return std::to_string(info.param.seats) + "seats_type" + std::to_string(info.param.gameType)
        + "_seed" + std::to_string(info.param.seed);
}

class ScenarioTest : public ::testing::TestWithParam<ScenarioCase> {
protected:
    // Plays one whole game and returns its final state hash.
    uint32_t play(bool checkEveryTurn, int* turns = nullptr)
    {
        const ScenarioCase c = GetParam();
        BoardManager board;
        NetGame game;
        game.setBoardManager(&board);
        const std::vector<char> pack = readBundlePack();
        RulePackHeader header;
        EXPECT_TRUE(loadRulePack(pack.data(), pack.size(), header, board, game));
        ScriptedGame run(game);
        ScriptedGame::Config config;
        config.seats = c.seats;
        config.gameType = c.gameType;
        config.mtSeed = c.seed;
        // The second seed is derived from the first, so seed 2 gives cSeed 15 and each case still
        // needs only one number.
        config.cSeed = int(c.seed * 7 + 1);
        const GameInvariants invariants(game.getStartingCash(), true);
        if (checkEveryTurn) {
            // The lambda holds `invariants` and `game` by reference; both outlive `run.run()`
            // because it returns within this call. On the first broken invariant the run stops, so
            // one fault does not flood later turns with failures.
            run.onTurnEnd = [&invariants, &game](ScriptedGame& r) {
                const std::string why = invariants.check(r) + GameInvariants::checkJail(game);
                if (!why.empty()) {
                    ADD_FAILURE() << why;
                    r.stop();
                }
            };
        }
        run.start(config);
        const int played = run.run();
        if (turns)
            *turns = played;
        EXPECT_TRUE(run.isOver()) << "no winner after " << played << " turns";
        if (run.isOver()) {
            // This is only checked when the game is over, so `winner()` is never asked of an
            // unfinished run.
            EXPECT_FALSE(game.getPlayer(run.winner())->isBankrupt());
        }
        return run.stateHash();
    }
};

TEST_P(ScenarioTest, PlaysToTheEndKeepingTheBooks)
{
    int turns = 0;
    play(true, &turns);
    EXPECT_GT(turns, 0);
}

TEST_P(ScenarioTest, SameSeedsReplayTheSameGame)
{
    // The two plays are independent and skip the per-turn check, so nothing can stop either run
    // early and change its hash.
    EXPECT_EQ(play(false), play(false));
}

INSTANTIATE_TEST_SUITE_P(Games, ScenarioTest,
    ::testing::Values(ScenarioCase {2, 0, 1}, ScenarioCase {3, 0, 2}, ScenarioCase {4, 0, 3},
        ScenarioCase {2, 0, 4}, ScenarioCase {2, 3, 5}, ScenarioCase {3, 3, 6},
        ScenarioCase {4, 3, 7}),
    caseName);

} // namespace

namespace {

// Golden results of two seeded games: any change to the rules, the draws or
// the order of the money callbacks shows up here.
TEST(ScenarioGoldenTest, SeededGamesKeepTheirResult)
{
    struct Golden {
        int gameType;
        uint32_t hash;
        int turns;
        short winner;
    };
    // Expected turns, winner and hash for game types 0 and 3, all with the fixed seeds set below.
    const Golden goldens[] = {{0, 0xe07ba048u, 168, 1}, {3, 0x5021e3f9u, 247, 2}};
    for (const Golden& g : goldens) {
        BoardManager board;
        NetGame game;
        game.setBoardManager(&board);
        const std::vector<char> pack = readBundlePack();
        RulePackHeader header;
        // An ASSERT here ends the whole test, so no golden case runs against a pack that failed to
        // load.
        ASSERT_TRUE(loadRulePack(pack.data(), pack.size(), header, board, game));
        ScriptedGame run(game);
        ScriptedGame::Config config;
        config.seats = 3;
        config.gameType = g.gameType;
        config.mtSeed = 2027;
        config.cSeed = 15;
        run.start(config);
        EXPECT_EQ(run.run(), g.turns) << g.gameType;
        EXPECT_EQ(run.winner(), g.winner);
        EXPECT_EQ(run.stateHash(), g.hash);
    }
}

} // namespace
