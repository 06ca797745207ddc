/*
 * Tests the graphics driver on a real headless GL ES context by setting render states, textures
 * and attributes, then reading the results back from GL or the frame. The fixture starts the
 * driver over the context's GL ES object after the base SetUp and shuts it down before that object
 * is released. Draw issues one triangle, which is when pending render states reach GL. The last
 * tests check texture size arithmetic and Init with another interface name, without a fixture.
 */
#include "gfx/driver/GraphicsDriver.h"
#include "gfx/driver/DriverOGLES20.h"
#include "gfx/gles/OpenGLES20.h"

#include "../GlesContextTest.h"

#include <gtest/gtest.h>

namespace {

namespace GD = Qorv::GraphicsDriver;

class GraphicsDriverTest : public GfxTest::GlesContextTest {
protected:
    void SetUp() override
    {
        GlesContextTest::SetUp();
        if (IsSkipped())
            return;
        // This interface name is what makes Init create the GL ES 2.0 driver; another name creates
        // none (see the last test).
        GD::Init(nullptr, static_cast<Qorv::Graphics::IOpenGLES20*>(m_gl.get()),
            "qorv::graphics::IOPENGLES20");
    }
    void TearDown() override
    {
        // Runs before the base TearDown, which releases the GL object the driver was given.
        GD::Shutdown();
        GlesContextTest::TearDown();
    }
    GLint Integer(GLenum name)
    {
        GLint value = 0;
        // Reads GL state directly, bypassing the driver.
        m_gl->glGetIntegerv(name, &value);
        return value;
    }
    // Draws one triangle with only the position attribute.
    void Draw()
    {
        static const float positions[6] = {0, 0, 1, 0, 0, 1};
        GD::SetVertexAttributeEnable(GD::kAttributePosition, true);
        GD::SetVertexAttribute(GD::kAttributePosition, 2, GD::kTypeFloat, 0, positions);
        GD::DrawArrays(0, 3);
    }
};

TEST_F(GraphicsDriverTest, StatesReachGlAtTheNextDraw)
{
    // States wait for a draw, so GL_BLEND is still off right after this call.
    GD::SetRenderState(GD::kRenderStateBlend, 1);
    EXPECT_FALSE(m_gl->glIsEnabled(GL_BLEND));
    Draw();
    EXPECT_TRUE(m_gl->glIsEnabled(GL_BLEND));
    // Setting only the source factor applies both of the pair.
    GD::SetRenderState(GD::kRenderStateBlendSource, 6);
    // Index 6 maps to GL_SRC_ALPHA. The destination was never set and goes out as index 0,
    // GL_ZERO.
    Draw();
    EXPECT_EQ(Integer(GL_BLEND_SRC_RGB), GL_SRC_ALPHA);
    EXPECT_EQ(Integer(GL_BLEND_DST_RGB), GL_ZERO);
}

TEST_F(GraphicsDriverTest, EveryBlendFactorInGlOrder)
{
    // The driver's factor indices follow this order, so index 6 expects GL_SRC_ALPHA.
    const GLenum factors[] = {GL_ZERO, GL_ONE, GL_SRC_COLOR, GL_ONE_MINUS_SRC_COLOR, GL_DST_COLOR,
        GL_ONE_MINUS_DST_COLOR, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_DST_ALPHA,
        GL_ONE_MINUS_DST_ALPHA, GL_CONSTANT_COLOR, GL_ONE_MINUS_CONSTANT_COLOR, GL_CONSTANT_ALPHA,
        GL_ONE_MINUS_CONSTANT_ALPHA, GL_SRC_ALPHA_SATURATE};
    for (int index = 0; index < 15; ++index) {
        GD::SetRenderState(GD::kRenderStateBlendSource, index);
        // GL ES 2.0 accepts GL_SRC_ALPHA_SATURATE only as a source factor, so the last destination
        // uses index 1 instead.
        GD::SetRenderState(GD::kRenderStateBlendDestination, index == 14 ? 1 : index);
        Draw();
        EXPECT_EQ(Integer(GL_BLEND_SRC_RGB), GLint(factors[index])) << index;
        // Saving reads the factor back as its index.
        GD::SaveRenderState(GD::kRenderStateBlendSource);
        GD::SetRenderState(GD::kRenderStateBlendSource, 0);
        Draw();
        GD::RestoreRenderStates();
        EXPECT_EQ(Integer(GL_BLEND_SRC_RGB), GLint(factors[index])) << index;
    }
    GD::SetRenderState(GD::kRenderStateBlendSource, 99); // out of the table: GL_ZERO
    Draw();
    EXPECT_EQ(Integer(GL_BLEND_SRC_RGB), GL_ZERO);
}

TEST_F(GraphicsDriverTest, SavedStatesAreRestored)
{
    // The face is set directly in GL. After the restore, only the enabled state of culling is
    // checked.
    m_gl->glCullFace(GL_BACK);
    GD::SaveRenderState(GD::kRenderStateCull); // off: saved as 0
    GD::SaveRenderState(GD::kRenderStateDepthTest);
    GD::SaveRenderState(GD::kRenderStateStencilFail);
    // As checked below, cull 2 gives GL_FRONT, depth function 6 gives GL_GEQUAL, stencil fail 2
    // gives GL_REPLACE and depth-pass 5 gives GL_INVERT.
    GD::SetRenderState(GD::kRenderStateCull, 2);
    GD::SetRenderState(GD::kRenderStateDepthTest, 1);
    GD::SetRenderState(GD::kRenderStateDepthFunc, 6);
    GD::SetRenderState(GD::kRenderStateStencilFail, 2);
    GD::SetRenderState(GD::kRenderStateStencilDepthPass, 5);
    // A non-zero polygon offset enables GL_POLYGON_OFFSET_FILL.
    GD::SetRenderState(GD::kRenderStatePolygonOffsetUnits, 3);
    GD::SetRenderState(GD::kRenderStateScissorTest, 1);
    Draw();
    EXPECT_TRUE(m_gl->glIsEnabled(GL_CULL_FACE));
    EXPECT_EQ(Integer(GL_CULL_FACE_MODE), GL_FRONT);
    EXPECT_EQ(Integer(GL_DEPTH_FUNC), GL_GEQUAL);
    EXPECT_EQ(Integer(GL_STENCIL_FAIL), GL_REPLACE);
    EXPECT_EQ(Integer(GL_STENCIL_PASS_DEPTH_PASS), GL_INVERT);
    EXPECT_TRUE(m_gl->glIsEnabled(GL_POLYGON_OFFSET_FILL));
    EXPECT_TRUE(m_gl->glIsEnabled(GL_SCISSOR_TEST));
    // Only the three saved states revert; the depth function keeps its new value.
    GD::RestoreRenderStates();
    EXPECT_FALSE(m_gl->glIsEnabled(GL_CULL_FACE));
    EXPECT_FALSE(m_gl->glIsEnabled(GL_DEPTH_TEST));
    EXPECT_EQ(Integer(GL_STENCIL_FAIL), GL_KEEP);
    EXPECT_EQ(Integer(GL_DEPTH_FUNC), GL_GEQUAL); // not saved
}

// Each case fills the surface with one program; the pixel shows which ran.
TEST_F(GraphicsDriverTest, ProgramFollowsAttributesAndColour)
{
    // Two triangles span clip space from -1 to 1, so pixel (10, 10) is covered in every case.
    static const float quad[12] = {-1, -1, 1, -1, -1, 1, 1, -1, 1, 1, -1, 1};
    static const uint8_t red[24] = {255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255,
        255, 0, 0, 255, 255, 0, 0, 255};
    // Every texture coordinate is (0, 0), so sampling returns the single blue texel.
    static const float uv[12] = {};
    const uint8_t blue[4] = {0, 0, 255, 255};
    const unsigned texture = GD::CreateTexture(GD::TextureFormat(7), 1, 1, blue);
    GD::SetTextureParam(texture, GD::kTextureParamMinFilter, 0);
    GD::BindTexture(texture);
    struct Case {
        const char* label;
        bool texCoords, colours;
        unsigned constant;
        uint8_t expected[4];
    } cases[] = {
        {"vertex colour", false, true, 0xFFFFFFFFu, {255, 0, 0, 255}},
        {"constant colour", false, false, 0xFF00FF00u, {0, 255, 0, 255}},
        {"texture", true, false, 0xFFFFFFFFu, {0, 0, 255, 255}},
        {"texture x vertex colour", true, true, 0xFFFFFFFFu, {0, 0, 0, 255}},
        {"texture x constant colour", true, false, 0x80FFFFFFu, {0, 0, 255, 128}},
    };
    GD::SetVertexAttributeEnable(GD::kAttributePosition, true);
    GD::SetVertexAttribute(GD::kAttributePosition, 2, GD::kTypeFloat, 0, quad);
    GD::SetVertexAttribute(GD::kAttributeColor, 4, GD::kTypeUnsignedByte, 0, red);
    GD::SetVertexAttribute(GD::kAttributeTexCoord, 2, GD::kTypeFloat, 0, uv);
    // The constant colour has alpha in its top byte: 0xFF00FF00 is opaque green and 0x80FFFFFF is
    // white at alpha 128. Blue texture times red vertex colour multiplies to black.
    for (const Case& c : cases) {
        GD::SetVertexAttributeEnable(GD::kAttributeTexCoord, c.texCoords);
        GD::SetVertexAttributeEnable(GD::kAttributeColor, c.colours);
        GD::SetColor(c.constant);
        GD::DrawArrays(0, 6);
        const Platform::Gl::FrameImage frame = ReadFrame();
        const uint8_t* pixel = frame.Pixel(10, 10);
        // Each channel may differ from the expected value by at most 1.
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(pixel[i], c.expected[i], 1) << c.label << " channel " << i;
    }
    GD::DeleteTexture(texture);
}

TEST_F(GraphicsDriverTest, TexturesAndClears)
{
    const uint8_t pixels[16]
        = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130, 140, 150, 160};
    // Sixteen bytes fill 2x2 texels at four bytes each, matching the 64 bytes the size table gives
    // for a 4x4 texture of format 8.
    const unsigned texture = GD::CreateTexture(GD::TextureFormat(8), 2, 2, pixels);
    ASSERT_NE(texture, 0u);
    // Min filter 1 gives GL_LINEAR. Wrap 7 is not a known value and falls back to clamping to the
    // edge.
    GD::SetTextureParam(texture, GD::kTextureParamMinFilter, 1);
    GD::SetTextureParam(texture, GD::kTextureParamWrapS, 7); // unknown: clamp
    GLint value = 0;
    m_gl->glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &value);
    EXPECT_EQ(value, GL_LINEAR);
    m_gl->glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &value);
    EXPECT_EQ(value, GL_CLAMP_TO_EDGE);
    // A sub-image update inside the 2x2 texture must raise no GL error.
    GD::SetTextureData(texture, GD::TextureFormat(8), 1, 1, 1, 1, pixels);
    EXPECT_EQ(m_gl->glGetError(), GLenum(GL_NO_ERROR));
    GD::DeleteTexture(texture);
    // After deletion, GL no longer knows the name.
    EXPECT_EQ(m_gl->glIsTexture(texture), GL_FALSE);
    EXPECT_EQ(
        GD::CreateTexture(GD::TextureFormat(2), 2, 2, pixels), 0u); // no upload for formats 1 to 3
    // Format 40 is outside the known formats and also yields 0.
    EXPECT_EQ(GD::CreateTexture(GD::TextureFormat(40), 2, 2, pixels), 0u);

    GD::SetClearDepth(0.25f);
    GLfloat depth = 0;
    m_gl->glGetFloatv(GL_DEPTH_CLEAR_VALUE, &depth);
    EXPECT_FLOAT_EQ(depth, 0.25f);
    GD::SetClearColor(0, 1, 0, 1);
    // Clear flag 1 clears the colour buffer, so channel 1 of the first pixel reads back 255.
    GD::ClearBuffers(1);
    EXPECT_EQ(ReadFrame().Pixel(0, 0)[1], 255);
}

TEST(GraphicsDriverSizes, TextureSizesPerFormat)
{
    // Worked sizes: format 8 with three levels sums 4x4, 2x2 and 1x1 at four bytes per texel
    // (64+16+4). A format 4 cube is six faces of 2x2 at two bytes per texel (48). Format 13 rounds
    // 5x5 up to 2x2 blocks of 8 bytes (32).
    struct Case {
        int format, width, height, levels;
        bool cube;
        unsigned bytes;
    } cases[] = {
        {0, 4, 4, 1, false, 16},
        {8, 4, 4, 1, false, 64},
        {8, 4, 4, 3, false, 64 + 16 + 4},
        {4, 2, 2, 1, true, 48},
        {10, 8, 8, 1, false, 32}, // PVRTC 2 bpp: at least 16x8 texels
        {9, 4, 4, 1, false, 32}, // PVRTC 4 bpp: at least 8x8 texels
        {12, 32, 16, 1, false, 128},
        {13, 4, 4, 1, false, 8},
        {13, 5, 5, 1, false, 32},
        {16, 8, 4, 1, false, 32},
        {17, 4, 4, 1, false, 8}, // ATC RGB: 8 bytes per 4x4 block
        {17, 6, 6, 1, false, 32},
        {18, 4, 8, 1, false, 32}, // ATC with alpha: 16 bytes per block
        {19, 1, 1, 1, false, 16},
        {2, 4, 4, 1, false, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(
            GD::GetTextureSize(GD::TextureFormat(c.format), c.width, c.height, c.levels, c.cube),
            c.bytes)
            << "format " << c.format << " " << c.width << "x" << c.height;
}

TEST(GraphicsDriverInit, OnlyTheGles20NameMakesADriver)
{
    // Init returns true for this other interface name, so success alone does not mean a driver was
    // made. The calls below must return without effect.
    int dummy = 0;
    EXPECT_TRUE(GD::Init(nullptr, &dummy, "Qorv::Graphics::IOpenGLES11"));
    EXPECT_EQ(
        GD::CreateTexture(GD::TextureFormat(8), 1, 1, nullptr), 0u); // no driver: nothing happens
    GD::DrawArrays(0, 3);
    GD::RestoreRenderStates();
}

} // namespace
