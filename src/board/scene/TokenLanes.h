#pragma once
// Where the seats' tokens stand on a square and which way they face: each
// square holds one lane point per seat across its middle, and a token turns
// a quarter at each corner it walks round.

enum class TokenHeading { kNorth, kEast, kSouth, kWest };

// Side of the board of a square, 1 to 4: classic squares 0-9 side 1, 10-19
// side 2, 20-29 side 3, 30-39 side 4; speed-board squares by eights.
int BoardSideOfSquare(int square, bool rushBoard);

// Heading of a token standing on a side: 1 west, 2 north, 3 east, 4 south.
TokenHeading SideHeading(int side);

// The lane point of `seat` (0-based) of `seatCount` on a square whose
// rectangle has its centre at (centreX, centreZ): seats share the segment
// across the square evenly, seat p at (p + 1) / n of it.
void TokenLanePoint(
    int side, float centreX, float centreZ, int seatCount, int seat, float& x, float& z);

// The turn of a token walking onto a corner square: false when the square is
// no corner; else the headings it turns from and to.
bool CornerTurn(int square, bool rushBoard, TokenHeading& from, TokenHeading& to);
