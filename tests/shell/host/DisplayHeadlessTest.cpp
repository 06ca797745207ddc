/*
 * Drives the host's display module through a headless launch of the application delegate, with no
 * window. Each test launches a fresh delegate in SetUp, whose startup hooks register the display,
 * and then fetches the display from the delegate's module manager. TearDown undoes all of this: it
 * releases the display, destroys the delegate, clears the hooks and storage paths, and deletes the
 * scratch folder. The first test walks the view and graphics-context lifecycle, including refused
 * kinds, repeated calls and the shared ES2 context. The second clears the surface to a known
 * colour, reads it back, and checks that presenting writes those same pixels as a PNG frame.
 */
#include "platform/gl/GlContext.h"
#include "platform/os/FrameClock.h"
#include "platform/os/StoragePaths.h"
#include "shell/framework/display/DisplayIos.h"
#include "shell/framework/host/ES2Renderer.h"
#include "shell/framework/main/StartupHooks.h"
#include "shell/framework/module/ModuleManager.h"
#include "shell/host/AppDelegate.h"
#include "support/ReadPngFile.h"

#include <gtest/gtest.h>

#include <GLES2/gl2.h>
#include <filesystem>
#include <memory>
#include <unistd.h>

namespace {

using namespace Qorv::Brisel;

// A headless launch whose game hook registers the display; the display is
// fetched, then released before the delegate goes.
class HeadlessDisplay : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps concurrent test processes from sharing one scratch folder, which
        // TearDown deletes whole.
        mDirectory = std::filesystem::temp_directory_path()
            / ("davivov-display-" + std::to_string(getpid()));
        std::filesystem::create_directories(mDirectory);
        // Bundle and data directories both point at the scratch folder, so whatever the launch
        // reads or writes stays inside it.
        Platform::Os::StoragePaths::SetBundleDirectory(mDirectory.c_str());
        Platform::Os::StoragePaths::SetDataDirectory(mDirectory.c_str());
        // Static, so the pointer handed to SetStartupHooks stays valid until TearDown clears it.
        static const StartupHooks kHooks {nullptr, [] { RegisterDisplayModule(0); }};
        SetStartupHooks(&kHooks);
        mOptions.surface = Platform::Gl::SurfaceKind::kHeadless;
        mOptions.width = 64;
        mOptions.height = 48;
        // The clock is passed by address, so it must outlive the delegate; members are destroyed
        // in reverse order of declaration, and mDelegate is declared after mClock.
        mOptions.clock = &mClock;
        // The second test expects the first presented frame at frames/frame_000000.png in this
        // folder.
        mOptions.framesDirectory = (mDirectory / "frames").string();
        mDelegate = std::make_unique<AppDelegate>();
        // A failed launch skips the test; GTEST_SKIP returns from SetUp, mDisplay stays null and
        // TearDown then skips the release.
        if (!mDelegate->didFinishLaunchingWithOptions(mOptions))
            GTEST_SKIP() << "no off-screen GL context on this host";
        // Each test asserts this pointer is non-null before using it.
        mDisplay
            = static_cast<IDisplay*>(mDelegate->system().GetModuleManager()->GetModule(400, 0));
    }
    void TearDown() override
    {
        if (mDisplay)
            mDelegate->system().GetModuleManager()->ReleaseModule(mDisplay);
        // Hooks and paths are cleared only after the delegate is gone, reversing SetUp's order.
        mDelegate.reset();
        SetStartupHooks(nullptr);
        Platform::Os::StoragePaths::SetBundleDirectory(nullptr);
        Platform::Os::StoragePaths::SetDataDirectory(nullptr);
        // The error_code overload reports a failed delete instead of throwing, so a leftover
        // folder cannot fail the test.
        std::error_code ignored;
        std::filesystem::remove_all(mDirectory, ignored);
    }

    std::filesystem::path mDirectory;
    Platform::Os::VirtualFrameClock mClock;
    HostLaunchOptions mOptions;
    std::unique_ptr<AppDelegate> mDelegate;
    IDisplay* mDisplay = nullptr;
};

TEST_F(HeadlessDisplay, MakesTheGLES2ViewAndContextOnce)
{
    ASSERT_NE(mDisplay, nullptr);
    EXPECT_EQ(mDisplay->GetWidth(), 64u);
    EXPECT_EQ(mDisplay->GetHeight(), 48u);
    // With no view yet, creating a context is refused.
    EXPECT_FALSE(mDisplay->CreateGraphicsContext(kGraphicsImplementationOpenGLES20, nullptr));
    // Only the OpenGL ES 2 view kind is accepted, and asking for it again once it exists still
    // returns true.
    EXPECT_FALSE(mDisplay->CreateView(kNativeViewTypeDSA));
    ASSERT_TRUE(mDisplay->CreateView(kNativeViewTypeOpenGLES2));
    EXPECT_TRUE(mDisplay->CreateView(kNativeViewTypeOpenGLES2)); // already there
    ASSERT_NE(mDisplay->GetMainView(), nullptr);
    EXPECT_EQ(mDisplay->GetMainView()->GetWidth(), 64u);
    // An out-of-range implementation value and DSA are both refused; ES 2.0 yields a context, but
    // only one at a time, as the false on the repeated call shows.
    EXPECT_FALSE(mDisplay->CreateGraphicsContext(GraphicsImplementationType(5), nullptr));
    EXPECT_FALSE(mDisplay->CreateGraphicsContext(kGraphicsImplementationDSA, nullptr));
    ASSERT_TRUE(mDisplay->CreateGraphicsContext(kGraphicsImplementationOpenGLES20, nullptr));
    EXPECT_FALSE(mDisplay->CreateGraphicsContext(kGraphicsImplementationOpenGLES20, nullptr));
    // Interfaces are looked up by name: only the ES 2.0 one exists, it vanishes with the context,
    // and a new context can be made afterwards.
    EXPECT_NE(mDisplay->GetGraphicsInterface("Qorv::Graphics::IOpenGLES20"), nullptr);
    EXPECT_EQ(mDisplay->GetGraphicsInterface("Qorv::Graphics::IOpenGLES11"), nullptr);
    mDisplay->DestroyGraphicsContext();
    EXPECT_EQ(mDisplay->GetGraphicsInterface("Qorv::Graphics::IOpenGLES20"), nullptr);
    EXPECT_TRUE(mDisplay->CreateGraphicsContext(kGraphicsImplementationOpenGLES20, nullptr));
    // Two renderers of the class share the first one's context while either lives.
    ES2Renderer* second = ES2Renderer::initUsingSharedContext(mDelegate->surface(), true, false);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->mainContext(), ES2Renderer::sharedContext());
    // Destroying the view does not clear the shared context, because second still holds it;
    // deleting second clears it to null.
    mDisplay->DestroyView();
    EXPECT_EQ(ES2Renderer::sharedContext(), mDelegate->surface());
    delete second;
    EXPECT_EQ(ES2Renderer::sharedContext(), nullptr);
}

TEST_F(HeadlessDisplay, ClearsPresentsAndWritesTheFrame)
{
    ASSERT_NE(mDisplay, nullptr);
    ASSERT_TRUE(mDisplay->CreateView(kNativeViewTypeOpenGLES2));
    auto* renderer = static_cast<DisplayIos*>(mDisplay)->GetRenderer();
    ASSERT_NE(renderer, nullptr);
    // The renderer's backing store takes the launch options' 64 by 48.
    EXPECT_EQ(renderer->backingWidth(), 64);
    EXPECT_EQ(renderer->backingHeight(), 48);
    // The context must be current for the raw gl calls below to reach this surface.
    mDisplay->MakeCurrent();
    // 0.2, 0.4 and 0.6 of 255 give 51, 102 and 153, and the checks allow 1 either way for
    // rounding.
    glClearColor(0.2f, 0.4f, 0.6f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    Platform::Gl::FrameImage drawn;
    // Read before presenting, so drawn holds exactly what was cleared.
    ASSERT_TRUE(mDelegate->surface()->ReadPixels(drawn));
    const uint8_t* pixel = drawn.Pixel(10, 10);
    EXPECT_NEAR(pixel[0], 51, 1);
    EXPECT_NEAR(pixel[1], 102, 1);
    EXPECT_NEAR(pixel[2], 153, 1);
    // Presenting writes the frame as a PNG into framesDirectory, numbered from 000000.
    mDisplay->SwapBuffers();
    mDisplay->ReleaseCurrentContext();

    Platform::Gl::FrameImage written;
    std::string error;
    ASSERT_TRUE(TestSupport::ReadPngFile(
        (mDirectory / "frames" / "frame_000000.png").string(), written, &error))
        << error;
    EXPECT_EQ(written.width, 64u);
    EXPECT_EQ(written.height, 48u);
    // Byte-for-byte equality shows the file holds exactly the pixels that were read back.
    EXPECT_EQ(written.pixels, drawn.pixels);
}

} // namespace
