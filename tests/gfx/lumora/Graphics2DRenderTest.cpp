// The batch renderer drawing on a headless context, against reference pictures.
#include "gfx/lumora/cGraphics2D.h"
#include "gfx/lumora/cTexture.h"
#include "support/GoldenImage.h"

#include "../LumoraGlTest.h"
#include "support/PngFiles.h"

#include <gtest/gtest.h>

namespace {

using Lumora::cGraphics2D;

// The test frame is 128x96 pixels.
constexpr unsigned kWidth = 128;
constexpr unsigned kHeight = 96;

// SetUp returns early when the base fixture skipped the test, so no renderer is created without a
// context. Otherwise it clears the frame to dark grey, sets the states and selects opaque white.
class Graphics2DRenderTest : public GfxTest::LumoraGlTest {
protected:
    Graphics2DRenderTest()
        : LumoraGlTest(kWidth, kHeight)
    {
    }
    void SetUp() override
    {
        LumoraGlTest::SetUp();
        if (IsSkipped())
            return;
        m_graphics = cGraphics2D::CreateInstance(&Gl(), int(kWidth), int(kHeight));
        Gl().glClearColor(0.1f, 0.1f, 0.1f, 1);
        Gl().glClear(GL_COLOR_BUFFER_BIT);
        m_graphics->SetStates();
        m_graphics->SetColor(0xFFFFFFFFu);
    }
    void TearDown() override
    {
        cGraphics2D::DeleteInstance();
        LumoraGlTest::TearDown();
    }

    // A 16x8 texture of eight 4x4 blocks: red, green, blue, white over
    // yellow, cyan, magenta, grey, with a black texel in the top-left corner.
    int LoadBlocks()
    {
        const uint8_t colours[8][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255},
            {255, 255, 0}, {0, 255, 255}, {255, 0, 255}, {128, 128, 128}};
        std::vector<uint8_t> rgba;
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 16; ++x) {
                // (y / 4) * 4 + x / 4 picks the block. For example, texel (9,5) takes entry 4 + 2
                // = 6, which is magenta.
                const uint8_t* c = colours[(y / 4) * 4 + x / 4];
                const bool corner = x == 0 && y == 0;
                rgba.insert(rgba.end(),
                    {corner ? uint8_t(0) : c[0], corner ? uint8_t(0) : c[1],
                        corner ? uint8_t(0) : c[2], 255});
            }
        }
        // The pixels are written as a PNG into the test folder and loaded through the texture
        // manager, which returns the key (the caller treats 0 as failure).
        Folder().Write("blocks.png", PngTest::EncodeRgbaPng(16, 8, rgba));
        return Textures().LoadTexture("blocks.png", 0);
    }

    cGraphics2D* m_graphics = nullptr;
};

TEST_F(Graphics2DRenderTest, TenRectanglesInOneDraw)
{
    for (int i = 0; i < 10; ++i) {
        const unsigned shade = unsigned(i) * 25;
        // The first term puts full intensity in the red, green or blue byte, and the shade goes
        // into the green or blue byte. For example, i = 4 gives 0x00FF0000 | 100 << 8 | 0xFF =
        // 0x00FF64FF.
        m_graphics->SetColor(0xFF000000u >> (8 * (i % 3)) | shade << 8 * (1 + i % 2) | 0xFF);
        m_graphics->FillRect(float(4 + i * 12), float(8 + i * 6), 10, 20);
    }
    m_graphics->SetColor(0x00FF0080u); // half-transparent green over the others
    m_graphics->FillRect(20, 30, 80, 20);
    // The colour changes do not split the rectangle command.
    EXPECT_EQ(m_graphics->CommandCount(), 1);
    m_graphics->Flush();
    EXPECT_TRUE(TestSupport::MatchesGolden(ReadFrame(), "gfx/batch_rectangles.png", 2));
}

TEST_F(Graphics2DRenderTest, RegionTransformsZeroToSeven)
{
    const int key = LoadBlocks();
    ASSERT_NE(key, 0);
    Lumora::cTexture* texture = Textures().GetTexture(key);
    for (int t = 0; t < 8; ++t) {
        // The eight transforms are laid out in four columns 30 pixels apart and two rows 40 pixels
        // apart, starting at 8,8.
        const float x = float(8 + (t % 4) * 30);
        const float y = float(8 + (t / 4) * 40);
        m_graphics->DrawRegion(texture, x, y, 0, 0, 16, 8, Lumora::Transforms(t));
    }
    // Scaled to 200 % and turned by 30 degrees about its top-left corner.
    m_graphics->DrawRegion(texture, 40, 66, 0, 0, 16, 8, Lumora::TRANS_NONE, 200, 200, 30.0f);
    m_graphics->Flush();
    const Platform::Gl::FrameImage frame = ReadFrame();
    EXPECT_TRUE(TestSupport::MatchesGolden(frame, "gfx/region_transforms.png", 2));

    // Where the source's black top-left texel lands: 0 top-left, 1 top-right,
    // 2 bottom-left, 3 bottom-right corner of the drawn quad.
    const int blackCorner[8] = {0, 1, 2, 3, 1, 3, 0, 2};
    for (int t = 0; t < 8; ++t) {
        // Transforms 4 to 7 swap the sides to 8x16. For example, t = 5 with corner 3 checks pixel
        // 8 + 30 + 7 = 45, 48 + 15 = 63.
        const unsigned w = t < 4 ? 16 : 8, h = t < 4 ? 8 : 16;
        const unsigned x = 8 + (t % 4) * 30 + (blackCorner[t] % 2 ? w - 1 : 0);
        const unsigned y = 8 + (t / 4) * 40 + (blackCorner[t] / 2 ? h - 1 : 0);
        const uint8_t* pixel = frame.Pixel(x, y);
        // A channel sum below 8 means the pixel is near black.
        EXPECT_LT(pixel[0] + pixel[1] + pixel[2], 8) << "transform " << t;
    }
}

TEST_F(Graphics2DRenderTest, ClipKeepsOnlyTheClampedRectangle)
{
    m_graphics->SetClip(-10, 0, 50, 20); // x 0..40, top 20 rows
    m_graphics->SetColor(0xE0A020FFu);
    m_graphics->FillRect(0, 0, float(kWidth), float(kHeight));
    m_graphics->Flush();
    // Each pass is flushed under its own clip, so this clip applies only to the blue fill, which
    // then draws nothing.
    m_graphics->SetClip(200, 0, 20, 20); // entirely off screen: nothing shows
    m_graphics->SetColor(0x2020E0FFu);
    m_graphics->FillRect(0, 0, float(kWidth), float(kHeight));
    m_graphics->Flush();
    m_graphics->SetClip(60, 50, 30, 30);
    m_graphics->DrawRect(50, 40, 40, 30); // clipped lines
    m_graphics->Flush();
    // The scissor is switched off before the frame is read back.
    m_graphics->SetClipNone();
    m_graphics->FlushClip();
    EXPECT_TRUE(TestSupport::MatchesGolden(ReadFrame(), "gfx/clip.png", 2));
}

} // namespace
