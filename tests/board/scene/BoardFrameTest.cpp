// The board's frame step: the end of the building animations told once, the
// speed die's switch, the mortgage stamp, the reveal of bought squares and
// the celebration of completed groups, and what holds the game up.
#include "BoardPlayFixture.h"
#include "BoardSceneParts.h"

#include "board/scene/Building.h"
#include "board/scene/BuildingStates.h"
#include "board/scene/CinematicCamera.h"
#include "board/scene/TokenFollowCamera.h"
#include "rules/Player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <vector>

namespace BoardSceneTest {
namespace {

class BoardFrameTest : public BoardPlayFixture {
protected:
    // Every square of groups `groups` goes to seat 0; bought squares wait for
    // their owner markers.
    void ownGroups(std::initializer_list<int> groups, std::initializer_list<short> bought)
    {
        for (int g : groups) {
            for (short s : m_game.getGroupMembers(short(g))) {
                m_game.m_sOwner[s] = 0;
                m_board->checkPropVantry(s);
            }
        }
        for (short s : bought)
            BoardSceneParts::deferredOwners(*m_board) |= 1ull << s;
    }
};

TEST_F(BoardFrameTest, TheFrameInWhichTheLastBuildingAnimationEndsTellsThePresenterOnce)
{
    loadBoard();
    const short square = 1;
    // A bare row of slots stands in for the loaded one, put back at the end.
    auto row = std::make_unique<Building[]>(BoardManager::kBuildingsPerRow);
    Building* const loaded = BoardSceneParts::buildingRow(*m_board, square);
    BoardSceneParts::buildingRow(*m_board, square) = row.get();
    // Slot states before each frame, and whether the frame tells the presenter.
    struct Step {
        std::vector<uint8_t> states;
        bool told;
    };
    const Step steps[] = {
        {{kBuildingBuilt, kBuildingBuilding, 0, 0, 0}, false},
        {{kBuildingBuilt, kBuildingBuilt, kBuildingWaitBuild, 0, 0}, false},
        {{kBuildingBuilt, kBuildingBuilt, kBuildingDestroying, kBuildingWaitDestroy, 0}, false},
        {{kBuildingBuilt, kBuildingBuilt, 0, 0, 0}, true},
        {{kBuildingBuilt, kBuildingBuilt, 0, 0, 0}, false},
        {{kBuildingEmpty, 0, 0, 0, 0}, false},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        for (int k = 0; k < BoardManager::kBuildingsPerRow; ++k)
            row[k].setState(steps[i].states[k]);
        m_host.uiEvents.clear();
        frame();
        const auto told = std::count(m_host.uiEvents.begin(), m_host.uiEvents.end(), 10369u);
        EXPECT_EQ(told, steps[i].told ? 1 : 0) << "frame " << i;
    }
    BoardSceneParts::buildingRow(*m_board, square) = loaded;
}

TEST_F(BoardFrameTest, TheSpeedDieIsThrownOnlyBySeatsThatHaveItOutsideJail)
{
    loadBoard(4);
    Player& p = *m_game.getPlayer(m_game.getCurrentPlayerID());
    p.setPreviousSquare(38);
    p.setSquare(2);
    p.restartMove(); // passing the start square gives the seat its speed die
    ASSERT_TRUE(p.enableRushDie());
    struct Case {
        int gameType;
        short jailTurns;
        bool enabled;
    };
    for (const Case& c : {Case {4, -1, true}, Case {4, 0, false}, Case {4, 2, false},
             Case {0, -1, false}, Case {4, -2, true}}) {
        m_game.setGameType(c.gameType);
        p.setJailTurns(c.jailTurns);
        frame();
        EXPECT_EQ(m_board->getDiceManager().isRushDieEnabled(), c.enabled)
            << "type " << c.gameType << ", jail turns " << c.jailTurns;
    }
}

TEST_F(BoardFrameTest, TheStampDropsOnAMortgagedSquareAndHoldsTheBoardUntilLifted)
{
    loadBoard();
    const short square = 3;
    m_game.m_sOwner[square] = 0;
    m_game.m_sHouses[square] = -1; // mortgaged
    ASSERT_TRUE(m_game.isPropertyMortgaged(square));
    m_board->setStampSquare(square);
    m_host.dialogShown = true;
    frame();
    EXPECT_EQ(m_board->getStampState(), BoardManager::kStampIdle) << "waits for the dialog";
    m_host.dialogShown = false;
    frame();
    EXPECT_EQ(m_board->getStampState(), BoardManager::kStampDropping);
    EXPECT_TRUE(m_board->isAnimating());
    const int frames
        = runUntil([&] { return m_board->getStampState() == BoardManager::kStampIdle; }, 5.0f);
    EXPECT_NEAR(frames * kFrame, 0.83f + 0.66f, 3 * kFrame);
    EXPECT_FALSE(m_board->isAnimating());
    ASSERT_NE(m_board->getMortgageMarkerNode(square), nullptr);
    EXPECT_TRUE(m_board->getMortgageMarkerNode(square)->isEnabled());

    // The square taken back while the stamp falls: the stamp goes idle.
    m_board->setStampSquare(square);
    frame();
    ASSERT_EQ(m_board->getStampState(), BoardManager::kStampDropping);
    m_board->setStampSquare(-1);
    frame();
    EXPECT_EQ(m_board->getStampState(), BoardManager::kStampIdle);
    EXPECT_FALSE(m_board->isAnimating());
}

// The view's square and group in each frame, without repeats.
struct ViewStep {
    short square;
    short group;
    bool operator==(const ViewStep&) const = default;
};

void PrintTo(const ViewStep& v, std::ostream* os)
{
    *os << "(square " << v.square << ", group " << v.group << ")";
}

TEST_F(BoardFrameTest, BoughtSquaresShowFirstThenEachCompletedGroupInAscendingOrder)
{
    loadBoard();
    const short bought = m_game.getGroupMembers(5).back();
    ownGroups({2, 5}, {bought});
    ASSERT_EQ(m_board->getCompleteGroupMask() & ((1u << 2) | (1u << 5)), (1u << 2) | (1u << 5));
    std::vector<ViewStep> seen;
    bool heldBetween = true;
    const int frames = runUntil(
        [&] {
            const ViewStep now {m_board->getPropertyViewSquare(), m_board->getGroupViewGroup()};
            if (seen.empty() || !(seen.back() == now))
                seen.push_back(now);
            if (now.square >= 0 || now.group >= 0)
                heldBetween = heldBetween && m_board->isAnimating();
            return m_board->getCompleteGroupMask() == 0 && m_board->getDeferredOwners() == 0
                && !m_board->isAnimating();
        },
        20.0f);
    const std::vector<ViewStep> expected = {{-1, -1}, {bought, -1}, {-1, 2}, {-1, 5}, {-1, -1}};
    EXPECT_EQ(seen, expected);
    EXPECT_TRUE(heldBetween) << "the board reports animating while a view shows";
    EXPECT_LT(frames * kFrame, 20.0f);
}

TEST_F(BoardFrameTest, ThePropertyViewHoldsTheBoardBetweenSquares)
{
    loadBoard();
    const std::vector<short> group = m_game.getGroupMembers(1);
    ASSERT_GE(group.size(), 2u);
    m_game.m_sOwner[group[0]] = 0;
    m_game.m_sOwner[group[1]] = 1; // the group is not complete
    ownGroups({}, {group[0], group[1]});
    bool sawSecond = false;
    runUntil(
        [&] {
            if (m_board->getPropertyViewSquare() >= 0) {
                EXPECT_TRUE(m_board->isAnimating());
            }
            sawSecond = sawSecond || m_board->getPropertyViewSquare() == group[1];
            return m_board->getDeferredOwners() == 0 && m_board->getPropertyViewSquare() < 0;
        },
        10.0f);
    EXPECT_TRUE(sawSecond);
    EXPECT_FALSE(m_board->isAnimating());

    // A view caught by a state that shows none waits without holding the
    // game; it goes on once the state shows views again.
    ownGroups({}, {group[0]});
    runUntil([&] { return m_board->getPropertyViewSquare() >= 0; }, 1.0f);
    ASSERT_TRUE(m_board->isAnimating());
    m_state = 17; // the dice are thrown
    frame();
    EXPECT_FALSE(m_board->isAnimating());
    m_state = 16;
    runUntil([&] { return m_board->getDeferredOwners() == 0; }, 5.0f);
    EXPECT_EQ(m_board->getDeferredOwners(), 0u);
}

TEST_F(BoardFrameTest, ACameraThatNoLongerDrivesTheSceneHoldsNothingUp)
{
    loadBoard();
    ASSERT_EQ(m_board->lookAtCurrentToken(0.5f), 1);
    EXPECT_TRUE(m_board->isAnimating()); // the scene's camera turns
    // The board view takes over before the follow camera arrived: its
    // transition is never finished, yet nothing waits for it.
    m_board->ChangeToBoardCamera(1);
    runUntil([&] { return !m_board->isAnimating(); }, 1.0f);
    EXPECT_FALSE(m_board->isAnimating());
    EXPECT_TRUE(m_board->getTokenFollowCamera()->isAnimating());
    EXPECT_EQ(m_board->lookAtCurrentToken(0.5f), 1);
    EXPECT_EQ(m_scene->getCameraController(), m_board->getTokenFollowCamera());
}

TEST_F(BoardFrameTest, TheEndOfAGameStopsTheBoardAndTheMainMenuClearsIt)
{
    loadBoard();
    m_board->startCinematicCam(2);
    m_state = 26;
    frame();
    m_board->endGame();
    EXPECT_FALSE(m_board->isBoardActive());
    EXPECT_FALSE(m_board->getCinematicCamera()->isAnimating());
    EXPECT_EQ(m_host.tradeQuits, 1);
    m_board->endGame(); // a board no longer active is left as it is
    EXPECT_EQ(m_host.tradeQuits, 1);

    tarnex::TXGraphObject* elements = m_board->getBoardElementsRoot();
    m_board->setupMainMenu();
    EXPECT_EQ(elements->getParent(), nullptr);
    EXPECT_EQ(m_graph.getRoot()->getFirstChild(), nullptr);
    for (short seat = 0; seat < 4; ++seat)
        EXPECT_EQ(m_board->getToken(seat), nullptr);
}

} // namespace
} // namespace BoardSceneTest
