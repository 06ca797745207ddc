/*
 * Tests the headless GL context through the `HeadlessGlTest` fixture, which supplies `Context()`
 * and `ReadFrame()` for a surface of the size each fixture asks for. The tests clear known
 * colours, read frames back and compare them with fixed pixels or a reference PNG. They also check
 * that reading restores GL state, that resizing keeps the context, and that a released context
 * refuses to read or present. Further tests cover a second context being destroyed and a
 * zero-sized surface being refused at creation.
 */
#include "platform/gl/GlContextBackends.h"
#include "support/GoldenImage.h"
#include "support/HeadlessGlTest.h"

#include <GLES2/gl2.h>

namespace {

using Platform::Gl::FrameImage;
using Platform::Gl::GlContextOptions;
using Platform::Gl::SurfaceKind;

// Clears the four quadrants of a 16x8 surface to four colours with scissored
// clears: red top left, green top right, blue bottom left, white bottom right.
void ClearQuadrants(unsigned width, unsigned height)
{
    // GL scissor origins count from the bottom-left corner, so y = h is the top half. For 16 x 8,
    // w = 8 and h = 4, and red covers x 0..7, y 4..7 in GL terms.
    struct Quadrant {
        GLint x, y;
        float r, g, b;
    };
    const GLint w = GLint(width / 2);
    const GLint h = GLint(height / 2);
    const Quadrant quadrants[]
        = {{0, h, 1, 0, 0}, {w, h, 0, 1, 0}, {0, 0, 0, 0, 1}, {w, 0, 1, 1, 1}};
    // Scissoring limits each clear to its own quadrant; without it, every clear would cover the
    // whole surface and only white would remain.
    glEnable(GL_SCISSOR_TEST);
    for (const Quadrant& q : quadrants) {
        glScissor(q.x, q.y, w, h);
        glClearColor(q.r, q.g, q.b, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // Turned off again so that later clears in the test fill the whole surface.
    glDisable(GL_SCISSOR_TEST);
}

class HeadlessGlContextTest : public TestSupport::HeadlessGlTest {
protected:
    HeadlessGlContextTest()
        : HeadlessGlTest(16, 8)
    {
    }
};

// Red at `Pixel(0, 0)` shows that row 0 of the read frame is the top row, although GL stores rows
// bottom first; tolerance 0 means an exact match with the reference.
TEST_F(HeadlessGlContextTest, ReadsFramesBackTopRowFirst)
{
    EXPECT_EQ(Context().Kind(), SurfaceKind::kHeadless);
    EXPECT_EQ(Context().NativeWindow(), nullptr);
    ClearQuadrants(16, 8);
    const FrameImage frame = ReadFrame();
    ASSERT_EQ(frame.width, 16u);
    ASSERT_EQ(frame.height, 8u);
    const uint8_t topLeft[] = {255, 0, 0, 255};
    EXPECT_EQ(0, memcmp(frame.Pixel(0, 0), topLeft, 4));
    EXPECT_TRUE(TestSupport::MatchesGolden(frame, "gl/headless_quadrants.png", 0));
    EXPECT_TRUE(Context().Present());
}

// Binds its own 4 x 4 framebuffer and sets the pack alignment to 8, then reads. The frame is still
// the context's 16-pixel-wide surface, and afterwards both the binding and the alignment are back
// to the test's values.
TEST_F(HeadlessGlContextTest, ReadingLeavesTheBoundFramebufferAlone)
{
    GLuint texture = 0;
    GLuint framebuffer = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 8);

    EXPECT_EQ(ReadFrame().width, 16u);
    GLint bound = 0;
    GLint alignment = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    EXPECT_EQ(GLuint(bound), framebuffer);
    EXPECT_EQ(alignment, 8);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(1, &texture);
}

// The texture name is generated before the resize and becomes a texture when it is bound
// afterwards; GL reports a name as a texture only after its first bind. This shows that the same
// context and its names survive the new surface.
TEST_F(HeadlessGlContextTest, ResizeReplacesTheSurfaceAndKeepsTheContext)
{
    GLuint texture = 0;
    glGenTextures(1, &texture);
    ASSERT_TRUE(Context().Resize(40, 30));
    EXPECT_EQ(Context().Width(), 40u);
    EXPECT_EQ(Context().Height(), 30u);
    EXPECT_EQ(glIsTexture(texture), GL_FALSE); // never bound, so not yet a texture
    glBindTexture(GL_TEXTURE_2D, texture);
    EXPECT_EQ(glIsTexture(texture), GL_TRUE);
    const FrameImage frame = ReadFrame();
    EXPECT_EQ(frame.width, 40u);
    EXPECT_EQ(frame.height, 30u);

    // A zero side and a width of 0x80000000 are both refused; the `Width` check below shows that a
    // refused resize leaves the 40 x 30 surface in place.
    for (const auto& size : {std::pair {0u, 10u}, std::pair {10u, 0u}, std::pair {0x80000000u, 1u}})
        EXPECT_FALSE(Context().Resize(size.first, size.second)) << size.first << "x" << size.second;
    EXPECT_EQ(Context().Width(), 40u);
    glDeleteTextures(1, &texture);
}

TEST_F(HeadlessGlContextTest, ReleasedContextNeitherReadsNorPresents)
{
    // Without a current context, `ReadPixels` fails and leaves the frame empty, and `Present`
    // fails too; `MakeCurrent` brings back both.
    Context().ReleaseCurrent();
    FrameImage frame;
    EXPECT_FALSE(Context().ReadPixels(frame));
    EXPECT_TRUE(frame.IsEmpty());
    EXPECT_FALSE(Context().Present());
    ASSERT_TRUE(Context().MakeCurrent());
    EXPECT_TRUE(Context().ReadPixels(frame));
}

// EGL shares one display between all contexts of a process; one context going
// away must leave the others working.
TEST_F(HeadlessGlContextTest, SecondContextOutlivesTheFirst)
{
    GlContextOptions options;
    options.kind = SurfaceKind::kHeadless;
    options.width = 8;
    options.height = 8;
    std::string error;
    auto second = Platform::Gl::CreateHeadlessGlContext(options, &error);
    ASSERT_NE(second, nullptr) << error;
    second.reset();

    // Makes the first context current again before drawing, then checks that the blue clear reads
    // back as 255.
    ASSERT_TRUE(Context().MakeCurrent());
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    const FrameImage frame = ReadFrame();
    ASSERT_FALSE(frame.IsEmpty());
    EXPECT_EQ(frame.Pixel(3, 3)[2], 255);
}

// No fixture here: the creation call itself must return null and explain, in its error text, that
// a side is 0.
TEST(HeadlessGlContextCreation, RefusesAnEmptySurface)
{
    GlContextOptions options;
    options.kind = SurfaceKind::kHeadless;
    options.width = 0;
    std::string error;
    EXPECT_EQ(Platform::Gl::CreateHeadlessGlContext(options, &error), nullptr);
    EXPECT_NE(error.find("side is 0"), std::string::npos) << error;
}

} // namespace
