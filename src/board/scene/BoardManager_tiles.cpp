// Tile and colour-band rectangles of the squares on the board plane.
#include "board/BoardManager.h"

namespace {

// Corner tiles are kCorner square, and side tiles are kSide wide by kCorner deep. Colour bands are
// kBand deep, and each Half value is half of its partner.
constexpr float kCorner = 6.667f;
constexpr float kHalfCorner = 3.3335f;
constexpr float kSide = 4.0929f;
constexpr float kHalfSide = 2.04645f;
constexpr float kBand = 2.0001f;
constexpr float kFarBandOffset = 4.6669f;

} // namespace

void BoardManager::computeTileRect(short s, tarnex::TXRectF& tile, tarnex::TXRectF& band) const
{
    const bool rush = m_bRushBoard;
    const int J = rush ? 8 : 10;
    const int F = 2 * J;
    const int G = 3 * J;
    const float(*c)[2] = rush ? m_aiCornerTileCenterCoordsRush : m_aiCornerTileCenterCoords;
    const float e = (rush ? 2.04645f : 2.02775f) + kHalfCorner;
    const float g = float(s - 1);
    // Corners have no band, so band is reset to empty first.
    band = {};
    const auto corner = [&](int k) {
        tile = {c[k][0] - kHalfCorner, c[k][1] - kHalfCorner, kCorner, kCorner};
    };
    if (s == 0) {
        corner(0);
    } else if (s < J) {
        const float x = c[0][0] - e - kSide * g - kHalfSide;
        tile = {x, c[0][1] - kHalfCorner, kSide, kCorner};
        band = {x, c[0][1] - kHalfCorner, kSide, kBand};
    } else if (s == J) {
        corner(1);
    } else if (s < F) {
        const float z = c[1][1] - e - kSide * (g - float(J)) - kHalfSide;
        tile = {c[1][0] - kHalfCorner, z, kCorner, kSide};
        // On this side and the next, the band sits kFarBandOffset into the tile, at its far edge;
        // on the other two sides it starts at the tile's own edge.
        band = {c[1][0] - kHalfCorner + kFarBandOffset, z, kBand, kSide};
    } else if (s == F) {
        corner(2);
    } else if (s < G) {
        const float x = c[2][0] + e + kSide * (g - float(F)) - kHalfSide;
        tile = {x, c[2][1] - kHalfCorner, kSide, kCorner};
        band = {x, c[2][1] - kHalfCorner + kFarBandOffset, kSide, kBand};
    } else if (s == G) {
        corner(3);
    } else {
        const float z = c[3][1] + e + kSide * (g - float(G)) - kHalfSide;
        tile = {c[3][0] - kHalfCorner, z, kCorner, kSide};
        band = {c[3][0] - kHalfCorner, z, kBand, kSide};
    }
}
