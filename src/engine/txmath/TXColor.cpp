/*
 * Combines one colour into another channel by channel, touching only the channels selected by the
 * mask.
 */
#include "engine/txmath/TXColor.h"

namespace tarnex {

namespace {
void applyChannel(float& channel, float value, TXColor::ColorOperation op)
{
    switch (op) {
    case TXColor::kReplace:
        channel = value;
        break;
    case TXColor::kAdd:
        channel += value;
        break;
    case TXColor::kMultiply:
        channel *= value;
        break;
    }
}
} // namespace

TXColor& TXColor::apply(const TXColor& c, ColorOperation op, ColorMask mask)
{
    // An operation outside the three known ones returns the colour unchanged.
    if (op != kReplace && op != kAdd && op != kMultiply)
        return *this;
    const float* from = c.data();
    float* to = data();
    for (int i = 0; i < 4; ++i) {
        // Bit i selects the i-th float after red, in red, green, blue, alpha order. A mask of 9
        // (kRed plus kAlpha) changes only to[0] and to[3].
        if (mask & (1 << i))
            applyChannel(to[i], from[i], op);
    }
    return *this;
}

} // namespace tarnex
