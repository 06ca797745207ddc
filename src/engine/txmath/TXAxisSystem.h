#pragma once
// Which axis is up, front and side in a coordinate system, with their signs.

#include <cstdint>

namespace tarnex {

struct TXAxisSystem {
    // Axis indices: 0 X, 1 Y, 2 Z. Signs: +1 or -1.
    int32_t up;
    int32_t front;
    int32_t side;
    int32_t upSign;
    int32_t frontSign;
    int32_t sideSign;

    static const TXAxisSystem OPENGL;
    static const TXAxisSystem MAX;
    static const TXAxisSystem MAYA_Y_UP;
    static const TXAxisSystem DEFAULT;
};

} // namespace tarnex
