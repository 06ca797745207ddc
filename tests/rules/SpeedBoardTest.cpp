#include "RulesFixture.h"

namespace {

class SpeedBoardTest : public RulesTest { };

TEST_F(SpeedBoardTest, SquaresComeFromTheClassicBoard)
{
    start(2, 3);
    EXPECT_EQ(game->getBoardSize(), 32);
    EXPECT_EQ(game->getPropertyCost(1), 40);
    EXPECT_EQ(game->m_Squares[0][1].cost, 60);
    EXPECT_EQ(game->getPropertyGroupID(4), 9); // classic square 5, a station
    EXPECT_EQ(game->getPropertyName(1), int(0xc78584da));
    EXPECT_EQ(game->getPropertyName(0), game->m_Squares[0][0].nameStringId);
    EXPECT_EQ(game->getPropertyGroupID(22), game->m_Squares[0][38].groupId);
    int properties = 0;
    for (short sq = 0; sq < 32; ++sq)
        properties += game->getPropertyGroupID(sq) >= 1 ? 1 : 0;
    EXPECT_EQ(properties, 20);
}

TEST_F(SpeedBoardTest, SpeedRentByLevel)
{
    start(2, 3);
    // Speed square 5 is classic 6: cost 100, rent table 6/30/90/270/400/550.
    const short sq = 5;
    struct Case {
        short level;
        bool whole;
        int rent;
    };
    const Case cases[] = {{0, false, 25}, {0, true, 50}, {1, false, 90}, {2, false, 400},
        {3, false, 550}, {4, false, 1100}, {-1, false, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(game->getRushRentData(sq, c.level, c.whole), c.rent) << c.level;
    own(1, {4});
    EXPECT_EQ(game->getPropertyRent(4), 25) << "a station keeps the station rent";
}

TEST_F(SpeedBoardTest, SpecialSquares)
{
    struct Case {
        short square;
        int action;
        int paid;
    };
    const Case cases[] = {{10, 7, 100}, {22, 8, 200}, {24, 6, 0}, {16, 0, 0}, {8, 0, 0}};
    for (const Case& c : cases) {
        start(2, 3);
        seat(0).setSquare(c.square);
        const int cash = seat(0).getCash();
        EXPECT_EQ(game->getAfterMoveAction(), c.action) << c.square;
        EXPECT_EQ(cash - seat(0).getCash(), c.paid);
    }
}

TEST_F(SpeedBoardTest, BuildingStepsGetDearer)
{
    start(2, 3);
    // Speed squares 5 and 7 (classic 6 and 9) make up group 2; classic 8 has no speed square.
    ASSERT_EQ(game->getGroupMembers(2), (std::vector<short> {5, 7}));
    own(0, {5, 7});
    game->initBuilding(0);
    int errors = 0;
    // House price 50 x 2 per step on each of the two members.
    EXPECT_EQ(game->addAHouseToProperty(5, errors, true, false), 100);
    EXPECT_EQ(game->addAHouseToProperty(7, errors, true, false), 100);
    for (int i = 0; i < 6; ++i) {
        game->addAHouseToProperty(5, errors, true, false);
        game->addAHouseToProperty(7, errors, true, false);
    }
    EXPECT_EQ(game->getHousesBeingBuiltTo(5), 4);
    EXPECT_EQ(game->getHousesBeingBuiltTo(7), 4);
    // Steps cost 100, 100, 100, 150 per square.
    EXPECT_EQ(game->getTotalBuildingCost(), 2 * (100 + 100 + 100 + 150));
}

// The buildings money callback sees the build it settles: the controller
// uses up there the free hotel card that paid for a step, so one card pays
// for one step only.
TEST_F(SpeedBoardTest, FreeHotelCardIsUsedUpByTheBuildItPays)
{
    start(2, kGameTypeSpeedBoard);
    own(0, {5, 7});
    GameCallbacks cb = game->callbacks();
    cb.moneyChangedHandsCB = [](void* user, short, short, int, int reason) {
        if (reason == kMoneyBuildings)
            static_cast<NetGame*>(user)->getCurrentPlayer()->updateFreeHotelCardCount();
        return 1;
    };
    game->setCallbacks(cb, game.get());
    seat(0).addFreeHotelCard();
    const int cash = seat(0).getCash();
    int errors = 0;
    game->initBuilding(0);
    EXPECT_EQ(game->addAHouseToProperty(5, errors, true, false), 1) << "the card pays the step";
    EXPECT_EQ(game->doBuilding(false), 1);
    EXPECT_EQ(seat(0).getNumFreeHotelCards(), 0);
    EXPECT_EQ(seat(0).getCash(), cash);
    game->initBuilding(0);
    EXPECT_EQ(game->addAHouseToProperty(7, errors, true, false), 100) << "no card is left";
    EXPECT_EQ(game->doBuilding(false), 1);
    EXPECT_EQ(seat(0).getCash(), cash - 100);
}

// The members of every group are those a walk over the board in play finds,
// in board order, whichever board was played before on the same game; a
// square given another group is found there once the groups are indexed
// again.
TEST_F(SpeedBoardTest, GroupMembersFollowTheBoardInPlay)
{
    const auto expectWalk = [&](const char* what) {
        SCOPED_TRACE(what);
        const int board = game->isRushBoard() ? 1 : 0;
        for (short group = -40; group <= 40; ++group) {
            std::vector<short> walked;
            for (short sq = 0; sq < game->getBoardSize(); ++sq) {
                if (game->m_Squares[board][sq].groupId == group)
                    walked.push_back(sq);
            }
            ASSERT_EQ(game->getGroupMembers(group), walked) << "group " << group;
            ASSERT_EQ(
                game->getNumberOfPropertiesInGroup(group), group == -32 ? 2 : int(walked.size()));
        }
    };
    for (int type : {0, 3, 0}) {
        start(2, type);
        expectWalk(type == 3 ? "speed" : "classic");
    }
    game->m_Squares[0][1].groupId = 5;
    game->indexGroups();
    expectWalk("a square moved to group 5");
    EXPECT_EQ(game->getGroupMembers(5).front(), 1);
}

} // namespace
