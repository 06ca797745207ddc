// The window implementation runs here on SDL's off-screen video driver, which
// gives a real SDL window and GL ES context without a display server.
#include "platform/gl/GlContextBackends.h"

#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <cstdlib>

namespace {

using Platform::Gl::GlContextOptions;
using Platform::Gl::SurfaceKind;

// Runs the window backend on SDL's off-screen driver and skips, rather than fails, where no window
// with GL ES can be created.
class WindowGlContextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Must be set before the context is created, since SDL reads the driver choice when the
        // window is made.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        GlContextOptions options;
        options.kind = SurfaceKind::kWindow;
        options.width = 32;
        options.height = 16;
        std::string error;
        m_context = Platform::Gl::CreateGlContext(options, &error);
        if (!m_context)
            GTEST_SKIP() << "no SDL window with GL ES here: " << error;
    }
    // Removes the driver override so later tests see the environment without it.
    void TearDown() override { unsetenv("SDL_VIDEODRIVER"); }

    std::unique_ptr<Platform::Gl::IGlContext> m_context;
};

// Clears to green and reads the bottom-right pixel (31, 15): green is 255 and red is 0. Once
// released, the context can no longer present.
TEST_F(WindowGlContextTest, DrawsReadsBackAndPresents)
{
    EXPECT_EQ(m_context->Kind(), SurfaceKind::kWindow);
    EXPECT_NE(m_context->NativeWindow(), nullptr);
    EXPECT_EQ(m_context->Width(), 32u);
    EXPECT_EQ(m_context->Height(), 16u);
    glClearColor(0, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    Platform::Gl::FrameImage frame;
    ASSERT_TRUE(m_context->ReadPixels(frame));
    ASSERT_EQ(frame.width, 32u);
    EXPECT_EQ(frame.Pixel(31, 15)[1], 255);
    EXPECT_EQ(frame.Pixel(31, 15)[0], 0);
    EXPECT_TRUE(m_context->Present());
    m_context->ReleaseCurrent();
    EXPECT_FALSE(m_context->Present());
}

// Removes both display variables so that no window backend can be found, then expects the default
// options to produce a headless context, described as "headless".
TEST(GlContextChoice, AutoFallsBackToHeadlessWithoutADisplay)
{
    const char* names[] = {"DISPLAY", "WAYLAND_DISPLAY"};
    std::string saved[2];
    for (int i = 0; i < 2; ++i) {
        const char* value = std::getenv(names[i]);
        saved[i] = value ? value : "";
        unsetenv(names[i]);
    }
    GlContextOptions options;
    options.width = 8;
    options.height = 8;
    std::string error;
    auto context = Platform::Gl::CreateGlContext(options, &error);
    // Puts back the saved values before any skip or check. A variable that was unset or empty
    // before stays unset.
    for (int i = 0; i < 2; ++i) {
        if (!saved[i].empty())
            setenv(names[i], saved[i].c_str(), 1);
    }
    if (!context)
        GTEST_SKIP() << "no headless GL on this host: " << error;
    EXPECT_EQ(context->Kind(), SurfaceKind::kHeadless);
    EXPECT_NE(context->Description().find("headless"), std::string::npos);
}

} // namespace
