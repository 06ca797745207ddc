// 2-D drawing on Mesa: images land texel for pixel, and a render batch
// that fills up flushes and keeps drawing.
#include "engine/EngineGl.h"
#include "engine/tx2d/TXGraphics.h"
#include "engine/tx2d/TXRenderBatch.h"
#include "engine/txtexture/TXTexture.h"
#include "support/GoldenImage.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace tarnex;
using Defs = TXRendererDefs;

constexpr int kWidth = 96;
constexpr int kHeight = 64;

class TXGraphicsDrawTest : public EngineTest::HeadlessRendererTest {
protected:
    TXGraphicsDrawTest()
        : HeadlessRendererTest(kWidth, kHeight)
    {
    }
    void SetUp() override
    {
        HeadlessRendererTest::SetUp();
        if (IsSkipped())
            return;
        // Screen units are pixels, y up, the origin at the bottom left.
        TXRenderer& r = renderer();
        r.set2DDefaults();
        r.setViewport(TXRect {0, 0, kWidth, kHeight});
        r.setClearColor({0, 0, 0, 1}, TXColor::kReplace, TXColor::kAll);
        r.clear(Defs::kClearColorDepth);
        TXMatrix44 ortho;
        TXMatrix44::createOrthographicProjection(ortho, 0, kWidth, 0, kHeight, -1, 1);
        r.setMatrixMode(Defs::kProjection);
        r.loadMatrix(ortho);
        for (Defs::MatrixMode mode : {Defs::kView, Defs::kModel}) {
            r.setMatrixMode(mode);
            r.loadIdentity();
        }
    }
    void TearDown() override
    {
        TXGraphics::shutdown();
        HeadlessRendererTest::TearDown();
    }
};

// Every texel of a 64 x 32 image distinct: red grows along x, green along
// y, blue marks the outer ring.
std::vector<uint8_t> distinctTexels()
{
    std::vector<uint8_t> pixels;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 64; ++x) {
            const bool ring = x == 0 || y == 0 || x == 63 || y == 31;
            pixels.insert(pixels.end(),
                {static_cast<uint8_t>(x * 4), static_cast<uint8_t>(y * 8),
                    static_cast<uint8_t>(ring ? 255 : 0), 255});
        }
    }
    return pixels;
}

TEST_F(TXGraphicsDrawTest, DrawImageMapsEveryTexelToOnePixel)
{
    const std::vector<uint8_t> texels = distinctTexels();
    TXSmartPointer<TXTexture> texture = makeTexture(64, 32, texels);
    // The caller keeps the arrays and unit 0 on.
    renderer().enableVertexAttribArray(Defs::kAttribPosition);
    renderer().enableVertexAttribArray(Defs::kAttribTexCoord0);
    renderer().enableTexture(0);
    TXGraphics::getInstance()->drawImage(texture.get(), nullptr, 10, 20, 0);
    const Platform::Gl::FrameImage frame = ReadFrame();
    ASSERT_FALSE(frame.IsEmpty());
    // The image covers x 10 to 73 and y 20 to 51 (y up): frame rows 12 to
    // 43 from the top, the image's first row at the top.
    int wrong = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 64; ++x) {
            const uint8_t* p
                = frame.Pixel(static_cast<unsigned>(10 + x), static_cast<unsigned>(12 + y));
            const uint8_t* t = &texels[static_cast<size_t>((y * 64 + x) * 4)];
            wrong += p[0] != t[0] || p[1] != t[1] || p[2] != t[2];
        }
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(frame.Pixel(9, 12)[2], 0) << "nothing left of the image";
    EXPECT_EQ(frame.Pixel(74, 12)[2], 0) << "nothing right of the image";
    EXPECT_EQ(frame.Pixel(10, 11)[2], 0) << "nothing above the image";
    EXPECT_EQ(frame.Pixel(10, 44)[2], 0) << "nothing below the image";
    EXPECT_TRUE(TestSupport::MatchesGolden(frame, "engine/draw_image_64x32.png", 0));

    // Flipped horizontally, the last column comes first.
    renderer().clear(Defs::kClearColorDepth);
    TXGraphics::getInstance()->drawImage(
        texture.get(), nullptr, 10, 20, TXGraphics::kFlipHorizontal);
    EXPECT_EQ(ReadFrame().Pixel(10, 12)[0], texels[63 * 4]);
}

TEST_F(TXGraphicsDrawTest, FullBatchFlushesAndKeepsDrawing)
{
    const std::vector<uint8_t> white(2 * 2 * 4, 255);
    TXSmartPointer<TXTexture> texture = makeTexture(2, 2, white);
    TXRenderBatch batch;
    batch.init(TXRenderBatch::kTriangles, 1000);
    batch.m_bTextured = 1;
    batch.setTexture(texture.get());
    TXGraphics* graphics = TXGraphics::getInstance();
    // 600 quads of 2 x 2 pixels on a grid of 3-pixel steps.
    for (int i = 0; i < 600; ++i) {
        graphics->drawImageIntoRenderBatch(texture.get(), static_cast<TXRectF*>(nullptr),
            static_cast<float>(i % 30 * 3 + 1), static_cast<float>(i / 30 * 3 + 1), 0, batch);
        if (i == 496) {
            EXPECT_EQ(batch.getElementCount(), 994) << "497 quads wait";
        }
        if (i == 497) {
            EXPECT_EQ(batch.getElementCount(), 0) << "the 498th quad flushes";
        }
    }
    EXPECT_EQ(batch.getElementCount(), (600 - 498) * 2);
    batch.flushBatch(1);
    const Platform::Gl::FrameImage frame = ReadFrame();
    int drawn = 0;
    for (int i = 0; i < 600; ++i) {
        const unsigned x = static_cast<unsigned>(i % 30 * 3 + 1);
        const unsigned row = static_cast<unsigned>(kHeight - 1 - (i / 30 * 3 + 1));
        drawn += frame.Pixel(x, row)[0] == 255 && frame.Pixel(x + 1, row - 1)[0] == 255;
    }
    EXPECT_EQ(drawn, 600);
    EXPECT_TRUE(TestSupport::MatchesGolden(frame, "engine/batch_600_quads.png", 0));
}

} // namespace
