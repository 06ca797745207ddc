#include "LaunchedGame.h"

#include "board/BoardManager.h"
#include "board/scene/SceneManager.h"
#include "core/trace/TraceTestSupport.h"
#include "engine/txrender/TXRenderer.h"
#include "engine/txscreen/TXDeviceInfo.h"
#include "flow/GameController.h"
#include "flow/GameState.h"
#include "flow/MainViewController.h"
#include "flow/UIManager.h"
#include "shell/framework/main/SystemIos.h"
#include "shell/framework/module/ModuleManager.h"

#include <gmock/gmock.h>

#include <fstream>
#include <vector>

namespace {

using namespace GameTest;
using Qorv::VantryDavivov::GameApplication;
using ::testing::ElementsAre;

class GameModuleStart : public LaunchedGame { };

TEST_F(GameModuleStart, ModulesAreCreatedInTheOrderTheModuleFetchesThem)
{
    LAUNCH_OR_SKIP();
    std::vector<int> types;
    for (auto* module : mDelegate->system().GetModuleManager()->GetLoadedModules())
        types.push_back(module->AsIModule()->GetTypeId());
    // The module itself, then the device and service modules this host has
    // (no accelerometer, vibrator, physical keyboard or battery on a desktop).
    EXPECT_THAT(types, ElementsAre(1000000, 300, 400, 1000, 1700, 1800, 1900));
    EXPECT_EQ(App().mAccelerometer, nullptr);
    EXPECT_EQ(App().mVibrator, nullptr);
    EXPECT_EQ(App().mPhysicalKeyboard, nullptr);
    EXPECT_EQ(App().mBattery, nullptr);
    EXPECT_EQ(App().mDeviceOrientation, 2);
}

TEST_F(GameModuleStart, TheDisplayGivesAGlEs20InterfaceByItsName)
{
    LAUNCH_OR_SKIP();
    EXPECT_EQ(GameApplication::mGraphicInterface, "Qorv::Graphics::IOpenGLES20");
    EXPECT_NE(GameApplicationGetGraphicsInterface("Qorv::Graphics::IOpenGLES20"), nullptr);
    EXPECT_EQ(GameApplicationGetGraphicsInterface("Qorv::Graphics::IOpenGLES11"), nullptr);
    ASSERT_NE(tarnex::TXRenderer::s_pInstance, nullptr);
    EXPECT_TRUE(tarnex::TXRenderer::s_pInstance->hasProgrammableShaders());
    EXPECT_TRUE(Qorv::VantryDavivov::bNormalOrientationIsLandscape);
    EXPECT_FALSE(App().m_bPortraitNatural);
    EXPECT_EQ(tarnex::TXDeviceInfo::s_orient, tarnex::kOrientationLandscape);
}

// A phone of 1136 x 640: class 2 (the smaller side between 540 and 1080)
// and the display scale 2048 / 1136.
TEST_F(GameModuleStart, SizeClassAndScaleFollowTheDisplay)
{
    LAUNCH_OR_SKIP(1136, 640);
    EXPECT_EQ(App().mWidth, 1136);
    EXPECT_EQ(App().mHeight, 640);
    EXPECT_EQ(App().GetScreenSize(), 2);
    EXPECT_FALSE(App().DeviceHasLargeScreen());
    EXPECT_FLOAT_EQ(App().mDisplayScale, 2048.0f / 1136.0f);
    EXPECT_FLOAT_EQ(GameApplicationGetWidth(), 1136.0f);
    EXPECT_FLOAT_EQ(GameApplicationGetHeight(), 640.0f);
}

// The board reads the module's size class and display-is-portrait flag: on
// this phone-sized display it starts on the half board, and the module's
// shutdown leaves the board's default (a tablet) again.
TEST_F(GameModuleStart, TheBoardSeesTheModulesSizeClassAndOrientation)
{
    LAUNCH_OR_SKIP(1136, 640);
    Frames(63);
    EXPECT_TRUE(BoardManager::IsHalfBoardByDefault());
    EXPECT_EQ(
        GameController::sGameController->board().getCameraZoomType(), BoardManager::kZoomHalfBoard);
    SceneManager::s_bPortraitDisplay = true;
    App().OnDisplayResize(nullptr, 1136, 640);
    EXPECT_FALSE(SceneManager::s_bPortraitDisplay) << "the display is wider than tall";
    mDelegate.reset();
    EXPECT_FALSE(BoardManager::IsHalfBoardByDefault());
}

TEST_F(GameModuleStart, InitShowsTheBackgroundAndSplashScreensAndCreatesTheGameFlow)
{
    LAUNCH_OR_SKIP();
    EXPECT_EQ(Calls("Screen1::show()"), 1);
    EXPECT_EQ(Calls("Screen0::show()"), 1);
    EXPECT_EQ(Calls("Lumora2D::InitGraphics2D()"), 1);
    EXPECT_EQ(Calls("DownloadManager::Init()"), 1);
    EXPECT_EQ(Calls("AdManager::Instantiate()"), 1);
    ASSERT_NE(App().GetAppDelegate(), nullptr);
    EXPECT_TRUE(Frame().isRunning());
    EXPECT_EQ(Frame().gameController(), GameController::sGameController);
    EXPECT_NE(UIManager::getInstance(), nullptr);
    EXPECT_EQ(View().loadStep(), VantryEAGLView::kFirstLoadStep);
    EXPECT_FALSE(mDelegate->system().IsKeepAwakeEnabled());
}

// The presenter's root view controller is the game view's: its view fills
// the engine's screen inside the game view, shown.
TEST_F(GameModuleStart, ThePresentersRootViewControllerRootsTheGameViewsTree)
{
    LAUNCH_OR_SKIP();
    MainViewController* root = View().mainViewController();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root, UIManager::getInstance()->m_pMainViewController);
    MPP_UIView* rootView = root->_get_view();
    EXPECT_EQ(rootView->superview, &View());
    EXPECT_EQ(rootView->_get_hidden(), 0);
    EXPECT_EQ(rootView->_get_frame().size.width, float(tarnex::TXDeviceInfo::s_screenWidth));
    EXPECT_EQ(rootView->_get_frame().size.height, float(tarnex::TXDeviceInfo::s_screenHeight));
    EXPECT_EQ(
        root->shouldAutorotateToInterfaceOrientation(UIInterfaceOrientationLandscapeRight), 1);
}

// "useOGLES2011" would ask for a context the display cannot make; the module
// refuses it and keeps GL ES 2.0.
TEST_F(GameModuleStart, TheGlEs11OptionIsRefusedAndGlEs20Kept)
{
    std::filesystem::path bundle = mData / "bundle";
    std::filesystem::create_directories(bundle);
    std::filesystem::copy_file(
        std::filesystem::path(DAVIVOV_BUNDLE_DIR) / "QorvMCore.ini", bundle / "QorvMCore.ini");
    std::ofstream(bundle / "GameApplication.ini") << "[default]\nuseOGLES2011=true\n";
    Platform::Os::StoragePaths::SetBundleDirectory(bundle.c_str());
    TraceTest::TraceCapture capture;
    LAUNCH_OR_SKIP();
    EXPECT_TRUE(App().GetApplicationProperties().GetPropertyAsBool("useOGLES2011"));
    ASSERT_TRUE(capture.IsActive());
    EXPECT_NE(capture.Text().find("\"useOGLES2011\" asks for GL ES 1.1"), std::string::npos)
        << capture.Text();
    EXPECT_EQ(GameApplication::mGraphicInterface, "Qorv::Graphics::IOpenGLES20");
    EXPECT_NE(tarnex::TXRenderer::s_pInstance, nullptr);
}

} // namespace
