// A control tree drawn headless through the 2-D framework's adapter: filled
// and outlined rectangles, sprite-frame images of the bundle's test sheet
// (page dots, a check box, a panel frame turned by 30 degrees), a clipped
// panel and a texture stretched over its parent, against a reference picture.
#include "gfx/gles/OpenGLES20.h"
#include "gfx/lumora/cDravoManager.h"
#include "gfx/lumora/cGraphics2D.h"
#include "gfx/lumora/cResourceManager.h"
#include "gfx/lumora/cTexture.h"
#include "ui/ulvo/UlvoBubble.h"
#include "ui/ulvo/UlvoCheckBox.h"
#include "ui/ulvo/UlvoImageControl.h"
#include "ui/ulvo/UlvoPrimitives.h"
#include "ui/ulvo/lumora/DravoFrameClass.h"
#include "ui/ulvo/lumora/LumoraGraphics.h"
#include "ui/ulvo/lumora/UlvoExtImgControl.h"

#include "support/GoldenImage.h"
#include "support/HeadlessGlTest.h"
#include "support/UlvoTestTree.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Qorv::COM::AutoRefCount;
using Ulvo::UlvoControl;

// The root control built in BuildScene covers exactly this 160 x 120 frame.
constexpr unsigned kWidth = 160;
constexpr unsigned kHeight = 120;
constexpr const char* kSprites = DAVIVOV_BUNDLE_DIR "/interface/sprites";

// Each call makes a new image object for that frame index of the test sheet; the AutoRefCount
// holds the reference that controls receive.
AutoRefCount<Ulvo::IUlvoImageClass> Frame(int frame)
{
    return AutoRefCount<Ulvo::IUlvoImageClass>(
        new Ulvo::DravoFrameClass("uitest", kSprites, frame, 0));
}

class UlvoRenderTest : public TestSupport::HeadlessGlTest {
protected:
    UlvoRenderTest()
        : HeadlessGlTest(kWidth, kHeight)
    {
    }
    void SetUp() override
    {
        HeadlessGlTest::SetUp();
        // When the headless context is skipped, nothing else is made; m_texture stays empty, so
        // TearDown skips its texture deletion.
        if (IsSkipped())
            return;
        m_gl
            = std::make_unique<Qorv::Graphics::OpenGLES20>(nullptr, Qorv::Graphics::kGLESVersion20);
        // The renderer is built on m_gl and sized to the framebuffer, so it must come after m_gl.
        m_renderer = Lumora::cGraphics2D::CreateInstance(m_gl.get(), int(kWidth), int(kHeight));
        Lumora::cResourceManager::CreateInstance(DAVIVOV_BUNDLE_DIR "/");
        Lumora::cDravoManager::CreateInstance();
        m_texture = std::make_unique<Lumora::cTexture>(m_gl.get());
        // The 4 x 4 size passed here matches the texels uploaded by MakeChecker.
        m_texture->CreateForExternal(MakeChecker(), 4, 4);
    }
    void TearDown() override
    {
        // The tree goes first, while the texture, managers and GL wrapper its controls may still
        // use exist; everything else is torn down in the reverse order of SetUp.
        m_root.reset();
        if (m_texture) {
            // The GL name made in MakeChecker is deleted through m_glName before the texture
            // object itself goes.
            m_gl->glDeleteTextures(1, &m_texture->m_glName);
            m_texture.reset();
        }
        Lumora::cDravoManager::DeleteInstance();
        Lumora::cResourceManager::DeleteInstance();
        Lumora::cGraphics2D::DeleteInstance();
        m_gl.reset();
        HeadlessGlTest::TearDown();
    }

    // A 4 x 4 texture of white and blue squares.
    unsigned MakeChecker()
    {
        uint8_t texels[4 * 4 * 4];
        for (int i = 0; i < 16; ++i) {
            // i % 4 is the column and i / 4 the row; an even sum gives white. Texel 0 is white,
            // and texel 1 (column 1, row 0) is blue (40, 80, 255).
            const bool white = ((i % 4) + (i / 4)) % 2 == 0;
            const uint8_t texel[4]
                = {uint8_t(white ? 255 : 40), uint8_t(white ? 255 : 80), 255, 255};
            std::copy(texel, texel + 4, texels + 4 * i);
        }
        GLuint name = 0;
        m_gl->glGenTextures(1, &name);
        m_gl->glBindTexture(GL_TEXTURE_2D, name);
        m_gl->glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
        // No mipmaps are uploaded, so GLES needs a non-mipmap minifying filter for the texture to
        // be complete; NEAREST also keeps the squares hard-edged when stretched.
        m_gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        m_gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        return name;
    }

    void BuildScene()
    {
        m_root = std::make_unique<UlvoControl>(Ulvo::UlvoPoint {}, Ulvo::UlvoSize {160, 120}, 9);
        m_root->SetDrawBackground(true);
        m_root->SetBackgroundColor({0.1f, 0.1f, 0.12f, 1});
        // This covers x 8 to 48 and y 8 to 32, and its red 0.8 * 255 = 204 is what the test reads
        // at (20, 20).
        m_root->AddToChildren(new Ulvo::UlvoPrimitives(
            {8, 8}, {40, 24}, 0, Ulvo::FILL_TYPE_FILLED, {0.8f, 0.2f, 0.2f, 1}, 0, false));
        m_root->AddToChildren(new Ulvo::UlvoPrimitives(
            {56, 8}, {40, 24}, 0, Ulvo::FILL_TYPE_OUTLINE, {0.9f, 0.9f, 0.9f, 1}, 3, false));
        auto* panel = new Ulvo::UlvoImageControl(Frame(0));
        panel->SetPosition({128, 20}); // the frame is centred on its point
        m_root->AddToChildren(panel);
        auto* dots
            = new Ulvo::UlvoBubble(Frame(1), Frame(2), 5, 2, 4, Ulvo::UlvoBubble::kHorizontal, 1);
        dots->SetPosition({8, 44});
        m_root->AddToChildren(dots);
        auto* box = new Ulvo::UlvoCheckBox(Frame(3), Frame(4), Frame(5), Frame(6));
        box->SetPosition({84, 40});
        box->SetChecked(true);
        m_root->AddToChildren(box);
        auto* unchecked = new Ulvo::UlvoCheckBox(Frame(3), Frame(4), Frame(5), Frame(6));
        unchecked->SetPosition({104, 40});
        m_root->AddToChildren(unchecked);

        // A clipping panel whose child reaches past its right and bottom edges.
        m_clip = new UlvoControl({8, 64}, {60, 40}, 9);
        m_clip->SetDrawBackground(true);
        m_clip->SetBackgroundColor({0.3f, 0.3f, 0.35f, 1});
        // The panel spans x 8 to 68 and y 64 to 104. With parent-relative offsets, as the test's
        // pixel checks assume, its child covers x 48 to 88 and y 84 to 114, so 20 pixels are cut
        // on the right and 10 at the bottom.
        m_clip->SetClipChildren(true);
        m_clip->AddToChildren(new Ulvo::UlvoPrimitives(
            {40, 20}, {40, 30}, 0, Ulvo::FILL_TYPE_FILLED, {0.2f, 0.8f, 0.3f, 1}, 0, false));
        m_root->AddToChildren(m_clip);

        auto* turned = new Ulvo::UlvoImageControl(Frame(0));
        turned->SetPosition({128, 84});
        // 0.5235988 radians is pi / 6, the 30-degree turn.
        turned->SetRotation(0.5235988f);
        m_root->AddToChildren(turned);

        auto* holder = new UlvoControl({80, 68}, {24, 24}, 9);
        // m_texture stays owned by the fixture, so it must outlive m_root, which TearDown ensures
        // by resetting m_root first.
        holder->AddToChildren(new Ulvo::UlvoExtImgControl(m_texture.get(), false));
        m_root->AddToChildren(holder);
    }

    void Draw()
    {
        m_gl->glClearColor(0, 0, 0, 1);
        m_gl->glClear(GL_COLOR_BUFFER_BIT);
        m_renderer->SetStates();
        Ulvo::LumoraGraphics graphics(m_renderer, m_gl.get());
        // Layout runs before drawing, so every control's position is current for this frame.
        m_root->UpdateTreeMetrics({}, 1);
        // The callback flushes the renderer's batched geometry whenever the tree walker asks it
        // to.
        TestSupport::DrawUlvoTree(graphics, *m_root, [this] { m_renderer->Flush(); });
        m_renderer->Flush();
        // After the last flush the clip is cleared, so a clip left by a panel is not applied to
        // whatever is drawn or read next.
        m_renderer->SetClipNone();
        m_renderer->FlushClip();
    }

    std::unique_ptr<Qorv::Graphics::OpenGLES20> m_gl;
    Lumora::cGraphics2D* m_renderer = nullptr;
    std::unique_ptr<Lumora::cTexture> m_texture;
    std::unique_ptr<UlvoControl> m_root;
    // This pointer does not own the panel; it is handed to m_root's tree by AddToChildren.
    UlvoControl* m_clip = nullptr;
};

TEST_F(UlvoRenderTest, PrimitivesImagesClipAndRotation)
{
    BuildScene();
    Draw();
    const Platform::Gl::FrameImage frame = ReadFrame();
    // ASSERT stops the test here, so the Pixel reads at fixed coordinates never run on a frame of
    // the wrong size.
    ASSERT_EQ(frame.width, kWidth);
    // A difference of up to 2 is allowed against the reference.
    EXPECT_TRUE(TestSupport::MatchesGolden(frame, "ui/ulvo_controls.png", 2));

    // A few points that must hold whatever the reference: the filled
    // rectangle, the clipped child inside and outside its panel.
    const auto red = [&](unsigned x, unsigned y) { return int(frame.Pixel(x, y)[0]); };
    const auto green = [&](unsigned x, unsigned y) { return int(frame.Pixel(x, y)[1]); };
    EXPECT_NEAR(red(20, 20), 204, 2);
    EXPECT_NEAR(green(60, 90), 204, 2); // the child inside the panel
    // The root background's green is 0.1 * 255 = 25.5, which rounds to 26. The panel's own
    // background would give 77 and the child 204.
    EXPECT_NEAR(green(72, 90), 26, 2); // past the panel's right edge: the background
    // y 106 lies below the panel's bottom edge at 64 + 40 = 104.
    EXPECT_NEAR(green(60, 106), 26, 2); // past its bottom edge
}

} // namespace
