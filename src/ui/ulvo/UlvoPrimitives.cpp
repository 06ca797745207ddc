/*
 * Draws a rectangle in the control's own coordinates, filled or as nested outlines, in its stored
 * colour.
 */
#include "ui/ulvo/UlvoPrimitives.h"

#include "ui/ulvo/IUlvoGraphics.h"

namespace Ulvo {

UlvoPrimitives::UlvoPrimitives(UlvoPoint position, UlvoSize size, unsigned char unused,
    FILL_TYPE fill, UlvoColor colour, signed char lineCount, bool unusedFlag)
    : UlvoControl(position, size, kAnchorTopLeft)
    , m_unused(unused)
    , m_unusedFlag(unusedFlag)
    , m_fill(fill)
    , m_colour(colour)
    , m_lineCount(lineCount)
{
}

void UlvoPrimitives::OnRender(IUlvoGraphics* graphics)
{
    if (m_fill == FILL_TYPE_FILLED) {
        graphics->SetColor(m_colour);
        graphics->FillRect({0.0f, 0.0f}, GetSize());
    } else if (m_fill == FILL_TYPE_OUTLINE) {
        graphics->SetColor(m_colour);
        UlvoPoint at;
        UlvoSize size = GetSize();
        // The inset grows by i on each pass: for a 100 by 40 box, outlines 0, 1 and 2 start at 0,
        // 1 and 3 and are 100, 98 and 94 wide. A count of 0 or less draws nothing.
        for (int i = 0; i < m_lineCount; ++i) {
            at.x += float(i);
            at.y += float(i);
            size.width -= float(2 * i);
            size.height -= float(2 * i);
            graphics->DrawRect(at, size);
        }
    }
}

} // namespace Ulvo
