// The GL ES 2.0 renderer drawing on Mesa: every program compiles, and the
// emulated fixed-function switches show in the pixels.
#include "engine/EngineGl.h"
#include "engine/txfile/TXFileManager.h"
#include "engine/txrender/TXShaderManager.h"
#include "engine/txtexture/TXTexture.h"
#include "engine/txutility/TXRefObject.h"
#include "support/GoldenImage.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace tarnex;
using Defs = TXRendererDefs;

// A quad over x, y in [-0.8, 0.8] facing +Z, with texture coordinates.
const float kPositions[12] = {-0.8f, -0.8f, 0, 0.8f, -0.8f, 0, -0.8f, 0.8f, 0, 0.8f, 0.8f, 0};
// Every normal points along +Z, so the light set up below meets the quad head on.
const float kNormals[12] = {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1};
// Texture coordinates follow the strip order of the positions, with v at 0 on the top edge and 1
// on the bottom edge.
const float kUVs[8] = {0, 1, 1, 1, 0, 0, 1, 0};

// Each test renders into a 64 × 64 headless frame.
class TXGLES20DrawTest : public EngineTest::HeadlessRendererTest {
protected:
    TXGLES20DrawTest()
        : HeadlessRendererTest(64, 64)
    {
    }

    // Resets the renderer for a fresh picture: 3D defaults, the whole 64 × 64 viewport, and a
    // clear of colour and depth. Projection, view and model become identity so positions land as
    // given, and culling is off so the quad's winding cannot hide it.
    void begin(const TXColor& clear)
    {
        TXRenderer& r = renderer();
        r.set3DDefaults();
        r.setViewport(TXRect {0, 0, 64, 64});
        r.setClearColor(clear, TXColor::kReplace, TXColor::kAll);
        r.clear(Defs::kClearColorDepth);
        for (Defs::MatrixMode mode : {Defs::kProjection, Defs::kView, Defs::kModel}) {
            r.setMatrixMode(mode);
            r.loadIdentity();
        }
        r.setCullingMode(Defs::kCullNone);
    }

    // Binds the quad's arrays and draws its four vertices as a strip of two triangles.
    void drawQuad(bool withTexture)
    {
        TXRenderer& r = renderer();
        r.enableVertexAttribArray(Defs::kAttribPosition);
        r.setVertexAttribPointer(
            Defs::kAttribPosition, 3, Defs::kTypeFloat, 0, const_cast<float*>(kPositions), 0, 0);
        r.enableVertexAttribArray(Defs::kAttribNormal);
        r.setVertexAttribPointer(
            Defs::kAttribNormal, 3, Defs::kTypeFloat, 0, const_cast<float*>(kNormals), 0, 0);
        if (withTexture) {
            r.enableVertexAttribArray(Defs::kAttribTexCoord0);
            r.setVertexAttribPointer(
                Defs::kAttribTexCoord0, 2, Defs::kTypeFloat, 0, const_cast<float*>(kUVs), 0, 0);
        } else {
            // Without a texture, unit 0 and the coordinate array are switched off, so the draw
            // cannot sample a texture bound by an earlier call.
            r.disableTexture(0);
            r.disableVertexAttribArray(Defs::kAttribTexCoord0);
        }
        r.drawArrays(Defs::kTriangleStrip, 0, 4);
    }

    // One white light shining along -Z onto the quad.
    void light(unsigned index, const TXColor& diffuse)
    {
        TXRenderer& r = renderer();
        const float colour[4] = {diffuse.red, diffuse.green, diffuse.blue, diffuse.alpha};
        // A w of 0 makes this a direction, as in fixed-function GL: the light lies toward +Z and
        // shines along -Z.
        const float towards[4] = {0.0f, 0.0f, 1.0f, 0.0f};
        r.setLightParams(index, Defs::kLightDiffuse, colour);
        r.setLightParams(index, Defs::kLightPosition, towards);
    }

    static std::vector<uint8_t> pixel(const Platform::Gl::FrameImage& frame, unsigned x, unsigned y)
    {
        // Copies the four RGBA bytes at (x, y) so that pixels compare as vectors.
        const uint8_t* p = frame.Pixel(x, y);
        return {p[0], p[1], p[2], p[3]};
    }
};

TEST_F(TXGLES20DrawTest, EveryBuiltInAndBundledProgramCompilesAndLinks)
{
    // Each built-in fixed-function program must exist and report that it compiled.
    for (int p = 0; p < TXGLES20ShaderCode::kProgramCount; ++p) {
        ASSERT_NE(renderer().getFFPProgram(p), nullptr);
        EXPECT_TRUE(renderer().getFFPProgram(p)->isCompiled()) << "built-in program " << p;
    }
    TXFileManager* files = TXFileManager::getInstance();
    // The bundled shaders are found through the application search location added here.
    files->addSearchLocation(TXFileManager::kLocationApplication, DAVIVOV_BUNDLE_DIR "/Vantry");
    const char* names[] = {"simple", "basic3d", "lightmap", "global_illum", "global_illum_tex",
        "global_illum_nm", "global_illum_tex_nm", "global_illum_tex_nm_sm", "global_illum_tex_sm",
        "board", "dice"};
    for (const char* name : names) {
        const std::string file = std::string("shader_") + name;
        TXSmartPointer<TXShaderProgram> program(
            TXShaderManager::loadProgram("shaders/", file.c_str(), "bin"));
        ASSERT_NE(program.get(), nullptr) << file;
        // Each bundled program must return 1 from compile().
        EXPECT_EQ(program->compile(), 1) << file;
    }
    // Shuts the file manager down so that the added search location does not outlast the test.
    TXFileManager::shutdown();
}

TEST_F(TXGLES20DrawTest, LitTexturedQuadMatchesItsPicture)
{
    // A 4 x 4 checker of orange and teal, lit by one light from the front at
    // three quarters, on a grey ambient.
    std::vector<uint8_t> checker;
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            // An odd x + y picks teal and an even one picks orange, so neighbouring texels always
            // differ.
            const bool odd = (x + y) % 2 != 0;
            checker.insert(checker.end(),
                {static_cast<uint8_t>(odd ? 40 : 240), static_cast<uint8_t>(odd ? 180 : 140),
                    static_cast<uint8_t>(odd ? 170 : 30), 255});
        }
    }
    TXSmartPointer<TXTexture> texture = makeTexture(4, 4, checker);
    begin({0.1f, 0.1f, 0.2f, 1.0f});
    TXRenderer& r = renderer();
    r.enableCap(Defs::kCapLighting);
    const float ambient[4] = {0.2f, 0.2f, 0.2f, 1.0f};
    r.setLightModelAmbient(ambient);
    r.enableLight(0);
    light(0, {0.75f, 0.75f, 0.75f, 1.0f});
    r.enableTexture(0);
    r.bindTexture(0, texture.get());
    drawQuad(true);
    EXPECT_TRUE(TestSupport::MatchesGolden(ReadFrame(), "engine/lit_textured_quad.png", 2));
}

TEST_F(TXGLES20DrawTest, AlphaTestDiscardsFragmentsAtOrBelowTheReference)
{
    // Left half of the texture transparent, right half opaque.
    std::vector<uint8_t> halves;
    // Two columns: texels with x 0 get alpha 0, and texels with x 1 get alpha 255.
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 2; ++x)
            halves.insert(halves.end(), {255, 255, 255, static_cast<uint8_t>(x == 0 ? 0 : 255)});
    }
    TXSmartPointer<TXTexture> texture = makeTexture(2, 2, halves);
    begin({1.0f, 0.0f, 0.0f, 1.0f});
    TXRenderer& r = renderer();
    r.enableTexture(0);
    r.bindTexture(0, texture.get());
    r.enableCap(Defs::kCapAlphaTest);
    // Only fragments with alpha above 0.5 pass, so alpha 0 is dropped and alpha 255 is kept.
    r.setAlphaFunc(Defs::kGreater, 0.5f);
    drawQuad(true);
    const Platform::Gl::FrameImage frame = ReadFrame();
    // The quad spans roughly pixels 6 to 58. x 16 therefore lies over the transparent left half
    // and shows the red clear colour, while x 48 shows the opaque white texel.
    EXPECT_EQ(pixel(frame, 16, 32), (std::vector<uint8_t> {255, 0, 0, 255})) << "discarded";
    EXPECT_EQ(pixel(frame, 48, 32), (std::vector<uint8_t> {255, 255, 255, 255})) << "kept";

    // Without the test the transparent half is drawn too.
    r.disableCap(Defs::kCapAlphaTest);
    r.clear(Defs::kClearColorDepth);
    drawQuad(true);
    // With the test off, the transparent texel is written, its alpha of 0 included.
    EXPECT_EQ(pixel(ReadFrame(), 16, 32), (std::vector<uint8_t> {255, 255, 255, 0}));
}

TEST_F(TXGLES20DrawTest, DisabledLightContributesNothing)
{
    TXRenderer& r = renderer();
    const float ambient[4] = {0.1f, 0.1f, 0.1f, 1.0f};
    // Each call rebuilds the whole state from begin(), gives light 1 a colour and then disables
    // it.
    auto draw = [&](const TXColor& second) {
        begin({0, 0, 0, 1});
        r.enableCap(Defs::kCapLighting);
        r.setLightModelAmbient(ambient);
        r.enableLight(0);
        light(0, {0.4f, 0.4f, 0.4f, 1.0f});
        light(1, second);
        r.disableLight(1);
        drawQuad(false);
        return ReadFrame();
    };
    const Platform::Gl::FrameImage dark = draw({0, 0, 0, 1});
    const Platform::Gl::FrameImage bright = draw({1, 1, 1, 1});
    // Identical pixels, whether light 1 is black or white, show that a disabled light's colour is
    // ignored.
    EXPECT_EQ(pixel(dark, 32, 32), pixel(bright, 32, 32));
    EXPECT_GT(pixel(dark, 32, 32)[0], 30) << "light 0 lights the quad";

    // Light 1 still holds the white colour from the second draw, so switching it on raises the
    // centre's red by more than 100.
    r.enableLight(1);
    r.clear(Defs::kClearColorDepth);
    drawQuad(false);
    EXPECT_GT(pixel(ReadFrame(), 32, 32)[0], pixel(dark, 32, 32)[0] + 100) << "light 1 on";
}

TEST_F(TXGLES20DrawTest, CommitStateRestoresStateChangedBehindTheRenderer)
{
    begin({0, 0, 0, 1});
    drawQuad(false);
    const Platform::Gl::FrameImage expected = ReadFrame();

    // Other drawing code leaves blending, a colour mask, no program and a
    // scissor box behind.
    Qorv::Graphics::IOpenGLES20& gl = this->gl();
    gl.glEnable(GL_BLEND);
    gl.glBlendFunc(GL_ZERO, GL_ZERO);
    gl.glColorMask(GL_FALSE, GL_TRUE, GL_FALSE, GL_TRUE);
    gl.glEnable(GL_SCISSOR_TEST);
    gl.glScissor(0, 0, 1, 1);
    gl.glUseProgram(0);
    gl.glDisableVertexAttribArray(0);

    // commitState re-sends the whole state, so the blending, colour mask, scissor box, missing
    // program and disabled array set directly on GL no longer affect the draw.
    renderer().commitState();
    renderer().clear(Defs::kClearColorDepth);
    drawQuad(false);
    const Platform::Gl::FrameImage again = ReadFrame();
    // The whole frame must equal the one drawn before GL was disturbed, and the unlit, untextured
    // centre is opaque white.
    EXPECT_EQ(again.pixels, expected.pixels);
    EXPECT_EQ(pixel(again, 32, 32), (std::vector<uint8_t> {255, 255, 255, 255}));
}

} // namespace
