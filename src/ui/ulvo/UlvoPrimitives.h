#pragma once
// A filled rectangle or nested outlines of the control's size, in a colour of
// its own (the control's alpha does not change it). Outline i is inset by
// 0 + 1 + ... + i on each side.

#include "ui/ulvo/UlvoControl.h"

namespace Ulvo {

enum FILL_TYPE : int32_t {
    FILL_TYPE_FILLED = 0,
    FILL_TYPE_OUTLINE = 1,
};

class UlvoPrimitives : public UlvoControl {
public:
    // The byte and the last flag are kept for the layout records and not used.
    UlvoPrimitives(UlvoPoint position, UlvoSize size, unsigned char unused, FILL_TYPE fill,
        UlvoColor colour, signed char lineCount, bool unusedFlag);

    void setColor(UlvoColor colour) { m_colour = colour; }
    UlvoColor GetColor() const { return m_colour; }

    void OnRender(IUlvoGraphics* graphics) override;
    void OnUpdate(float) override { }

private:
    [[maybe_unused]] unsigned char m_unused;
    [[maybe_unused]] bool m_unusedFlag;
    FILL_TYPE m_fill;
    UlvoColor m_colour;
    signed char m_lineCount;
};

} // namespace Ulvo
