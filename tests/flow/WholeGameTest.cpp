// Whole games through the controller's frame, from the new-game event to
// game over, with the board and the screens standing in (ScriptedTable).
// The hash of the final saved game guards that a seed always plays the same
// game: when a change to the rules or the computer players alters the games
// on purpose, put the new hashes here.
#include "ScriptedTable.h"
#include "WholeGameFixture.h"
#include "rules/GameInvariants.h"

#include "rules/GameType.h"

#include <string>

namespace {

struct GameCase {
    const char* name;
    int gameType;
    short humanSeat;
    unsigned seed;
    uint64_t finalBlobHash;
};

} // namespace

class WholeGame : public WholeGameTest, public ::testing::WithParamInterface<GameCase> { };

TEST_P(WholeGame, PlaysToGameOverTheSameWayForASeed)
{
    const GameCase& c = GetParam();
    tarnex::TXUtil::seedForReplay(c.seed, int(c.seed));
    ScriptedTable table(*controller, *ui);
    ScriptedTable::Seating seating;
    seating.gameType = c.gameType;
    seating.humanSeat = c.humanSeat;
    table.start(seating);
    NetGame& game = controller->game();
    // Between turns no seat stands on the go-to-jail square.
    int checkedTurn = -1;
    std::string broken;
    const int frames = table.playToEnd(kFrameLimit, [&] {
        if (game.getTurnCount() != checkedTurn) {
            checkedTurn = game.getTurnCount();
            broken = GameInvariants::checkJail(game);
        }
        return broken.empty();
    });
    EXPECT_EQ(broken, "") << "turn " << checkedTurn;

    ASSERT_EQ(controller->getState(), kStateGameOver)
        << "after " << frames << " frames, turn " << game.getTurnCount();
    EXPECT_EQ(game.getGameType(), c.gameType);
    EXPECT_GE(game.getWinnerID(), 0);
    EXPECT_FALSE(game.getPlayer(game.getWinnerID())->isBankrupt());
    if (c.humanSeat >= 0) {
        const ScriptedTable::HumanAnswers& human = table.humanAnswers();
        EXPECT_GT(human.rolls, 0);
        EXPECT_GT(human.turnEnds, 0);
        EXPECT_GT(human.buys + human.passes, 0);
    }
    const uint64_t hash = finalBlobHash();
    EXPECT_EQ(hash, c.finalBlobHash)
        << std::hex << "0x" << hash << " after " << std::dec << frames << " frames";
}

INSTANTIATE_TEST_SUITE_P(Controller, WholeGame,
    ::testing::Values(
        GameCase {"FourComputersClassic", kGameTypeClassic, -1, 11, 0x444acdac1823bfa1ull},
        GameCase {"FourComputersSpeedBoard", kGameTypeSpeedBoard, -1, 11, 0xbbff9e6131e516f6ull},
        GameCase {"AHumanAmongComputers", kGameTypeClassic, 1, 11, 0xcbeebe92677ccfdbull}),
    [](const ::testing::TestParamInfo<GameCase>& info) { return std::string(info.param.name); });
