/*
 * Tests the sprite-data reader and the sprite that plays it. spriteFile builds sprite files from
 * frame and animation specs in either byte order, and data() loads a fixture of four frames and
 * two animations. The tests check that both byte orders read alike and that truncated or
 * inconsistent files are refused. They also check how paint rectangles follow trim, pivot and
 * flips, and which animation step a given time selects.
 */
#include "engine/tx2d/TDravo.h"
#include "engine/tx2d/TDravoData.h"

#include "engine/EngineTestSupport.h"

#include <gtest/gtest.h>

namespace {

using EngineTest::Bytes;
using tarnex::TDravo;
using tarnex::TDravoData;
using tarnex::TXRect;

// Fields are listed in the order spriteFile writes them; only the pivots are signed.
struct FrameSpec {
    uint16_t x, y, w, h, trimX, trimY, fullW, fullH;
    int16_t pivotX, pivotY;
};
// frames, flags, dx and dy are per-step arrays written back to back under the single count
// frames.size(), so all four need that many entries for the layout to line up.
struct AnimSpec {
    uint16_t w, h;
    int16_t pivotX, pivotY;
    uint8_t rate;
    std::vector<uint8_t> frames, flags;
    std::vector<int8_t> dx, dy;
};

// A sprite-data file, 16-bit fields in either byte order.
std::vector<uint8_t> spriteFile(
    const std::vector<FrameSpec>& frames, const std::vector<AnimSpec>& anims, bool bigEndian)
{
    Bytes b;
    // Three magic letters, then a byte telling the reader the order of the 16-bit fields (1 for
    // big-endian). The counts are single bytes, so at most 255 frames or animations fit.
    b.u8('S').u8('P').u8('R').u8(bigEndian ? 1 : 0);
    b.u8(static_cast<uint8_t>(frames.size())).u8(static_cast<uint8_t>(anims.size()));
    auto put16 = [&](uint16_t v) {
        if (bigEndian)
            b.u8(static_cast<uint8_t>(v >> 8)).u8(static_cast<uint8_t>(v));
        else
            b.u16(v);
    };
    // Fields go column by column: each field for every frame before the next field. With four
    // frames the file holds four x values, then four y values, and so on.
    const auto field = [&](auto get) {
        for (const FrameSpec& f : frames)
            put16(static_cast<uint16_t>(get(f)));
    };
    field([](const FrameSpec& f) { return f.x; });
    field([](const FrameSpec& f) { return f.y; });
    field([](const FrameSpec& f) { return f.w; });
    field([](const FrameSpec& f) { return f.h; });
    field([](const FrameSpec& f) { return f.trimX; });
    field([](const FrameSpec& f) { return f.trimY; });
    field([](const FrameSpec& f) { return f.fullW; });
    field([](const FrameSpec& f) { return f.fullH; });
    // Signed pivots pass through uint16_t, so -1 is written as 0xFFFF and reads back as -1 only
    // when the reader treats the field as signed.
    field([](const FrameSpec& f) { return f.pivotX; });
    field([](const FrameSpec& f) { return f.pivotY; });
    for (const AnimSpec& a : anims)
        put16(a.w);
    for (const AnimSpec& a : anims)
        put16(a.h);
    for (const AnimSpec& a : anims)
        put16(static_cast<uint16_t>(a.pivotX));
    for (const AnimSpec& a : anims)
        put16(static_cast<uint16_t>(a.pivotY));
    // Step counts and rates are single bytes, so byte order does not touch them; each animation's
    // step arrays follow afterwards.
    for (const AnimSpec& a : anims)
        b.u8(static_cast<uint8_t>(a.frames.size()));
    for (const AnimSpec& a : anims)
        b.u8(a.rate);
    for (const AnimSpec& a : anims) {
        for (uint8_t v : a.frames)
            b.u8(v);
        for (uint8_t v : a.flags)
            b.u8(v);
        for (int8_t v : a.dx)
            b.u8(static_cast<uint8_t>(v));
        for (int8_t v : a.dy)
            b.u8(static_cast<uint8_t>(v));
    }
    return b.data();
}

// Frame 1's pivots, -1 and 300, need a signed field and more than one byte. Frame 0 has a trim of
// 2, 3 inside an untrimmed 20 by 22.
const std::vector<FrameSpec> kFrames
    = {{0, 0, 16, 16, 2, 3, 20, 22, 10, 12}, {16, 0, 8, 8, 0, 0, 8, 8, -1, 300},
        {24, 0, 8, 8, 1, 1, 8, 8, 4, 4}, {32, 0, 8, 8, 0, 0, 8, 8, 4, 4}};
// Both animations have 4 steps with a rate of 8 in the low bits. kLoop sets an extra bit in the
// rate byte and has per-step flags; kOnce has reversed frames and per-step offsets.
const AnimSpec kLoop {
    30, 40, 5, 6, 8 | 0x40, {0, 1, 2, 3}, {0, 1, 0, 4}, {0, 0, 0, 0}, {0, 0, 0, 0}};
const AnimSpec kOnce {30, 40, 5, 6, 8, {3, 2, 1, 0}, {0, 0, 0, 0}, {1, 2, 3, 4}, {-1, -2, -3, -4}};

TXSmartPointer<TDravoData> data(bool bigEndian = false)
{
    const auto bytes = spriteFile(kFrames, {kLoop, kOnce}, bigEndian);
    // The object goes straight into the returned smart pointer; a failed init is flagged by the
    // test but the object is still returned.
    auto* d = new TDravoData;
    EXPECT_TRUE(d->init(bytes.data(), static_cast<uint32_t>(bytes.size())));
    return d;
}

TEST(TDravoDataTest, BothByteOrdersReadAlike)
{
    auto little = data(false);
    auto big = data(true);
    ASSERT_EQ(big->getFrameCount(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(big->getFrame(i).untrimmedHeight, little->getFrame(i).untrimmedHeight);
        EXPECT_EQ(big->getFrame(i).pivotY, little->getFrame(i).pivotY);
    }
    EXPECT_EQ(big->getFrame(1).pivotX, -1);
    EXPECT_EQ(big->getFrame(1).pivotY, 300);
    EXPECT_EQ(big->getAnimation(1).steps[3].offsetY, -4);
}

TEST(TDravoDataTest, ShortOrInconsistentFilesAreRefused)
{
    const auto good = spriteFile(kFrames, {kLoop}, false);
    TDravoData d;
    // Drops 1, 8, 15, ... bytes from the end. Every cut must fail and leave no frames behind.
    for (size_t cut = 1; cut < good.size(); cut += 7) {
        EXPECT_FALSE(d.init(good.data(), static_cast<uint32_t>(good.size() - cut))) << cut;
        EXPECT_EQ(d.getFrameCount(), 0);
    }
    AnimSpec badStep = kLoop;
    badStep.frames[2] = 9; // no such frame
    const auto bad = spriteFile(kFrames, {badStep}, false);
    EXPECT_FALSE(d.init(bad.data(), static_cast<uint32_t>(bad.size())));
}

TEST(TDravoTest, PaintRectanglesFollowTrimPivotAndFlips)
{
    TDravo sprite;
    sprite.initData(data());
    TXRect r;
    // Frame 0 at (100, 50): the paint rect starts at 100 - 10 + 2 = 92 and 50 - 12 + 3 = 41 with
    // the trimmed 16 by 16 size. getRect uses the untrimmed 20 by 22 from 100 - 10 = 90 and 50 -
    // 12 = 38.
    sprite.getPaintRect(&r, 100, 50);
    EXPECT_EQ(r, (TXRect {92, 41, 16, 16}));
    sprite.getRect(&r, 100, 50);
    EXPECT_EQ(r, (TXRect {90, 38, 20, 22}));
    sprite.setFlags(TDravo::kFlipHorizontal);
    sprite.getPaintRect(&r, 100, 50);
    EXPECT_EQ(r.x, 100 - (16 - 8 - 1));
    EXPECT_EQ(sprite.getDrawFlags(), 2u);
}

TEST(TDravoTest, AnimationStepsFollowTime)
{
    struct Case {
        int animation;
        uint16_t flags;
        int time;
        int step;
    };
    // The cases fit time * 8 / 1000 steps at rate 8: 600 gives 4.8 and 250 gives exactly 2.
    const Case cases[] = {
        {0, 0, 600, 0}, // 4.8 steps: 4 mod 4
        {0, 0, -200, 3}, // -1.6: -1 wraps to the last
        {0, 0, -100, 0}, // -0.8 truncates to 0
        {0, 0, 250, 2},
        {1, 0, 10000, 3}, // once: holds the last step
        {1, 0, -500, 0},
        {1, TDravo::kPlayBackwards, 0, 3},
    };
    for (const Case& c : cases) {
        TDravo sprite;
        sprite.initData(data());
        sprite.setFlags(c.flags);
        sprite.setAnimation(static_cast<unsigned char>(c.animation), 0);
        sprite.setTime(c.time);
        EXPECT_EQ(sprite.getStep(), c.step) << c.animation << " " << c.time;
    }
    TDravo sprite;
    sprite.initData(data());
    sprite.setAnimation(0, 0);
    // 130 gives 1.04 steps, so the step changes from 0 to 1 and setTime returns true. 140 gives
    // 1.12, still step 1, and it returns false.
    EXPECT_TRUE(sprite.setTime(130)); // step 1, flipped vertically by the step
    EXPECT_EQ(sprite.getFrame(), 1);
    EXPECT_EQ(sprite.getDrawFlags(), 1u);
    EXPECT_FALSE(sprite.setTime(140));
    sprite.setTime(375); // step 3 is hidden
    EXPECT_EQ(sprite.getStep(), 3);
}

} // namespace
