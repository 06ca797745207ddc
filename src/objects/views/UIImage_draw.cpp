// Drawing an image into a rectangle, whole or in nine pieces around its
// stretchable caps.
#include "objects/views/CGLImage.h"
#include "objects/views/UIImage.h"

#include <vector>

namespace {

// A rectangle of the texture, in its pixels, and the screen rectangle it is drawn into.
struct Piece {
    CRectangle source;
    CRectangle destination;
};

} // namespace

void UIImage::drawInRect(CGRect rect, CGBlendMode mode, float alpha)
{
    dCocoa::__TheConsoleAssert(mode == kCGBlendModeNormal, "only the normal blend mode is drawn");
    if (m_pImage == nullptr) {
        return;
    }
    const int x = static_cast<int>(rect.origin.x);
    const int y = static_cast<int>(rect.origin.y);
    const int w = static_cast<int>(rect.size.width);
    const int h = static_cast<int>(rect.size.height);
    const int L = m_iLeftCap;
    const int T = m_iTopCap;
    // Without caps the whole texture is stretched to the rectangle.
    if (L == 0 && T == 0) {
        m_pImage->paint(nullptr, CRectangle {x, y, w, h}, alpha, -1, -1, -1);
        return;
    }
    const CGSize size = GetSize();
    const int width = static_cast<int>(size.width);
    const int height = static_cast<int>(size.height);
    // The far caps are what is left after the near cap and one stretched pixel: for a 20x20 image
    // with L and T of 5, R and B are 14.
    const int R = width - L - 1;
    const int B = height - T - 1;
    std::vector<Piece> pieces;
    // Nine pieces: four unscaled corners, four edges and the centre, each stretched from the
    // single row or column after the near cap. Drawn into 100x40 with the example above, the
    // middle column is 100-5-14 = 81 wide and the middle row 40-5-14 = 21 high.
    if (L != 0 && T != 0) {
        pieces = {
            {{0, 0, L, T}, {x, y, L, T}},
            {{width - R, 0, R, T}, {x + w - R, y, R, T}},
            {{width - R, height - B, R, B}, {x + w - R, y + h - B, R, B}},
            {{0, height - B, L, B}, {x, y + h - B, L, B}},
            {{L, 0, 1, T}, {x + L, y, w - L - R, T}},
            {{L, height - B, 1, B}, {x + L, y + h - B, w - L - R, B}},
            {{0, T, L, 1}, {x, y + T, L, h - T - B}},
            {{width - R, T, R, 1}, {x + w - R, y + T, R, h - T - B}},
            {{L, T, 1, 1}, {x + L, y + T, w - L - R, h - T - B}},
        };
    } else if (L != 0) {
        // Only a left cap: three full-height columns, with the middle one stretched horizontally.
        pieces = {
            {{0, 0, L, height}, {x, y, L, h}},
            {{width - R, 0, R, height}, {x + w - R, y, R, h}},
            {{L, 0, 1, height}, {x + L, y, w - L - R, h}},
        };
    } else {
        // Only a top cap: three full-width rows, with the middle one stretched vertically.
        pieces = {
            {{0, 0, width, T}, {x, y, w, T}},
            {{0, height - B, width, B}, {x, y + h - B, w, B}},
            {{0, T, width, 1}, {x, y + T, w, h - T - B}},
        };
    }
    for (const Piece& piece : pieces) {
        m_pImage->paintSubImage(nullptr, piece.destination, &piece.source, alpha, -1, -1, -1);
    }
}
