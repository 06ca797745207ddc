/*
 * Decodes a sprite file into frame and animation tables, and any failure leaves both empty. Tables
 * are stored column by column, so field k of entry i sits at base + 2 * count * k + 2 * i, read in
 * the byte order that byte 3 names.
 */
#include "engine/tx2d/TDravoData.h"

namespace tarnex {

namespace {

// Reads 16-bit values of one byte order from a checked table.
struct Reader16 {
    const uint8_t* base;
    bool bigEndian;
    uint16_t at(uint32_t offset) const
    {
        const uint8_t a = base[offset];
        const uint8_t b = base[offset + 1];
        return static_cast<uint16_t>(bigEndian ? (a << 8) | b : (b << 8) | a);
    }
};

} // namespace

bool TDravoData::init(const uint8_t* bytes, uint32_t size)
{
    if (!decode(bytes, size)) {
        m_frames.clear();
        m_animations.clear();
        return false;
    }
    return true;
}

bool TDravoData::decode(const uint8_t* bytes, uint32_t size)
{
    m_frames.clear();
    m_animations.clear();
    if (bytes == nullptr || size < 6)
        return false;
    const uint32_t m = bytes[4];
    const uint32_t a = bytes[5];
    // Frames take 20 bytes each and animations 10: with 3 frames and 2 animations, animations
    // start at 66 and steps at 86.
    const uint32_t animationBase = 6 + 20 * m;
    const uint32_t stepBase = animationBase + 10 * a;
    // This one check covers every frame and animation field read below.
    if (stepBase > size)
        return false;
    const Reader16 r {bytes, bytes[3] != 0};
    m_frames.resize(m);
    for (uint32_t i = 0; i < m; ++i) {
        auto field = [&](uint32_t k) { return r.at(6 + 2 * m * k + 2 * i); };
        m_frames[i] = {field(0), field(1), field(2), field(3), field(4), field(5), field(6),
            field(7), static_cast<int16_t>(field(8)), static_cast<int16_t>(field(9))};
    }
    m_animations.resize(a);
    uint32_t steps = stepBase;
    for (uint32_t i = 0; i < a; ++i) {
        Animation& anim = m_animations[i];
        auto field = [&](uint32_t k) { return r.at(animationBase + 2 * a * k + 2 * i); };
        anim.width = field(0);
        anim.height = field(1);
        anim.pivotX = static_cast<int16_t>(field(2));
        anim.pivotY = static_cast<int16_t>(field(3));
        anim.stepCount = bytes[animationBase + 8 * a + i];
        anim.rate = bytes[animationBase + 9 * a + i];
        const uint32_t n = anim.stepCount;
        // Each animation's four step arrays are checked before they are read.
        if (steps + 4 * n > size)
            return false;
        anim.steps.resize(n);
        for (uint32_t s = 0; s < n; ++s) {
            anim.steps[s] = {bytes[steps + s], bytes[steps + n + s],
                static_cast<int8_t>(bytes[steps + 2 * n + s]),
                static_cast<int8_t>(bytes[steps + 3 * n + s])};
            // Rejecting a missing frame here lets sprites index frames from steps without further
            // checks.
            if (anim.steps[s].frame >= m)
                return false;
        }
        steps += 4 * n;
    }
    return true;
}

} // namespace tarnex
