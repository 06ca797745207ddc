// The batch renderer's commands and GL calls, against the recording GL.
#include "gfx/gles/OpenGLES20.h"
#include "gfx/lumora/ImageData.h"
#include "gfx/lumora/LMGameServices.h"
#include "gfx/lumora/cGraphics2D.h"
#include "gfx/lumora/cTexture.h"

#include "../RecordingGl.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Lumora::cGraphics2D;
using Lumora::cTexture;

// SetUp creates the cGraphics2D singleton for a 1024x768 screen over a recording-backed
// OpenGLES20. It gives the texture key 77 and a 64x32 image description, applies SetStates and
// then clears the record, so each test sees only its own calls. TearDown deletes the singleton.
class Graphics2DBatchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_graphics = cGraphics2D::CreateInstance(&m_object, 1024, 768);
        m_texture.m_key = 77;
        m_texture.m_image = new Lumora::ImageData();
        m_texture.m_image->width = 64;
        m_texture.m_image->height = 32;
        m_graphics->SetStates();
        m_gl.Clear();
    }
    void TearDown() override { cGraphics2D::DeleteInstance(); }

    // Collects the arguments of every recorded glDrawArrays call, in call order.
    std::vector<std::vector<long long>> Draws() const
    {
        std::vector<std::vector<long long>> draws;
        for (const auto& call : m_gl.CallsOf("glDrawArrays"))
            draws.push_back(call.arguments);
        return draws;
    }

    // Declaration order matters here: m_texture takes &m_object, which in turn uses m_gl's table.
    GfxTest::RecordingGl m_gl;
    Qorv::Graphics::OpenGLES20 m_object {nullptr, Qorv::Graphics::kGLESVersion30, &m_gl.Table()};
    cGraphics2D* m_graphics = nullptr;
    cTexture m_texture {&m_object};
};

TEST_F(Graphics2DBatchTest, RectanglesOfAnyColourShareOneDraw)
{
    for (int i = 0; i < 10; ++i) {
        // The colour changes with every rectangle, yet all ten merge into one command. Ten quads
        // of 6 vertices give the single draw of 60 vertices from vertex 0.
        m_graphics->SetColor(0x10203000u + unsigned(i) * 0x01000000u + 0xFF);
        m_graphics->FillRect(float(i * 10), 0, 8, 8);
    }
    EXPECT_EQ(m_graphics->CommandCount(), 1);
    m_graphics->Flush();
    const std::vector<std::vector<long long>> expected = {{GL_TRIANGLES, 0, 60}};
    EXPECT_EQ(Draws(), expected);
    // A flush empties the vertex batch.
    EXPECT_EQ(m_graphics->VertexCount(), 0);
}

TEST_F(Graphics2DBatchTest, ProgramsSwitchWithTheCommandsAndUploadTheProjection)
{
    // Colour, texture, colour: each command switches program, and every switch uploads the
    // projection matrix, giving three glUniformMatrix4fv calls.
    m_graphics->FillRect(0, 0, 4, 4);
    m_graphics->DrawRegion(&m_texture, 0, 0, 0, 0, 16, 16, Lumora::TRANS_NONE);
    m_graphics->FillRect(8, 8, 4, 4);
    EXPECT_EQ(m_graphics->CommandCount(), 3);
    m_graphics->Flush();
    std::vector<long long> programs;
    for (const auto& call : m_gl.CallsOf("glUseProgram"))
        programs.push_back(call.arguments[0]);
    const std::vector<long long> expected = {m_graphics->Program(cGraphics2D::kProgramColour),
        m_graphics->Program(cGraphics2D::kProgramTexture),
        m_graphics->Program(cGraphics2D::kProgramColour)};
    EXPECT_EQ(programs, expected);
    EXPECT_EQ(m_gl.Count("glUniformMatrix4fv"), 3u);
    EXPECT_EQ(Draws().size(), 3u);
    // The next batch keeps the program of the last draw: no switch, no upload.
    m_gl.Clear();
    // The colour program is still current from the last draw, so this flush sends no glUseProgram.
    m_graphics->FillRect(0, 0, 1, 1);
    m_graphics->Flush();
    EXPECT_EQ(m_gl.Count("glUseProgram"), 0u);
    EXPECT_EQ(m_gl.Count("glEnable"), 0u); // the state was set up by the first flush only
}

// The first flush after SetStates must begin with blending enabled and the vertex buffer bound. It
// also sets up three attribute pointers and disables face culling.
TEST_F(Graphics2DBatchTest, FirstFlushAfterSetStatesSetsTheGlStateUp)
{
    m_graphics->FillRect(0, 0, 1, 1);
    m_graphics->Flush();
    const std::vector<std::string> names = m_gl.Names();
    const std::vector<std::string> head(names.begin(), names.begin() + 3);
    EXPECT_EQ(head, (std::vector<std::string> {"glEnable", "glBlendFunc", "glBindBuffer"}));
    EXPECT_EQ(m_gl.Count("glVertexAttribPointer"), 3u);
    EXPECT_TRUE(std::count(
        m_gl.Calls().begin(), m_gl.Calls().end(), GfxTest::GlCall {"glDisable", {GL_CULL_FACE}}));
}

TEST_F(Graphics2DBatchTest, FullCommandListOrVertexArraysFlushFirst)
{
    // Even i adds a line and odd i adds a rectangle, so no two neighbouring commands merge and
    // every command stays separate.
    for (int i = 0; i < cGraphics2D::kMaxCommands; ++i)
        i % 2 ? m_graphics->FillRect(0, 0, 1, 1) : m_graphics->DrawLine2i(0, 0, 1, 1);
    EXPECT_EQ(Draws().size(), 0u);
    m_graphics->DrawLine2i(0, 0, 1, 1); // the 129th command (the 128th was triangles)
    // Adding a command to the full list flushes all 128 first and leaves only the new one.
    EXPECT_EQ(Draws().size(), 128u);
    EXPECT_EQ(m_graphics->CommandCount(), 1);

    m_graphics->RestoreStates();
    m_gl.Clear();
    // The loop stops after 340 rectangles (2040 vertices), and the triangle brings the total to
    // 2043. The 6 region vertices would make 2049, which does not fit, so the earlier vertices are
    // flushed first.
    while (m_graphics->VertexCount() < 2040)
        m_graphics->FillRect(0, 0, 1, 1);
    m_graphics->FillTriangle2f(0, 0, 1, 0, 0, 1); // 2043 vertices batched
    EXPECT_EQ(m_graphics->VertexCount(), 2043);
    m_graphics->DrawRegion(&m_texture, 0, 0, 0, 0, 8, 8, Lumora::TRANS_NONE);
    EXPECT_EQ(Draws().size(), 1u);
    EXPECT_EQ(m_graphics->VertexCount(), 6);
    // The region starts the new batch at vertex 0.
    EXPECT_EQ(m_graphics->Command(0).firstVertex, 0);
}

TEST_F(Graphics2DBatchTest, RegionCommandsByTextureKind)
{
    // A texture given raw GL names (12 for colour, 13 for alpha) becomes a kKindGLTexture command
    // that carries both names.
    cTexture raw(&m_object);
    raw.m_glName = 12;
    raw.m_glAlphaName = 13;
    raw.m_image = new Lumora::ImageData();
    m_graphics->DrawRegion(&m_texture, 0, 0, 0, 0, 4, 4, Lumora::TRANS_NONE);
    m_graphics->DrawRegion(&raw, 0, 0, 0, 0, 4, 4, Lumora::TRANS_NONE);
    cTexture empty(&m_object); // no image description: nothing drawn
    m_graphics->DrawRegion(&empty, 0, 0, 0, 0, 4, 4, Lumora::TRANS_NONE);
    ASSERT_EQ(m_graphics->CommandCount(), 2);
    EXPECT_EQ(m_graphics->Command(0).kind, cGraphics2D::kKindManagedTexture);
    EXPECT_EQ(m_graphics->Command(0).texture, 77);
    EXPECT_EQ(m_graphics->Command(1).kind, cGraphics2D::kKindGLTexture);
    EXPECT_EQ(m_graphics->Command(1).secondTexture, 13);
    m_graphics->Flush();
    // Key 77 is unknown to the (absent) texture manager: program 1, nothing bound.
    // The raw names bind on units 0 and 1 and use the alpha program.
    const std::vector<GfxTest::GlCall> binds = m_gl.CallsOf("glBindTexture");
    ASSERT_EQ(binds.size(), 2u);
    EXPECT_EQ(binds[0].arguments[1], 12);
    EXPECT_EQ(binds[1].arguments[1], 13);
    EXPECT_EQ(m_gl.CallsOf("glUseProgram").back().arguments[0],
        m_graphics->Program(cGraphics2D::kProgramTextureAlpha));
}

// The clip is flipped to window coordinates, with y0 = 768 - (y + h) and y1 = 768 - y, and each
// edge is clamped to the screen. For example, 100,100,10,10 gives x 100..110 and y 658..668. For
// 1000,700,100,100, x1 clamps to 1024 and y0 = 768 - 800 clamps to 0.
TEST_F(Graphics2DBatchTest, ClipIsConvertedToWindowCoordinatesAndClamped)
{
    struct Case {
        float x, y, w, h;
        float expected[4]; // x0, x1, y0, y1
    } cases[] = {
        {-10, 0, 50, 20, {0, 40, 748, 768}}, {100, 100, 10, 10, {100, 110, 658, 668}},
        {1000, 700, 100, 100, {1000, 1024, 0, 68}},
        {-50, 0, 20, 20, {0, 0, 0, 0}}, // entirely off screen: an empty rectangle
    };
    for (const Case& c : cases) {
        m_graphics->SetClip(c.x, c.y, c.w, c.h);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(m_graphics->ClipRect()[i], c.expected[i])
                << c.x << "," << c.y << " [" << i << "]";
    }
    m_gl.Clear();
    m_graphics->SetClip(-10, 0, 50, 20);
    m_graphics->FlushClip();
    const std::vector<GfxTest::GlCall> expected
        = {{"glEnable", {GL_SCISSOR_TEST}}, {"glScissor", {0, 748, 40, 20}}};
    EXPECT_EQ(m_gl.Calls(), expected);
    m_gl.Clear();
    m_graphics->SetClip(-10, 0, 50, 20); // unchanged: nothing to apply
    m_graphics->FlushClip();
    m_graphics->SetClipNone();
    m_graphics->FlushClip();
    const std::vector<GfxTest::GlCall> none = {{"glDisable", {GL_SCISSOR_TEST}}};
    // Only the disable is sent; the repeated identical clip sent nothing.
    EXPECT_EQ(m_gl.Calls(), none);
}

TEST_F(Graphics2DBatchTest, ColoursRoundTripThroughTheirPackedForm)
{
    m_graphics->SetColor(0xFF000080u);
    EXPECT_EQ(m_graphics->GetColor(), 0xFF000080u);
    // Every byte value passes through all four channels, so any loss in the stored form would show
    // up here.
    for (unsigned byte = 0; byte < 256; ++byte) {
        const unsigned packed = byte << 24 | (255 - byte) << 16 | byte << 8 | (byte ^ 0x5A);
        m_graphics->SetColor(packed);
        ASSERT_EQ(m_graphics->GetColor(), packed) << byte;
    }
    // The last loop value (byte 255) left alpha at 255 ^ 0x5A, and SetColorNoAlpha replaces only
    // the colour bytes.
    m_graphics->SetColorNoAlpha(0x11223344u);
    EXPECT_EQ(m_graphics->GetColor() & 0xFF, (255u ^ 0x5A)); // alpha kept
}

// Corners of the first triangle pair of the last region: top-left, top-right,
// bottom-left, then top-right, bottom-left, bottom-right.
TEST_F(Graphics2DBatchTest, RegionSizeFollowsScaleAndTurn)
{
    // Positions() holds x,y pairs, so p[10] and p[11] belong to the sixth vertex, which is the
    // bottom-right corner. A target width of 100 for a 64-pixel source becomes whole percent 100 *
    // 100 / 64 = 156, and 64 * 1.56 = 99.84. An unknown orientation gives a quad of zero size.
    struct Case {
        const char* label;
        int transform;
        float dstW, dstH; // 0: scale 100 %
        float width, height; // of the drawn quad
    } cases[] = {
        {"as drawn", Lumora::TRANS_NONE, 0, 0, 64, 32},
        {"quarter turn", Lumora::TRANS_ROT90, 0, 0, 32, 64},
        {"100 px of 64 is 156 %", Lumora::TRANS_NONE, 100, 32, 99.84f, 32},
        {"unknown orientation", 9, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        m_graphics->RestoreStates();
        const auto t = Lumora::Transforms(c.transform);
        if (c.dstW > 0)
            m_graphics->DrawRegion(&m_texture, 10, 20, 0, 0, 64, 32, t, c.dstW, c.dstH, 0.0f);
        else
            m_graphics->DrawRegion(&m_texture, 10, 20, 0, 0, 64, 32, t);
        const float* p = m_graphics->Positions();
        EXPECT_FLOAT_EQ(p[0], 10) << c.label;
        EXPECT_FLOAT_EQ(p[1], 20) << c.label;
        EXPECT_FLOAT_EQ(p[10] - p[0], c.width) << c.label; // bottom-right
        EXPECT_FLOAT_EQ(p[11] - p[1], c.height) << c.label;
    }
}

} // namespace
