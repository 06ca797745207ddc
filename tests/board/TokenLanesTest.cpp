// Lane points of the seats on each side of the board, the sides and
// headings of squares on both boards, and the turns at the corners.
#include "board/scene/TokenLanes.h"

#include <gtest/gtest.h>

namespace {

TEST(TokenLanesTest, SeatsShareTheSegmentAcrossTheSquareEvenly)
{
    // Centre (10, 20); the segment is 4.4446667 long.
    const float length = 2.2223333f + 2.2223334f;
    struct Case {
        int side;
        int seats;
        int seat;
        float x;
        float z;
    };
    // Each side starts at one end of the segment and puts seat k of n at start + length (k + 1) /
    // n, so the last seat sits at the far end. Side 1 runs towards +z from 20 - 2.2223333, side 2
    // towards -x from 10 + 2.2223333, side 3 towards -z from 20 + 2.2223334, and side 4 towards +x
    // from 10 - 2.2223334.
    const Case cases[] = {
        {1, 4, 0, 10, 20 - 2.2223333f + length / 4},
        {1, 4, 3, 10, 20 + 2.2223334f},
        {1, 2, 0, 10, 20 - 2.2223333f + length / 2},
        {2, 4, 1, 10 + 2.2223333f - length / 2, 20},
        {3, 2, 1, 10, 20 - 2.2223333f},
        {4, 4, 0, 10 - 2.2223334f + length / 4, 20},
        {4, 1, 0, 10 + 2.2223333f, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(
            testing::Message() << "side " << c.side << ", seat " << c.seat << " of " << c.seats);
        float x = 0;
        float z = 0;
        TokenLanePoint(c.side, 10, 20, c.seats, c.seat, x, z);
        EXPECT_NEAR(x, c.x, 1e-5f);
        EXPECT_NEAR(z, c.z, 1e-5f);
    }
    float x = 0;
    float z = 0;
    TokenLanePoint(1, 10, 20, 0, 0, x, z);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(z, 20) << "no seats: the centre";
}

TEST(TokenLanesTest, SquaresLieOnTheirSidesAndFaceAlongThem)
{
    struct Case {
        int square;
        bool rush;
        int side;
        TokenHeading heading;
    };
    // The classic board has ten squares to a side, from 0 to 9 on side 1 up to 39 on side 4. The
    // rush board's sides change every eight squares, so 8 opens side 2. Sides 1 to 4 face west,
    // north, east and south.
    const Case cases[] = {
        {0, false, 1, TokenHeading::kWest},
        {9, false, 1, TokenHeading::kWest},
        {10, false, 2, TokenHeading::kNorth},
        {29, false, 3, TokenHeading::kEast},
        {39, false, 4, TokenHeading::kSouth},
        {8, true, 2, TokenHeading::kNorth},
        {23, true, 3, TokenHeading::kEast},
        {31, true, 4, TokenHeading::kSouth},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.square);
        EXPECT_EQ(BoardSideOfSquare(c.square, c.rush), c.side);
        EXPECT_EQ(SideHeading(c.side), c.heading);
    }
}

TEST(TokenLanesTest, TokensTurnAQuarterOntoEachCorner)
{
    struct Case {
        int square;
        bool rush;
        TokenHeading from;
        TokenHeading to;
    };
    // A corner turns from the heading of the side before it to that of the side it opens; square 0
    // comes from side 4's south.
    const Case corners[] = {
        {0, false, TokenHeading::kSouth, TokenHeading::kWest},
        {10, false, TokenHeading::kWest, TokenHeading::kNorth},
        {20, false, TokenHeading::kNorth, TokenHeading::kEast},
        {30, false, TokenHeading::kEast, TokenHeading::kSouth},
        {8, true, TokenHeading::kWest, TokenHeading::kNorth},
        {24, true, TokenHeading::kEast, TokenHeading::kSouth},
    };
    for (const Case& c : corners) {
        SCOPED_TRACE(c.square);
        TokenHeading from {};
        TokenHeading to {};
        ASSERT_TRUE(CornerTurn(c.square, c.rush, from, to));
        EXPECT_EQ(from, c.from);
        EXPECT_EQ(to, c.to);
        // A token on the corner ends up facing along the side it starts.
        EXPECT_EQ(to, SideHeading(BoardSideOfSquare(c.square, c.rush)));
    }
    TokenHeading from {};
    TokenHeading to {};
    // Squares inside a side, and numbers off the board such as 40 and -10, have no corner turn; 8
    // is a corner only on the rush board.
    for (const int square : {1, 8, 39, 40, -10})
        EXPECT_FALSE(CornerTurn(square, false, from, to)) << square;
}

} // namespace
