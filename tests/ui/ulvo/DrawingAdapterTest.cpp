// The drawing adapter over the 2-D batch renderer (on the recording GL), the
// sprite-frame images of the bundle's test sheet, and the controls that draw
// rectangles and textures.
#include "gfx/gles/OpenGLES20.h"
#include "gfx/lumora/ImageData.h"
#include "gfx/lumora/cDravoManager.h"
#include "gfx/lumora/cGraphics2D.h"
#include "gfx/lumora/cResourceManager.h"
#include "gfx/lumora/cTexture.h"
#include "ui/ulvo/UlvoImageControl.h"
#include "ui/ulvo/UlvoPrimitives.h"
#include "ui/ulvo/lumora/DravoFrameClass.h"
#include "ui/ulvo/lumora/LumoraGraphics.h"
#include "ui/ulvo/lumora/UlvoExtImgControl.h"

#include "gfx/RecordingGl.h"
#include "support/RecordingUlvoGraphics.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Ulvo::UlvoRect;

std::vector<float> Values(const UlvoRect& r)
{
    return {r.x, r.y, r.width, r.height};
}

// Each test builds the renderer for a 1024 x 768 screen over a GL object whose calls go to the
// recording table, and deletes it again afterwards.
class DrawingAdapterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_renderer = Lumora::cGraphics2D::CreateInstance(&m_object, 1024, 768);
    }
    void TearDown() override { Lumora::cGraphics2D::DeleteInstance(); }

    // The first `count` vertex positions of the batch, x then y.
    std::vector<float> Positions(int count) const
    {
        return {m_renderer->Positions(), m_renderer->Positions() + 2 * count};
    }
    // The tests below read the four values as left, right, bottom and top, with y counted from the
    // bottom of the screen.
    std::vector<float> Clip() const { return {m_renderer->ClipRect(), m_renderer->ClipRect() + 4}; }

    // m_gl is declared first so its table exists when m_object is built from it, since members are
    // initialised in declaration order.
    GfxTest::RecordingGl m_gl;
    Qorv::Graphics::OpenGLES20 m_object {nullptr, Qorv::Graphics::kGLESVersion20, &m_gl.Table()};
    Lumora::cGraphics2D* m_renderer = nullptr;
};

// The matrix uses row vectors: the scale sits on the diagonal and the move in row 2.
Ulvo::UlvoMatrix ScaleAndMove(float scale, float dx, float dy)
{
    Ulvo::UlvoMatrix m;
    m.m[0][0] = m.m[1][1] = scale;
    m.m[2][0] = dx;
    m.m[2][1] = dy;
    return m;
}

TEST_F(DrawingAdapterTest, ClipsMapThroughTheMatrixAndNest)
{
    Ulvo::LumoraGraphics g(m_renderer, &m_object);
    // A new adapter starts with one clip of 1024 by 1024.
    EXPECT_EQ(g.GetNumClips(), 1);
    EXPECT_EQ(Values(g.GetClip()), (std::vector<float> {0, 0, 1024, 1024}));
    g.SetCurrentMatrix(ScaleAndMove(2, 5, 5));
    g.PushClip({10, 10, 100, 50});
    // The rectangle is mapped through the matrix: 2 × 10 + 5 = 25, and the size is doubled.
    EXPECT_EQ(Values(g.GetClip()), (std::vector<float> {25, 25, 200, 100}));
    EXPECT_TRUE(m_renderer->IsClipEnabled());
    // GL's scissor counts y from the bottom of the 768-high screen.
    EXPECT_EQ(Clip(), (std::vector<float> {25, 225, 768 - 125, 768 - 25}));
    g.PushClip({0, 0, 20, 20}); // (5, 5, 40, 40) cut to the clip below
    EXPECT_EQ(Values(g.GetClip()), (std::vector<float> {25, 25, 20, 20}));
    g.PushClip({600, 0, 10, 10}); // entirely outside: nothing is left
    EXPECT_EQ(g.GetClip().width, 0);
    EXPECT_EQ(g.GetNumClips(), 4);
    g.PopClip();
    g.PopClip();
    EXPECT_EQ(Values(g.GetClip()), (std::vector<float> {25, 25, 200, 100}));
    EXPECT_EQ(Clip(), (std::vector<float> {25, 225, 768 - 125, 768 - 25}));
    g.PopClip();
    EXPECT_EQ(g.GetNumClips(), 1);
    // Popping the last pushed clip sets the scissor back to the whole 1024 x 768 screen.
    EXPECT_EQ(Clip(), (std::vector<float> {0, 1024, 0, 768})); // the whole screen
    // A clip under a quarter turn keeps its area.
    Ulvo::UlvoMatrix turn;
    turn.m[0][0] = turn.m[1][1] = 0;
    turn.m[0][1] = 1;
    turn.m[1][0] = -1;
    turn.m[2][0] = 500;
    g.SetCurrentMatrix(turn);
    g.PushClip({0, 0, 100, 50});
    EXPECT_EQ(Values(g.GetClip()), (std::vector<float> {450, 0, 50, 100}));
    g.PopClip();
}

TEST_F(DrawingAdapterTest, TheCurrentMatrixPlacesRectangles)
{
    Ulvo::LumoraGraphics g(m_renderer, &m_object);
    g.SetCurrentMatrix(ScaleAndMove(2, 5, 5));
    float modelView[16];
    // The 2-D matrix is spread into 16 floats, with the move at indices 12 and 13 and a 1 for z.
    g.GetCurrentMatrix(modelView);
    EXPECT_EQ(std::vector<float>(modelView, modelView + 16),
        (std::vector<float> {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1, 0, 5, 5, 0, 1}));
    g.SetColor({1, 0, 0, 1});
    g.FillRect({0, 0}, {10, 10});
    // The 0..10 square maps to 5..25, and these are its first three vertices.
    EXPECT_EQ(Positions(3), (std::vector<float> {5, 5, 25, 5, 25, 25}));
}

// A width of 3 gives three rectangles inset by 0, 1 and 3. A filled shape sets the background
// colour, then its own colour at full alpha, without the 0.5 given to the control. Type 2 sets
// only the background colour.
TEST(PrimitivesControl, OutlinesStepInwardAndFillsIgnoreTheControlsAlpha)
{
    const Ulvo::UlvoColor colour {0.25f, 0.5f, 0.75f, 1};
    Ulvo::UlvoPrimitives outline({}, {100, 50}, 0, Ulvo::FILL_TYPE_OUTLINE, colour, 3, false);
    TestSupport::RecordingUlvoGraphics g;
    outline.Render(&g);
    using R = TestSupport::RecordingUlvoGraphics;
    std::vector<std::vector<float>> rects;
    for (const UlvoRect& r : g.Rects(R::kDrawRect))
        rects.push_back(Values(r));
    EXPECT_EQ(
        rects, (std::vector<std::vector<float>> {{0, 0, 100, 50}, {1, 1, 98, 48}, {3, 3, 94, 44}}));

    Ulvo::UlvoPrimitives fill({}, {30, 20}, 0, Ulvo::FILL_TYPE_FILLED, colour, 0, false);
    fill.SetAlpha(0.5f);
    fill.UpdateTreeMetrics({}, 1);
    g.Clear();
    fill.Render(&g);
    EXPECT_EQ(g.Lines(),
        (std::vector<std::string> {
            "SetColor 1 1 1 0", "SetColor 0.25 0.5 0.75 1", "FillRect 0 0 30 20"}));
    Ulvo::UlvoPrimitives other({}, {30, 20}, 0, Ulvo::FILL_TYPE(2), colour, 3, false);
    g.Clear();
    other.Render(&g);
    EXPECT_EQ(g.Calls().size(), 1u); // the background colour only
}

TEST_F(DrawingAdapterTest, OutlinesReachTheRendererAsLines)
{
    Ulvo::LumoraGraphics g(m_renderer, &m_object);
    Ulvo::UlvoPrimitives outline({}, {100, 50}, 0, Ulvo::FILL_TYPE_OUTLINE, {1, 1, 1, 1}, 3, false);
    outline.Render(&g);
    // Three rectangles of four lines, with two vertices per line, make 24 vertices. The third
    // rectangle starts at vertex 16, which is float 32. Its top edge runs from 3 to 3 + 94 = 97.
    EXPECT_EQ(m_renderer->VertexCount(), 3 * 8);
    // The top edge of the third rectangle.
    EXPECT_EQ(std::vector<float>(m_renderer->Positions() + 32, m_renderer->Positions() + 36),
        (std::vector<float> {3, 3, 97, 3}));
}

// A control given true takes the 300 x 200 image size, so half scale draws 150 x 100. One given
// false fits the parent's 400 x 300 at half scale, 200 x 150, as whole percents of the image. 200
// / 300 gives 66 %, so 198. 150 / 200 gives 75 %, so 150.
TEST_F(DrawingAdapterTest, ExternalTexturesStretchInWholePercents)
{
    Lumora::cTexture texture(&m_object);
    texture.m_key = 77;
    texture.m_image = new Lumora::ImageData();
    texture.m_image->width = 512;
    texture.m_image->height = 256;
    texture.m_image->imageWidth = 300;
    texture.m_image->imageHeight = 200;
    Ulvo::LumoraGraphics g(m_renderer, &m_object);

    Ulvo::UlvoControl parent({}, {400, 300}, 9);
    auto* own = new Ulvo::UlvoExtImgControl(&texture, true);
    auto* stretched = new Ulvo::UlvoExtImgControl(&texture, false);
    parent.AddToChildren(own);
    parent.AddToChildren(stretched);
    EXPECT_EQ(own->GetSize().width, 300);
    EXPECT_EQ(own->GetOriginalImageHeight(), 200);
    own->SetScale({0.5f, 0.5f});
    own->Render(&g);
    EXPECT_EQ(Positions(3), (std::vector<float> {0, 0, 150, 0, 0, 100}));
    // Restoring the states empties the batch, so the next Positions call reads only the next
    // rectangle.
    m_renderer->RestoreStates();
    // The parent's 400 x 300 at half scale: 200 / 300 is 66 whole percents.
    stretched->SetScale({0.5f, 0.5f});
    stretched->Render(&g);
    EXPECT_EQ(Positions(3), (std::vector<float> {0, 0, 198, 0, 0, 150}));
    m_renderer->RestoreStates();
    // Scaled to nothing, or through another adapter: nothing is drawn.
    stretched->SetScale({0, 0.5f});
    stretched->Render(&g);
    TestSupport::RecordingUlvoGraphics recording;
    own->Render(&recording);
    // A zero x scale draws nothing through the adapter, and the recording adapter gets no
    // vertices, so the batch stays empty.
    EXPECT_EQ(m_renderer->VertexCount(), 0);
}

// The bundle's sprite folder, found on disk by its full path.
constexpr const char* kSprites = DAVIVOV_BUNDLE_DIR "/interface/sprites";

// Both managers are created for each test and deleted in reverse order. Frame wraps a new frame of
// the named sheet, read from the sprite folder, in a reference-counting pointer.
class SpriteFrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Lumora::cResourceManager::CreateInstance(DAVIVOV_BUNDLE_DIR "/");
        Lumora::cDravoManager::CreateInstance();
    }
    void TearDown() override
    {
        Lumora::cDravoManager::DeleteInstance();
        Lumora::cResourceManager::DeleteInstance();
    }
    static Qorv::COM::AutoRefCount<Ulvo::IUlvoImageClass> Frame(const char* sheet, int frame)
    {
        return Qorv::COM::AutoRefCount<Ulvo::IUlvoImageClass>(
            new Ulvo::DravoFrameClass(sheet, kSprites, frame, 0));
    }
};

// Per the comments below, a frame's size is the extent of its bounds and its hot spot is the
// negated minimum corner. Frame 0's bounds of −20..20 by −10..10 give 40 x 20 and (20, 10). A
// missing frame or sheet gives zeros.
TEST_F(SpriteFrameTest, FramesTakeTheirSizeAndHotSpotFromTheirBounds)
{
    const struct {
        const char* sheet;
        int frame;
        std::vector<float> sizeAndHotSpot;
    } cases[] = {
        {"uitest", 0, {40, 20, 20, 10}}, // bounds -20, 20, -10, 10
        {"uitest", 1, {10, 10, 0, 0}},
        {"uitest", 3, {16, 16, 0, 0}},
        {"uitest", 99, {0, 0, 0, 0}}, // no such frame
        {"uitest", -1, {0, 0, 0, 0}},
        {"nosuchsheet", 0, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        auto image = Frame(c.sheet, c.frame);
        const Ulvo::UlvoSize size = image->GetSize();
        const Ulvo::UlvoPoint hot = image->GetHotSpot();
        EXPECT_EQ((std::vector<float> {size.width, size.height, hot.x, hot.y}), c.sizeAndHotSpot)
            << c.sheet << " frame " << c.frame;
    }
    // The image control takes its size from the image and its anchor from the hot spot.
    Ulvo::UlvoImageControl control(Frame("uitest", 0));
    EXPECT_EQ(control.GetSize().width, 40);
    EXPECT_EQ(control.GetSize().height, 20);
    EXPECT_EQ(control.GetAnchorPoint().x, 20);
    EXPECT_EQ(control.GetAnchorPoint().y, 10);
    // Drawn through another adapter, a sprite frame draws nothing.
    TestSupport::RecordingUlvoGraphics g;
    control.Render(&g);
    EXPECT_EQ(g.Calls().size(), 1u);
}

// Each frame object has its own reference count. GetSprite adds a user of the sheet, which
// ReleaseSprite then gives back. Once the first frame is also released, the sheet is freed and
// GetSprite returns null.
TEST_F(SpriteFrameTest, TheSheetStaysLoadedWhileAFrameOfItLives)
{
    auto first = Frame("uitest", 1);
    auto* sprites = Lumora::cDravoManager::GetInstance();
    {
        auto second = Frame("uitest", 2);
        EXPECT_EQ(first->GetRefCount(), 1);
    }
    // The sheet is still there for the first image (one more user now).
    Lumora::cDravo* sheet = sprites->GetSprite("uitest");
    EXPECT_NE(sheet, nullptr);
    sprites->ReleaseSprite("uitest");
    first.reset();
    // The last user gone, the sheet is freed.
    EXPECT_EQ(sprites->GetSprite("uitest"), nullptr);
}

} // namespace
