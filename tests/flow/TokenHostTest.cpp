// The controller as the host of the board's token moves: a speed-board move
// past the start square, with no board scene to show it, reaches the
// controller's own flags, states and presenter events.
#include "FlowFixture.h"

#include "flow/UIEvents.h"
#include "rules/GameType.h"

#include <gtest/gtest.h>

namespace {

class TokenHost : public FlowTest {
protected:
    // Seat 0 of a speed-board game moves from 28 past the start square to 3.
    void passStart(bool remote)
    {
        startGame(2, kGameTypeSpeedBoard, 0);
        NetGame& g = controller->game();
        g.m_bSavedFlagB = false;
        auto& seat = static_cast<NetPlayer&>(*g.getPlayer(0));
        g.setNetworkGame(remote);
        seat.setClientId(remote ? g.myNetId() + 1 : g.myNetId(), true);
        ASSERT_EQ(seat.isRemote(), remote);
        seat.setPreviousSquare(28);
        seat.setSquare(3);
        controller->m_eState = kStateTokenMove;
        controller->board().moveToken(0);
    }
};

TEST_F(TokenHost, ALocalSeatIsOfferedItsLevelChoice)
{
    passStart(false);
    EXPECT_EQ(uiCount(kUiLevelSquare), 1);
    EXPECT_EQ(controller->m_bLevelChangePending, 1);
    EXPECT_TRUE(controller->game().m_bSavedFlagB);
    EXPECT_EQ(controller->getState(), kStateTokenMove);
    EXPECT_EQ(controller->game().getPlayer(0)->getPreviousSquare(), 0);
}

TEST_F(TokenHost, ARemoteSeatsChoiceIsAwaitedWhileTheBoardAnimates)
{
    passStart(true);
    EXPECT_EQ(uiCount(kUiLevelSquare), 0);
    EXPECT_EQ(controller->getState(), kStateDecide);
    EXPECT_EQ(controller->m_bIgnoreBoardAnimation, 1);
    controller->game().setNetworkGame(false);
}

} // namespace
