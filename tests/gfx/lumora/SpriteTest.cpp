/*
 * Tests sprite loading, animation playback, frame drawing and the sprite manager. Load builds the
 * sprite's bytes for a chosen format version with SpriteBuild::BuildSprite and passes them through
 * an OIPAssetStream to cDravo::LoadData. ThreeFrames describes the sprite most tests share.
 * Drawing goes through a cGraphics2D singleton backed by a recording GL function table, which the
 * SpriteDrawing fixture creates before and deletes after each test. The manager test creates and
 * deletes its own singleton.
 */
#include "gfx/gles/OpenGLES20.h"
#include "gfx/lumora/OIPAssetStream.h"
#include "gfx/lumora/cDravo.h"
#include "gfx/lumora/cDravoManager.h"
#include "gfx/lumora/cDravoPlayer.h"
#include "gfx/lumora/cGraphics2D.h"

#include "../RecordingGl.h"
#include "SpriteWriter.h"
#include "files/xml/XmlMemoryInput.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Lumora::cDravo;
using SpriteBuild::Sprite;

// Reads `sprite` as written for its version into a new cDravo.
std::unique_ptr<cDravo> Load(const Sprite& sprite, bool* ok = nullptr)
{
    std::vector<uint8_t> bytes;
    std::string error;
    // A build failure is reported but loading still goes on, so the caller sees it again through
    // ok.
    EXPECT_TRUE(SpriteBuild::BuildSprite(sprite, bytes, error)) << error;
    XmlTest::MemoryInput input(bytes.data(), bytes.size());
    auto loaded = std::make_unique<cDravo>();
    bool read = false;
    {
        // The reader gets its own block so that it is destroyed before the sprite is returned,
        // while input is still alive.
        Lumora::OIPAssetStream reader(&input);
        read = loaded->LoadData(&reader);
    }
    if (ok)
        *ok = read;
    return loaded;
}

// Frames with 3, 0 and 2 fmodules and two animations.
Sprite ThreeFrames(int version)
{
    Sprite s;
    s.version = version;
    s.rotation = true;
    s.moduleImages = true;
    s.images = {"sheet.png", "other.png"};
    s.modules = {{0, 0, 16, 8, 0}, {16, 0, 10, 20, 1}};
    // Frame 0 holds three fmodules, frame 1 none and frame 2 two, which gives frame starts 0, 3, 3
    // and a total of 5.
    s.frames = {{{0, 2, 3, 16, 8, 0, 0, 0}, {0, 4, 6, 10, 20, 0, 1, 0}, {4, 0, 0, 5, 5, 0, 0, 0}},
        {}, {{0, 1, 1, 16, 8, 30, 0, 1}, {0, 0, 0, 10, 20, 0, 1, 4}}};
    // Animation 0 ends on a frame of duration 0, on which the player holds; animation 1 has
    // durations 3, 3, 3 and loops.
    s.animations = {{{0, 0, 0, 3, 0}, {0, 0, 1, 3, 0}, {0, 0, 2, 0, 0}},
        {{0, 0, 0, 3, 0}, {0, 0, 2, 3, 0}, {5, 5, 0, 3, 1}}};
    return s;
}

TEST(SpriteFile, EveryVersionReadsItsRecords)
{
    for (int version = 1; version <= 5; ++version) {
        bool ok = false;
        const auto sprite = Load(ThreeFrames(version), &ok);
        ASSERT_TRUE(ok) << "version " << version;
        EXPECT_EQ(sprite->Version(), version);
        // There is one value more than there are frames: the first fmodule index of each frame,
        // then the total. Frame f spans starts[f] to starts[f + 1].
        EXPECT_EQ(sprite->FrameStarts(), (std::vector<uint16_t> {0, 3, 3, 5})) << version;
        EXPECT_EQ(sprite->AnimCount(), 2) << version;
        EXPECT_EQ(sprite->AFrameCount(1), 3) << version;
        EXPECT_EQ(sprite->AFrameDuration(0, 2), 0) << version;
        // Image names are stored only from version 4 on, so versions 1 to 3 report none.
        EXPECT_EQ(sprite->ImageNames().size(), version >= 4 ? 2u : 0u) << version;
        EXPECT_TRUE(sprite->m_flags & cDravo::kFlagLoaded);
    }
}

TEST(SpriteFile, CutOrInconsistentFilesAreRefused)
{
    std::vector<uint8_t> bytes;
    std::string error;
    Sprite s = ThreeFrames(5);
    ASSERT_TRUE(SpriteBuild::BuildSprite(s, bytes, error));
    // Cuts after 1 byte, halfway through and one byte short must all fail, and no frames may be
    // kept from a partial read.
    for (size_t cut : {size_t(1), bytes.size() / 2, bytes.size() - 1}) {
        XmlTest::MemoryInput input(bytes.data(), cut);
        cDravo sprite;
        Lumora::OIPAssetStream reader(&input);
        EXPECT_FALSE(sprite.LoadData(&reader)) << cut;
        EXPECT_EQ(sprite.FrameCount(), 0);
    }
    // Frames that claim more fmodules than the table holds.
    s.frames[2].push_back({0, 0, 0, 1, 1, 0, 0, 0});
    std::vector<uint8_t> longer;
    ASSERT_TRUE(SpriteBuild::BuildSprite(s, longer, error));
    // Rewrite the fmodule count of `longer` (5 + 1) down to 5.
    const size_t header = 1 + 1 + 1 + 1 + (2 + 9) + (2 + 9);
    // Then 2 + 2 * 4 * 2 bytes of module table and 2 + 2 + 3 further bytes reach the fmodule
    // count. The added fmodule makes it 5 + 1 = 6, and lowering it to 5 leaves the frames claiming
    // one more fmodule than the table holds.
    const size_t fmoduleCount = header + 2 + 2 * 4 * 2 + 2 + 2 + 3;
    ASSERT_EQ(longer[fmoduleCount], 6);
    longer[fmoduleCount] = 5;
    XmlTest::MemoryInput input(longer.data(), longer.size());
    cDravo sprite;
    Lumora::OIPAssetStream reader(&input);
    EXPECT_FALSE(sprite.LoadData(&reader));
}

TEST(SpriteFrames, MeasuredBoundsFollowTheTransform)
{
    Sprite s;
    s.version = 4;
    s.modules = {{0, 0, 16, 8}, {0, 0, 10, 20}};
    // Each frame holds one fmodule, except frame 3, which is empty.
    s.frames = {{{0, 2, 3, 16, 8, 0, 0, 0}}, {{0, 4, 0, 10, 20, 0, 1, 0}},
        {{0, 4, 6, 10, 20, 0, 1, 0}}, {}};
    const auto sprite = Load(s);
    struct Case {
        int frame, transform;
        std::vector<float> bounds;
    } cases[] = {
        {0, 0, {2, 18, 3, 11}},
        {1, 1, {-14, -4, 0, 20}}, // flipped: width 10 at x 4 lands at x - 14
        {2, 4, {-26, -16, 4, 24}}, // a quarter turn: (4, 6) of 10 x 20 goes to (-26, 4)
        {3, 0, {536870912.0f, -1073741824.0f, 536870912.0f, -1073741824.0f}},
        {-1, 0, {0, 0, 0, 0}},
    };
    // The bounds are {left, right, top, bottom}: 16 x 8 at (2, 3) gives {2, 18, 3, 11}. An empty
    // frame leaves the bounds at their starting values, with the lower limit above the upper one,
    // and frame -1 gives zeros.
    for (const Case& c : cases)
        EXPECT_EQ(sprite->RectFrame(c.frame, 0, 0, c.transform), c.bounds) << "frame " << c.frame;
}

class SpriteDrawing : public ::testing::Test {
protected:
    void SetUp() override { m_graphics = Lumora::cGraphics2D::CreateInstance(&m_object, 256, 256); }
    void TearDown() override { Lumora::cGraphics2D::DeleteInstance(); }

    GfxTest::RecordingGl m_gl;
    // Declared after m_gl because it takes m_gl's table, and members are built in declaration
    // order.
    Qorv::Graphics::OpenGLES20 m_object {nullptr, Qorv::Graphics::kGLESVersion30, &m_gl.Table()};
    Lumora::cGraphics2D* m_graphics = nullptr;
};

TEST_F(SpriteDrawing, ColourFModulesLastUntilTheEndOfTheirFrame)
{
    Sprite s;
    s.version = 5;
    s.modules = {{0, 0, 4, 4}};
    // A colour fmodule comes first, then a 6 x 6 rectangle, so the colour must still apply when
    // the rectangle is drawn.
    s.frames = {{{0, 0, 0, 0x80FF, 0, 0, 0, 0x80}, {4, 0, 0, 6, 6, 0, 0, 0}}};
    const auto sprite = Load(s);
    m_graphics->SetStates();
    m_graphics->SetColor(0x00FF00FFu);
    sprite->DrawFrame(0, 0, 0, 0);
    // Only the rectangle adds a command; setting the colour adds none.
    ASSERT_EQ(m_graphics->CommandCount(), 1); // the filled rectangle, drawn red
    EXPECT_EQ(m_graphics->GetColor(), 0x00FF00FFu); // the colour before the frame is back
}

TEST(SpritePlayer, HeldAndLoopingAnimations)
{
    const auto sprite = Load(ThreeFrames(5));
    Lumora::cDravoPlayer held;
    held.SetSprite(sprite.get());
    held.SetTransformFlags(3);
    held.SetCrtAnim(0); // durations 3, 3, 0: holds on its last frame
    EXPECT_EQ(held.Flags() & 7, 0); // starting an animation clears the transform
    EXPECT_TRUE(held.Flags() & Lumora::cDravoPlayer::kFlagHold);
    std::vector<std::pair<int, bool>> seen;
    for (int i = 0; i < 5; ++i) {
        // Each update moves one animation frame, from 0 to 1 to 2. The zero duration of frame 2
        // keeps it there, and every later update reports the animation as ended.
        held.UpdateCrtAnim(0.1f);
        seen.push_back({held.GetFrame(), held.IsCrtAnimEnded()});
    }
    EXPECT_EQ(seen,
        (std::vector<std::pair<int, bool>> {
            {1, false}, {2, false}, {2, true}, {2, true}, {2, true}}));

    Lumora::cDravoPlayer looping;
    looping.SetSprite(sprite.get());
    looping.SetCrtAnim(1); // durations 3, 3, 3
    // The transform is set after SetCrtAnim here, so it survives and reads back as 5.
    looping.SetTransformFlags(5);
    seen.clear();
    for (int i = 0; i < 5; ++i) {
        looping.UpdateCrtAnim(10.0f); // one frame per update, however long
        seen.push_back({looping.GetFrame(), looping.IsCrtAnimEnded()});
    }
    // After frame 2 the animation wraps to 0 and reports ended only on that wrapping update, then
    // carries on.
    EXPECT_EQ(seen,
        (std::vector<std::pair<int, bool>> {
            {1, false}, {2, false}, {0, true}, {1, false}, {2, false}}));
    EXPECT_EQ(looping.Flags() & 7, 5);
    // -1 stops the animation: there is no frame (-1) and it does not count as ended.
    looping.SetCrtAnim(-1);
    EXPECT_FALSE(looping.IsCrtAnimEnded());
    EXPECT_EQ(looping.GetFrame(), -1);
    looping.SetStaticFrame(2);
    looping.Render(0, 0); // no renderer: draws nothing
}

TEST(SpriteManager, UseCountsDecideTheSpriteLife)
{
    Lumora::cDravoManager* manager = Lumora::cDravoManager::CreateInstance();
    // An unknown name gives null, and releasing it does nothing.
    EXPECT_EQ(manager->GetSprite("absent"), nullptr);
    manager->ReleaseSprite("absent");
    manager->LoadSprite("knob", "interface/sprites"); // no file here: an empty sprite
    cDravo* first = manager->GetSprite("knob");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(manager->GetSprite("knob"), first);
    manager->LoadSprite("knob", "interface/sprites"); // held: nothing happens
    manager->ReleaseSprite("knob");
    manager->ReleaseSprite("knob");
    EXPECT_EQ(manager->GetSprite("knob"), nullptr); // the last release destroyed it
    // Releasing a name whose sprite is already gone is ignored, and a later LoadSprite creates the
    // sprite again.
    manager->ReleaseSprite("knob");
    manager->LoadSprite("knob", "interface/sprites");
    EXPECT_NE(manager->GetSprite("knob"), nullptr);
    Lumora::cDravoManager::DeleteInstance();
}

} // namespace
