// Rendering documents into textures on a headless context.
#include "gfx/gles/OpenGLES20.h"
#include "gfx/svg/SVGRenderOpenGLClass.h"
#include "support/GoldenImage.h"

#include "../GlesContextTest.h"
#include "../SvgDocuments.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

using Qorv::COM::AutoRefCount;
using Qorv::SVG::SVGConstClass;

// Images are solid 2x2 textures whose colour is named by the reference
// ("#RRGGBBAA"); "split:" references come with a separate alpha texture.
class TestRenderer : public Qorv::SVG::SVGRenderOpenGLClass {
public:
    using SVGRenderOpenGLClass::SVGRenderOpenGLClass;

    // Counts every call so a test can check how often each reference is loaded. It parses the
    // colour after a leading "split:" (six characters). A split reference gets an opaque colour
    // texture, plus a second texture whose red channel carries the parsed alpha. For example,
    // "split:#0000FF00" gives an opaque blue texture and an alpha texture with red 0. A plain
    // reference gets its own alpha, and 0 is written for the alpha texture.
    unsigned LoadImageIntoTexture(const std::string& reference, unsigned* alphaTexture) override
    {
        ++loads;
        // rfind starting at position 0 only matches at the very start, so this is a prefix test.
        const bool split = reference.rfind("split:", 0) == 0;
        const tq::math::vpu::Vector4 c
            = Qorv::SVG::SVGParserImplClass::ParseColour(split ? reference.substr(6) : reference);
        const uint8_t rgba[4]
            = {uint8_t(c.x), uint8_t(c.y), uint8_t(c.z), uint8_t(split ? 255 : c.w)};
        *alphaTexture = split ? Solid(uint8_t(c.w), 0, 0, 255) : 0;
        return Solid(rgba[0], rgba[1], rgba[2], rgba[3]);
    }
    // Each handed-back texture is recorded before deletion, so
    // ImagesAreLoadedOncePerReferenceAndHandedBack can count colour and alpha textures together.
    void FinishedWithTexture(unsigned texture) override
    {
        finished.push_back(texture);
        m_gl->glDeleteTextures(1, &texture);
    }

    int loads = 0;
    std::vector<unsigned> finished;

private:
    // The GL default minifying filter expects mipmaps, and a texture with only level 0 would be
    // incomplete. Setting both filters to GL_NEAREST makes the single-level upload usable and
    // returns the colour exactly.
    unsigned Solid(uint8_t r, uint8_t g, uint8_t b, uint8_t a)
    {
        const uint8_t pixels[16] = {r, g, b, a, r, g, b, a, r, g, b, a, r, g, b, a};
        GLuint texture = 0;
        m_gl->glGenTextures(1, &texture);
        m_gl->glBindTexture(GL_TEXTURE_2D, texture);
        m_gl->glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        m_gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        m_gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        return texture;
    }
};

class SVGRenderTest : public GfxTest::GlesContextTest {
protected:
    void SetUp() override
    {
        GlesContextTest::SetUp();
        // Without a context from the base class there is no renderer, and every test is skipped
        // before touching m_renderer.
        if (IsSkipped())
            return;
        m_renderer
            = AutoRefCount<TestRenderer>(Qorv::SVG::SVGNew<TestRenderer>(nullptr, 4, m_gl.get()));
    }
    // Reverses SetUp: the renderer, whose texture deletes go through m_gl, is released before the
    // base class tears down.
    void TearDown() override
    {
        m_renderer.reset();
        GlesContextTest::TearDown();
    }

    // A width or height of -1 is passed straight to SetRequestedSize. ASSERT_TRUE here only
    // returns from this helper, so a failed parse still lets the calling test run on.
    void Render(const std::string& document, int width = -1, int height = -1)
    {
        AutoRefCount<SVGConstClass> root(GfxTest::ParseSvg(document).get());
        ASSERT_TRUE(root);
        m_renderer->SetRequestedSize(width, height);
        m_renderer->RenderDocument(root);
    }
    // The render texture as RGBA rows, top row first (document top).
    Platform::Gl::FrameImage ReadTexture()
    {
        Platform::Gl::FrameImage image;
        image.Allocate(unsigned(m_renderer->TextureWidth()), unsigned(m_renderer->TextureHeight()));
        // The current binding is saved and restored, so reading the texture leaves whatever
        // framebuffer the caller had bound. glReadPixels returns the bottom row first, which is
        // why the rows are flipped afterwards.
        GLint previous = 0;
        m_gl->glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
        m_gl->glBindFramebuffer(GL_FRAMEBUFFER, m_renderer->Framebuffer());
        m_gl->glReadPixels(0, 0, GLsizei(image.width), GLsizei(image.height), GL_RGBA,
            GL_UNSIGNED_BYTE, image.pixels.data());
        m_gl->glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
        image.FlipRows(); // the document's top is drawn at the texture's top row
        return image;
    }
    // Loose thresholds accept pixels that are not exactly 255/0/0.
    static bool IsRed(const uint8_t* p) { return p[0] > 200 && p[1] < 60 && p[2] < 60; }

    AutoRefCount<TestRenderer> m_renderer;
};

TEST_F(SVGRenderTest, RectCoversThePixelsOfItsSnappedQuad)
{
    Render("<svg width=\"100\" height=\"100\"><rect x=\"10\" y=\"10\" width=\"50\" height=\"50\" "
           "fill=\"#FF0000\"/></svg>");
    // The 100-wide document is rounded up to a 128-wide texture, a scale of 1.28. The rect's edges
    // at 10 and 60 land at 12.8 and 76.8, so columns and rows 13 through 76 are red and 12 and 77
    // are not.
    ASSERT_EQ(m_renderer->TextureWidth(), 128);
    const Platform::Gl::FrameImage image = ReadTexture();
    for (unsigned y : {13u, 40u, 76u}) {
        for (unsigned x : {12u, 13u, 76u, 77u}) {
            const bool inside = x >= 13 && x <= 76;
            EXPECT_EQ(IsRed(image.Pixel(x, y)), inside) << x << "," << y;
        }
    }
    EXPECT_FALSE(IsRed(image.Pixel(40, 12)));
    EXPECT_FALSE(IsRed(image.Pixel(40, 77)));
    EXPECT_EQ(image.Pixel(100, 100)[1], 255); // cleared to white
}

// A positive request wins and is rounded up: 300 gives 512. A request of 0 or -1 falls back to the
// document size: 1000x700 becomes 1024x1024, since 700 also rounds to 1024. A zero document width
// stays 0. DocumentWidth always reports the document's own width.
TEST_F(SVGRenderTest, TextureSizeFromTheRequestOrTheDocument)
{
    struct Case {
        int docW, docH, requestW, requestH, textureW, textureH;
    } cases[] = {
        {1000, 700, 300, 300, 512, 512},
        {1000, 700, 0, -1, 1024, 1024},
        {512, 1, -1, -1, 512, 1},
        {0, 16, -1, -1, 0, 16},
    };
    for (const Case& c : cases) {
        Render("<svg width=\"" + std::to_string(c.docW) + "\" height=\"" + std::to_string(c.docH)
                + "\"/>",
            c.requestW, c.requestH);
        EXPECT_EQ(m_renderer->TextureWidth(), c.textureW) << c.docW << "x" << c.docH;
        EXPECT_EQ(m_renderer->TextureHeight(), c.textureH) << c.docW << "x" << c.docH;
        EXPECT_EQ(m_renderer->DocumentWidth(), c.docW);
    }
    const std::pair<int, int> rounding[]
        = {{0, 0}, {1, 1}, {3, 4}, {300, 512}, {512, 512}, {513, 1024}};
    for (const auto& [value, power] : rounding)
        EXPECT_EQ(Qorv::SVG::SVGRenderOpenGLClass::RoundUpToPowerOfTwo(value), power) << value;
}

TEST_F(SVGRenderTest, AFurtherDocumentReplacesTheTextureAndRestoresTheGlState)
{
    // Viewport, scissor and clear colour are set to values unlike the renderer's, so the checks
    // below show the render put them back.
    m_gl->glViewport(1, 2, 30, 40);
    m_gl->glEnable(GL_SCISSOR_TEST);
    m_gl->glClearColor(0.25f, 0, 0, 1);
    Render("<svg width=\"16\" height=\"16\"><image xlink:href=\"#00FF00FF\" width=\"4\" "
           "height=\"4\"/></svg>");
    const unsigned framebuffer = m_renderer->Framebuffer();
    const unsigned first = m_renderer->RenderTexture();
    GLint viewport[4] = {};
    m_gl->glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 30);
    EXPECT_TRUE(m_gl->glIsEnabled(GL_SCISSOR_TEST));
    EXPECT_FALSE(m_gl->glIsEnabled(GL_BLEND));
    GLint bound = -1;
    m_gl->glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(bound, 0);
    Render("<svg width=\"16\" height=\"16\"/>");
    EXPECT_EQ(m_renderer->Framebuffer(), framebuffer);
    EXPECT_NE(m_renderer->RenderTexture(), 0u);
    // The old texture name still exists only when the second render reused it, so a replaced
    // texture must have been deleted.
    EXPECT_EQ(m_gl->glIsTexture(first), m_renderer->RenderTexture() == first ? GL_TRUE : GL_FALSE);
}

TEST_F(SVGRenderTest, ImagesAreLoadedOncePerReferenceAndHandedBack)
{
    Render("<svg width=\"64\" height=\"64\">"
           "<image xlink:href=\"#FF0000FF\" width=\"16\" height=\"16\"/>"
           "<image xlink:href=\"#FF0000FF\" x=\"32\" width=\"16\" height=\"16\"/>"
           "<image xlink:href=\"split:#0000FF00\" y=\"32\" width=\"16\" height=\"16\"/>"
           "<image xlink:href=\"split:#0000FFFF\" x=\"32\" y=\"32\" width=\"16\" "
           "height=\"16\"/></svg>");
    // Four images but three distinct references: the second red image reuses the first load.
    EXPECT_EQ(m_renderer->loads, 3);
    const Platform::Gl::FrameImage image = ReadTexture();
    // With a 64-wide texture the scale is 1, so (40,8) lies in the second red image at 32..48.
    EXPECT_TRUE(IsRed(image.Pixel(40, 8)));
    EXPECT_EQ(image.Pixel(8, 40)[2], 255); // alpha 0 from the alpha texture: white shows
    EXPECT_EQ(image.Pixel(8, 40)[0], 255);
    EXPECT_EQ(image.Pixel(40, 40)[0], 0); // opaque blue
    m_renderer->FreeCachedTextures();
    // Freeing the cache hands back each colour texture (three) and each alpha texture (two, from
    // the split references).
    EXPECT_EQ(m_renderer->finished.size(), 5u); // three images, two alpha textures
}

TEST_F(SVGRenderTest, OutlinesLinesAndTransparentFills)
{
    // The stroke is centred on the outline, so a width of 4 around x=10 spans 8..12. The line at
    // y=40 spans rows 38..42.
    Render("<svg width=\"64\" height=\"64\">"
           "<rect x=\"10\" y=\"10\" width=\"10\" height=\"10\" fill=\"none\" stroke=\"#0000FF\" "
           "stroke-width=\"4\"/>"
           "<line x1=\"30\" y1=\"40\" x2=\"60\" y2=\"40\" stroke=\"#FF0000\" stroke-width=\"4\"/>"
           "<rect x=\"40\" y=\"5\" width=\"10\" height=\"10\" fill=\"#00FF0003\"/></svg>");
    const Platform::Gl::FrameImage image = ReadTexture();
    EXPECT_EQ(image.Pixel(8, 15)[0], 0); // left bar covers 8..12
    EXPECT_EQ(image.Pixel(15, 15)[0], 255); // inside: no fill
    EXPECT_TRUE(IsRed(image.Pixel(45, 38)));
    EXPECT_TRUE(IsRed(image.Pixel(45, 41)));
    EXPECT_FALSE(IsRed(image.Pixel(45, 43)));
    EXPECT_EQ(image.Pixel(45, 10)[0], 0); // alpha 3/255 is above 0.01: drawn
}

TEST_F(SVGRenderTest, BoardDocumentMatchesItsReference)
{
    std::ifstream in(DAVIVOV_BUNDLE_DIR "/ResourceFolder/BoardElements/Devavor/board.svg");
    ASSERT_TRUE(in) << "the bundle's board document is built by the bundle targets";
    // The extra parentheses around the first iterator keep this from parsing as a function
    // declaration. It reads the whole file into the string.
    const std::string document(
        (std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Render(document, 256, 256);
    EXPECT_TRUE(TestSupport::MatchesGolden(ReadTexture(), "gfx/board.png", 8));
}

} // namespace
