/*
 * Gives each test its own GL context, built in SetUp from the size and surface kind fixed at
 * construction and dropped in TearDown. A window kind goes through SDL's off-screen driver and any
 * other kind through the headless backend; a failure skips the test with the reason.
 */
#include "support/HeadlessGlTest.h"

#include "platform/gl/GlContextBackends.h"

#include <cstdlib>

namespace TestSupport {

HeadlessGlTest::HeadlessGlTest(unsigned width, unsigned height, Platform::Gl::SurfaceKind kind)
    : m_width(width)
    , m_height(height)
    , m_kind(kind)
{
}

HeadlessGlTest::~HeadlessGlTest() = default;

void HeadlessGlTest::SetUp()
{
    Platform::Gl::GlContextOptions options;
    options.kind = m_kind;
    options.width = m_width;
    options.height = m_height;
    std::string error;
    if (m_kind != Platform::Gl::SurfaceKind::kWindow) {
        m_context = Platform::Gl::CreateHeadlessGlContext(options, &error);
        if (!m_context)
            GTEST_SKIP() << "no headless GL on this host: " << error;
        return;
    }
    // The window needs no display server on SDL's off-screen driver.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    m_context = Platform::Gl::CreateWindowGlContext(options, &error);
    // The driver variable is removed right after the attempt, whatever its outcome.
    unsetenv("SDL_VIDEODRIVER");
    if (!m_context)
        GTEST_SKIP() << "no SDL window with GL ES here: " << error;
}

void HeadlessGlTest::TearDown()
{
    m_context.reset();
}

Platform::Gl::FrameImage HeadlessGlTest::ReadFrame()
{
    Platform::Gl::FrameImage image;
    // Without a context the image stays default-constructed, the empty result the header
    // describes.
    if (m_context)
        m_context->ReadPixels(image);
    return image;
}

} // namespace TestSupport
