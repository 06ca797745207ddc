/*
 * Maps squares to board sides and headings, and places each seat's token on its square. A token
 * walks a side along one axis; the lane point moves only that coordinate. CornerTurn gives the
 * quarter turn at each corner square.
 */
#include "board/scene/TokenLanes.h"

namespace {

// The lane segment runs from the centre minus kNear to the centre plus kFar
// along the side's walking axis (5.5558333 - 3.3335 and 3.3335 - 1.1111666).
constexpr float kNear = 2.2223333f;
constexpr float kFar = 2.2223334f;

} // namespace

int BoardSideOfSquare(int square, bool rushBoard)
{
    const int perSide = rushBoard ? 8 : 10;
    const int count = 4 * perSide;
    // The double modulo keeps any square in range: classic square -1 wraps to 39, side 4, and
    // square 45 to 5, side 1.
    const int wrapped = ((square % count) + count) % count;
    return wrapped / perSide + 1;
}

TokenHeading SideHeading(int side)
{
    switch (side) {
    case 1:
        return TokenHeading::kWest;
    case 2:
        return TokenHeading::kNorth;
    case 3:
        return TokenHeading::kEast;
    default:
        return TokenHeading::kSouth;
    }
}

void TokenLanePoint(
    int side, float centreX, float centreZ, int seatCount, int seat, float& x, float& z)
{
    x = centreX;
    z = centreZ;
    // With no seats the token stays at the centre, and the division below never sees zero.
    if (seatCount <= 0)
        return;
    float start = 0.0f;
    float end = 0.0f;
    // `along` points at the coordinate that walks the side, so one formula after the switch serves
    // all four sides while the other coordinate keeps the centre.
    float* along = nullptr;
    switch (side) {
    case 1: // along +z
        start = centreZ - kNear;
        end = centreZ + kFar;
        along = &z;
        break;
    case 2: // along -x
        start = centreX + kNear;
        end = centreX - kFar;
        along = &x;
        break;
    case 3: // along -z
        start = centreZ + kFar;
        end = centreZ - kNear;
        along = &z;
        break;
    default: // along +x
        start = centreX - kFar;
        end = centreX + kNear;
        along = &x;
        break;
    }
    *along = start + static_cast<float>(seat + 1) * (end - start) / static_cast<float>(seatCount);
}

bool CornerTurn(int square, bool rushBoard, TokenHeading& from, TokenHeading& to)
{
    const int perSide = rushBoard ? 8 : 10;
    // Squares are not wrapped here, unlike BoardSideOfSquare: only 0, perSide, 2·perSide and
    // 3·perSide are corners. Classic square 10 gives row 1, turning west to north.
    if (square < 0 || square >= 4 * perSide || square % perSide != 0)
        return false;
    static const TokenHeading kTurns[4][2] = {
        {TokenHeading::kSouth, TokenHeading::kWest},
        {TokenHeading::kWest, TokenHeading::kNorth},
        {TokenHeading::kNorth, TokenHeading::kEast},
        {TokenHeading::kEast, TokenHeading::kSouth},
    };
    from = kTurns[square / perSide][0];
    to = kTurns[square / perSide][1];
    return true;
}
