#pragma once
// The data of a sprite sheet read from the engine's ".spr" file: frames cut
// from the texture (position, size, trim and pivot) and frame animations
// with per-step flips and offsets.
//
// File layout (16-bit fields little-endian, or big-endian when byte 3 is
// non-zero): byte 4 frame count M, byte 5 animation count A; from byte 6
// ten arrays of M 16-bit values (texture x, texture y, width, height, trim
// x, trim y, untrimmed width, untrimmed height, pivot x and y signed); then
// four arrays of A 16-bit values (animation width, height, pivot x and y);
// A step counts and A rates (bits 0-5 steps per second, bit 6 loop), one
// byte each; then per animation four arrays of its step count in bytes
// (frame index, step flags, x offset and y offset, signed).

#include "engine/txutility/TXRefObject.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tarnex {

class TDravoData : public TXRefObject {
public:
    struct Frame {
        uint16_t x, y, width, height, trimX, trimY, untrimmedWidth, untrimmedHeight;
        int16_t pivotX, pivotY;
    };
    struct Step {
        uint8_t frame;
        uint8_t flags; // 1 flip vertically, 2 flip horizontally, 4 hidden
        int8_t offsetX;
        int8_t offsetY;
    };
    struct Animation {
        uint16_t width, height;
        int16_t pivotX, pivotY;
        uint8_t stepCount;
        uint8_t rate;
        std::vector<Step> steps;
    };
    static constexpr uint8_t kStepFlipVertical = 1;
    static constexpr uint8_t kStepFlipHorizontal = 2;
    static constexpr uint8_t kStepHidden = 4;
    static constexpr uint8_t kRateLoop = 0x40;
    static constexpr uint8_t kRateMask = 0x3F;

    // Reads the file's bytes into frames and animations; false (nothing
    // kept) for a file shorter than its tables or a step naming a missing
    // frame. The caller keeps the bytes.
    bool init(const uint8_t* bytes, uint32_t size);

    int getFrameCount() const { return static_cast<int>(m_frames.size()); }
    int getAnimationCount() const { return static_cast<int>(m_animations.size()); }
    const Frame& getFrame(int i) const { return m_frames[static_cast<size_t>(i)]; }
    const Animation& getAnimation(int i) const { return m_animations[static_cast<size_t>(i)]; }

private:
    bool decode(const uint8_t* bytes, uint32_t size);

    std::vector<Frame> m_frames;
    std::vector<Animation> m_animations;
};

} // namespace tarnex
