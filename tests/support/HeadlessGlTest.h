#pragma once
// A test fixture that draws into an off-screen GL ES 2.0 context (EGL
// surfaceless, Mesa's software rasteriser). Each test gets a fresh context of
// the fixture's size, current on the test's thread. Where the host has no
// usable EGL, every test of the fixture is skipped with the reason. Asked for
// a window, the fixture opens the application's SDL window on SDL's
// off-screen video driver instead, so that a scene can be drawn through both
// of the application's paths.
//
//   class BatchTest : public TestSupport::HeadlessGlTest {
//   protected:
//       BatchTest() : HeadlessGlTest(128, 64) {}
//   };
//   TEST_F(BatchTest, Draws) { ...; EXPECT_TRUE(MatchesGolden(ReadFrame(), "gfx/x.png", 2)); }

#include "platform/gl/GlContext.h"

#include <gtest/gtest.h>

#include <memory>

namespace TestSupport {

class HeadlessGlTest : public ::testing::Test {
protected:
    explicit HeadlessGlTest(unsigned width = 64, unsigned height = 64,
        Platform::Gl::SurfaceKind kind = Platform::Gl::SurfaceKind::kHeadless);
    ~HeadlessGlTest() override;

    void SetUp() override;
    void TearDown() override;

    Platform::Gl::IGlContext& Context() { return *m_context; }
    // Framebuffer 0 as it is now, rows top to bottom; empty when it cannot be read.
    Platform::Gl::FrameImage ReadFrame();

private:
    unsigned m_width;
    unsigned m_height;
    Platform::Gl::SurfaceKind m_kind;
    std::unique_ptr<Platform::Gl::IGlContext> m_context;
};

} // namespace TestSupport
