#include "RulesFixture.h"

#include "rules/ScriptedGame.h"

#include <map>

namespace {

struct ScenarioCase {
    short seats;
    int gameType;
    unsigned seed;
};

std::string caseName(const ::testing::TestParamInfo<ScenarioCase>& info)
{
    return std::to_string(info.param.seats) + "seats_type" + std::to_string(info.param.gameType)
        + "_seed" + std::to_string(info.param.seed);
}

// Checks after every turn: buildings conserved against the bank, owner codes
// valid, and each seat's cash plus what others owe it equal to its ledger
// rebuilt from the money callbacks.
class Invariants {
public:
    explicit Invariants(int startingCash)
        : m_iStart(startingCash)
    {
    }

    void check(ScriptedGame& run)
    {
        NetGame& g = run.game();
        checkBuildings(g);
        checkOwners(g);
        checkMoney(g, run.moneyLog());
    }

private:
    void checkBuildings(NetGame& g)
    {
        int houses = 0, hotels = 0;
        for (short sq = 0; sq < g.getBoardSize(); ++sq) {
            const short level = g.getPropertyHouses(sq);
            ASSERT_GE(level, -1);
            ASSERT_LE(level, g.isRushBoard() ? 4 : g.getHotelLevel() + 1);
            if (!g.isRushBoard() && level > g.getHotelLevel())
                ++hotels;
            else if (level > 0)
                houses += level;
        }
        ASSERT_EQ(houses + g.getHousesInBank(), g.getMaxHousesInBank());
        ASSERT_EQ(hotels + g.getHotelsInBank(), g.getMaxHotelsInBank());
    }

    void checkOwners(NetGame& g)
    {
        for (short sq = 0; sq < g.getBoardSize(); ++sq) {
            const short owner = g.getPropertyOwner(sq);
            if (g.getPropertyGroupID(sq) < 1) {
                ASSERT_EQ(owner, -3) << sq;
                continue;
            }
            ASSERT_TRUE(owner == -1 || owner == -2 || (owner >= 0 && owner < g.getNumPlayers()))
                << sq;
            if (owner >= 0)
                ASSERT_FALSE(g.getPlayer(owner)->isBankrupt()) << sq;
            else
                ASSERT_EQ(g.getPropertyHouses(sq), 0) << sq;
        }
    }

    void checkMoney(NetGame& g, const std::vector<ScriptedGame::MoneyEvent>& log)
    {
        std::map<short, long> ledger;
        for (short s = 0; s < g.getNumPlayers(); ++s)
            ledger[s] = m_iStart;
        for (const ScriptedGame::MoneyEvent& e : log) {
            if (e.from >= 0)
                ledger[e.from] -= e.amount;
            if (e.to >= 0)
                ledger[e.to] += e.amount;
        }
        for (short s = 0; s < g.getNumPlayers(); ++s) {
            Player* p = g.getPlayer(s);
            if (p->isBankrupt())
                continue;
            long owed = 0;
            for (short t = 0; t < g.getNumPlayers(); ++t) {
                if (g.getPlayer(t)->getCreditor() == s)
                    owed += g.getPlayer(t)->getDebt();
            }
            ASSERT_EQ(p->getCash() + owed, ledger[s]) << "seat " << s;
        }
    }

    int m_iStart;
};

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
        config.cSeed = int(c.seed * 7 + 1);
        Invariants invariants(game.getStartingCash());
        if (checkEveryTurn) {
            run.onTurnEnd = [&invariants](ScriptedGame& r) {
                invariants.check(r);
                if (::testing::Test::HasFatalFailure())
                    r.stop();
            };
        }
        run.start(config);
        const int played = run.run();
        if (turns)
            *turns = played;
        EXPECT_TRUE(run.isOver()) << "no winner after " << played << " turns";
        if (run.isOver()) {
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
    const Golden goldens[] = {{0, 0xe07ba048u, 168, 1}, {3, 0x5021e3f9u, 247, 2}};
    for (const Golden& g : goldens) {
        BoardManager board;
        NetGame game;
        game.setBoardManager(&board);
        const std::vector<char> pack = readBundlePack();
        RulePackHeader header;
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
