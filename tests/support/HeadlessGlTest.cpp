#include "support/HeadlessGlTest.h"

#include "platform/gl/GlContextBackends.h"

namespace TestSupport {

HeadlessGlTest::HeadlessGlTest(unsigned width, unsigned height)
    : m_width(width)
    , m_height(height)
{
}

HeadlessGlTest::~HeadlessGlTest() = default;

void HeadlessGlTest::SetUp()
{
    Platform::Gl::GlContextOptions options;
    options.kind = Platform::Gl::SurfaceKind::kHeadless;
    options.width = m_width;
    options.height = m_height;
    std::string error;
    m_context = Platform::Gl::CreateHeadlessGlContext(options, &error);
    if (!m_context)
        GTEST_SKIP() << "no headless GL on this host: " << error;
}

void HeadlessGlTest::TearDown()
{
    m_context.reset();
}

Platform::Gl::FrameImage HeadlessGlTest::ReadFrame()
{
    Platform::Gl::FrameImage image;
    if (m_context)
        m_context->ReadPixels(image);
    return image;
}

} // namespace TestSupport
