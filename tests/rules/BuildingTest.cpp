/*
 * Exercises the build session. initBuilding opens it for one seat. addAHouseToProperty and
 * removeAHouseFromProperty move pending levels across a colour group and return what each tap
 * costs, negative for sales. getTotalBuildingCost sums what is pending, and doBuilding or
 * cancelBuild ends the session. Level -1 is mortgaged, 0 is bare, and a level above
 * getHotelLevel() counts as a hotel. checkBankInvariant asserts that built houses plus the bank's
 * houses equal the bank maximum, and the same for hotels.
 */
#include "RulesFixture.h"

namespace {

// Group 2 is squares 6, 8, 9 (house price 50); group 3 is 11, 13, 14 (100).
class BuildingTest : public RulesTest {
protected:
    // updateBuildingsInBank brings the bank stock in line with the levels set directly; without it
    // the invariant would fail.
    void levels(std::initializer_list<std::pair<short, short>> squares)
    {
        for (auto [sq, level] : squares)
            game->setPropertyHouses(sq, level);
        game->updateBuildingsInBank();
    }
    int builtTo(short sq) { return game->getHousesBeingBuiltTo(sq); }
    void checkBankInvariant()
    {
        int houses = 0, hotels = 0;
        for (short sq = 0; sq < 40; ++sq) {
            const int l = game->getHousesBeingBuiltTo(sq);
            // A hotel counts once as a hotel and never as houses. Levels 5, 4, 4 count as 1 hotel
            // and 8 houses.
            if (l > game->getHotelLevel())
                ++hotels;
            else if (l > 0)
                houses += l;
        }
        EXPECT_EQ(houses + game->getHousesInBank(), game->getMaxHousesInBank());
        EXPECT_EQ(hotels + game->getHotelsInBank(), game->getMaxHotelsInBank());
    }
};

TEST_F(BuildingTest, EvenBuildingRaisesLowerMembersFirst)
{
    struct Case {
        short l6, l8, l9, tap;
        int price;
        short e6, e8, e9;
    };
    // First case: tapping 6 at 1, 0, 0 raises 8 and 9 to 1 (50 each) and then 6 to 2 (50), for
    // 150. A group at level 4 takes a hotel for one house price.
    const Case cases[] = {
        {1, 0, 0, 6, 150, 2, 1, 1}, // the others catch up, then the tapped square
        {0, 0, 0, 8, 50, 0, 1, 0}, // a level group takes one house on the tapped square
        {4, 4, 4, 9, 50, 4, 4, 5}, // a hotel
        {5, 5, 5, 6, 0, 5, 5, 5}, // nothing above a hotel
    };
    for (const Case& c : cases) {
        start(2);
        own(0, {6, 8, 9});
        levels({{6, c.l6}, {8, c.l8}, {9, c.l9}});
        game->initBuilding(0);
        // Starting at -1 shows that a successful tap writes 0 into errors.
        int errors = -1;
        EXPECT_EQ(game->addAHouseToProperty(c.tap, errors, true, false), c.price) << c.tap;
        EXPECT_EQ(errors, 0);
        EXPECT_EQ(builtTo(6), c.e6);
        EXPECT_EQ(builtTo(8), c.e8);
        EXPECT_EQ(builtTo(9), c.e9);
        checkBankInvariant();
        // Drops the pending levels before the next case.
        game->cancelBuild();
    }
}

TEST_F(BuildingTest, SellingLowersHigherMembersFirst)
{
    start(2);
    own(0, {6, 8, 9});
    levels({{6, 1}, {8, 2}, {9, 2}});
    game->initBuilding(0);
    // Tapping 6 down: 8 and 9 come down to 1 first, then 6 to 0: three half prices.
    EXPECT_EQ(game->removeAHouseFromProperty(6, true), -75);
    EXPECT_EQ(builtTo(6), 0);
    EXPECT_EQ(builtTo(8), 1);
    EXPECT_EQ(builtTo(9), 1);
    checkBankInvariant();
    // Buying back houses marked for sale costs half their price; tapping 8
    // brings 6 back up first.
    int errors = 0;
    // Tapping 8 raises 6 from 0 to 1 at half price (25), then 8 from 1 to 2 (25), for 50. The
    // pending total is -75 + 50 = -25.
    EXPECT_EQ(game->addAHouseToProperty(8, errors, true, false), 50);
    EXPECT_EQ(builtTo(6), 1);
    EXPECT_EQ(builtTo(8), 2);
    EXPECT_EQ(game->getTotalBuildingCost(), -25);
}

// Square 11 is mortgaged in a group that seat 0 does not own whole. The first tap lifts the
// mortgage for the value 70 plus 70 / 10 interest. The second tap builds nothing, because houses
// need the whole group.
TEST_F(BuildingTest, UnmortgagingInAGroupNotWhollyOwned)
{
    start(2);
    own(0, {11});
    own(1, {13});
    game->setPropertyHouses(11, -1);
    game->initBuilding(0);
    int errors = 0;
    EXPECT_EQ(game->addAHouseToProperty(11, errors, true, false), 70 + 7);
    EXPECT_EQ(builtTo(11), 0);
    EXPECT_EQ(game->addAHouseToProperty(11, errors, true, false), 0);
    EXPECT_EQ(builtTo(11), 0);
}

// Breaking a hotel needs four houses, and the bank has three, so the group is sold down: 15 levels
// at 25 is -375. The three bank houses are then put back at half price (+75), for -300 in all.
TEST_F(BuildingTest, BreakingAHotelWithFewHousesInTheBankSellsTheGroup)
{
    start(2);
    own(0, {6, 8, 9});
    levels({{6, 5}, {8, 5}, {9, 5}});
    game->m_sHousesInBank = 3; // the rest of the houses stand elsewhere
    game->initBuilding(0);
    // Sale of 15 house levels at 25; three houses go back, bought back at half price.
    const int result = game->removeAHouseFromProperty(6, true);
    EXPECT_EQ(result, -15 * 25 + 3 * 25);
    EXPECT_EQ(game->getHousesInBank(), 0);
    EXPECT_EQ(game->getHotelsInBank(), game->getMaxHotelsInBank());
    EXPECT_EQ(builtTo(6) + builtTo(8) + builtTo(9), 3);
    EXPECT_EQ(game->getTotalBuildingCost(), result);
}

// Level 4 to hotel on 9 needs no house from the empty bank. It costs 50 and returns 9's four
// houses, and the next build on 11 takes one of them.
TEST_F(BuildingTest, LastHotelNeedsNoHouses)
{
    start(2);
    own(0, {6, 8, 9});
    levels({{6, 5}, {8, 5}, {9, 4}});
    game->m_sHousesInBank = 0;
    game->m_sHotelsInBank = 1;
    game->initBuilding(0);
    int errors = 0;
    EXPECT_EQ(game->addAHouseToProperty(9, errors, true, false), 50);
    EXPECT_EQ(errors, 0);
    EXPECT_EQ(game->getHousesInBank(), 4);
    EXPECT_EQ(game->getHotelsInBank(), 0);
    // The four houses the hotel gave back serve the next build.
    own(0, {11, 13, 14});
    EXPECT_EQ(game->addAHouseToProperty(11, errors, true, false), 100);
    EXPECT_EQ(game->getHousesInBank(), 3);
}

// Error code 1 reports an empty house bank; nothing is built and the tap costs 0.
TEST_F(BuildingTest, EmptyBankReportsTheShortage)
{
    start(2);
    own(0, {6, 8, 9});
    game->m_sHousesInBank = 0;
    game->initBuilding(0);
    int errors = 0;
    EXPECT_EQ(game->addAHouseToProperty(6, errors, true, false), 0);
    EXPECT_EQ(errors, 1);
}

// With 120 cash, tapping 6 (at 1) first raises 8 and 9 to 1 for 100. Raising 6 to 2 would need 50
// more, so that step is refused with error code 2.
TEST_F(BuildingTest, ShortOfCashReportsTheSeat)
{
    start(2);
    own(0, {6, 8, 9});
    seat(0).setCash(120);
    game->initBuilding(0);
    int errors = 0;
    levels({{6, 1}});
    // Two houses fit (100), the third does not; the two stay pending and priced.
    EXPECT_EQ(game->addAHouseToProperty(6, errors, true, false), 100);
    EXPECT_EQ(errors, 2);
    EXPECT_EQ(game->getTotalBuildingCost(), 100);
    checkBankInvariant();
}

// Lowering 9 from 2 to 1 sells one house for half of 50. doBuilding returns 1 and pays the 25 from
// the bank (from -1).
TEST_F(BuildingTest, NegativeBuildPaysTheSeat)
{
    start(2);
    own(0, {6, 8, 9});
    levels({{6, 1}, {8, 1}, {9, 2}});
    const int cash = seat(0).getCash();
    game->initBuilding(0);
    // Tapping 9 down sells one house (25); a build of -25 pays the seat 25.
    EXPECT_EQ(game->removeAHouseFromProperty(9, true), -25);
    EXPECT_EQ(game->doBuilding(false), 1);
    EXPECT_EQ(seat(0).getCash(), cash + 25);
    ASSERT_EQ(money.size(), 1u);
    EXPECT_EQ(money[0].reason, kMoneyBuildings);
    EXPECT_EQ(money[0].from, -1);
    EXPECT_FALSE(game->isBuilding());
    checkBankInvariant();
}

TEST_F(BuildingTest, MortgageAndUnmortgageInABuild)
{
    start(2);
    own(0, {6, 8, 9});
    game->initBuilding(0);
    // Tapping a bare square down mortgages it (-1) and pays its value, half of the 100 price.
    EXPECT_EQ(game->removeAHouseFromProperty(6, true), -50);
    EXPECT_EQ(builtTo(6), -1);
    // Undoing the pending mortgage costs the value only.
    int errors = 0;
    EXPECT_EQ(game->addAHouseToProperty(6, errors, true, false), 50);
    EXPECT_EQ(game->removeAHouseFromProperty(6, true), -50);
    const int cash = seat(0).getCash();
    game->doBuilding(false);
    EXPECT_TRUE(game->isPropertyMortgaged(6));
    EXPECT_EQ(seat(0).getCash(), cash + 50);
}

// The unmortgage cost is the mortgage value plus value / divisor in integer division, and divisor
// 0 adds nothing. Square 37: 175 + 175 / 3 = 175 + 58.
TEST_F(BuildingTest, UnmortgageCostUsesTheInterestDivisor)
{
    start(2);
    struct Case {
        short sq;
        int divisor, cost;
    };
    // Square 37 costs 350, square 1 costs 60.
    const Case cases[] = {{37, 10, 175 + 17}, {37, 0, 175}, {37, 3, 175 + 58}, {1, 10, 30 + 3}};
    for (const Case& c : cases) {
        game->m_iMortgageInterestDivisor = c.divisor;
        EXPECT_EQ(game->getPropertyUnMortgageCost(c.sq), c.cost) << c.sq << "/" << c.divisor;
    }
}

TEST_F(BuildingTest, BankSizeFromHouseRules)
{
    struct Case {
        short houses;
        short hotels;
    };
    // The hotel counts are what the game derives from the house count; the requested 99 hotels
    // never comes through.
    const Case cases[] = {{88, 22}, {32, 12}, {40, 12}, {87, 12}};
    for (const Case& c : cases) {
        HouseRulesData rules;
        rules.maxHouses = c.houses;
        rules.maxHotels = 99;
        // applyHouseRules runs before start so the new game builds its bank from these rules.
        game->setHouseRulesOn(true);
        game->applyHouseRules(rules);
        start(2);
        EXPECT_EQ(game->getMaxHousesInBank(), c.houses);
        EXPECT_EQ(game->getMaxHotelsInBank(), c.hotels);
        EXPECT_EQ(game->getHousesInBank(), c.houses);
    }
}

TEST_F(BuildingTest, SellAllHousesPaysTheOwnerAndRefillsTheBank)
{
    start(2);
    own(0, {6, 8, 9});
    levels({{6, 5}, {8, 4}, {9, 4}});
    const int cash = seat(0).getCash();
    // Every level is sold at half the 50 house price, a hotel counting as 5: (5 + 4 + 4) * 25 =
    // 325. Afterwards all 32 houses are back in the bank.
    EXPECT_EQ(game->sellAllHousesInGroup(2), (5 + 4 + 4) * 25);
    EXPECT_EQ(seat(0).getCash(), cash + 13 * 25);
    checkBankInvariant();
    EXPECT_EQ(game->getHousesInBank(), 32);
    EXPECT_EQ(game->sellAllHousesInGroup(9), 0); // not a colour group
}

} // namespace
