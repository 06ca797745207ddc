// The seats' money stacks after loading: the stack by cash, the shadow, and
// nothing shown in table-top mode or for seats out of the game.
#include "BoardSceneFixture.h"

#include "engine/txscene/TXGraphObject.h"
#include "rules/Player.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace BoardSceneTest {
namespace {

class BoardMoneyStacksTest : public BoardSceneFixture {
protected:
    // The seats of the game as a new game starts them (in play, starting cash).
    void startSeats()
    {
        for (short seat = 0; seat < m_game.getNumPlayers(); ++seat)
            m_game.getPlayer(seat)->startGame();
    }
    bool shown(const char* prefix, int seat)
    {
        char name[32];
        std::snprintf(name, sizeof name, "%s%02d", prefix, seat);
        tarnex::TXGraphObject* node
            = tarnex::TXGraphObject::findByName(m_board->getBoardElementsRoot(), name);
        EXPECT_NE(node, nullptr) << name;
        return node != nullptr && node->isEnabled();
    }
};

TEST_F(BoardMoneyStacksTest, StackBySeatCashAgainstTheStartingCash)
{
    startSeats();
    load(0, false);
    const int start = m_game.getStartingCash();
    struct Case {
        int cash;
        bool small, medium, large;
    };
    const Case cases[]
        = {{start * 6 / 10, true, false, false}, {start * 6 / 10 + 1, false, true, false},
            {start * 13 / 10, false, true, false}, {start * 13 / 10 + 1, false, false, true}};
    for (const Case& c : cases) {
        m_game.getPlayer(0)->setCash(c.cash);
        m_board->setupMoneyStacksForNewGame();
        EXPECT_EQ(shown("moneysm", 0), c.small) << c.cash;
        EXPECT_EQ(shown("moneymed", 0), c.medium) << c.cash;
        EXPECT_EQ(shown("moneylg", 0), c.large) << c.cash;
        EXPECT_TRUE(shown("moneyshadow", 0));
        EXPECT_FALSE(shown("moneystart", 0));
    }
}

TEST_F(BoardMoneyStacksTest, NothingInTableTopModeOrForSeatsOutOfTheGame)
{
    m_game.setNumPlayers(2);
    startSeats();
    for (bool tableTop : {false, true}) {
        load(0, tableTop);
        for (int seat = 0; seat < 4; ++seat) {
            const bool inPlay = seat < 2 && !tableTop;
            EXPECT_EQ(shown("moneyshadow", seat), inPlay) << seat << tableTop;
            EXPECT_FALSE(shown("moneystart", seat)) << seat;
        }
    }
}

} // namespace
} // namespace BoardSceneTest
