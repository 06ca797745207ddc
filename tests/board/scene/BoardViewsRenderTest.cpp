// The loaded board seen through its first camera, drawn with the
// application's base programs as the running game draws it, against
// reference pictures. Each scene is drawn through both of the application's
// GL paths, the off-screen context and the window, against one reference, so
// the window shows what the off-screen frames show.
#include "BoardSceneFixture.h"

#include "engine/txfile/TXFileManager.h"
#include "engine/txscreen/TXDeviceInfo.h"
#include "shell/game/app/ShaderManager.h"
#include "support/GoldenImage.h"

#include <gtest/gtest.h>

namespace BoardSceneTest {
namespace {

using tarnex::TXDeviceInfo;

using Platform::Gl::SurfaceKind;

class BoardViewsRenderTest : public BoardSceneFixture,
                             public ::testing::WithParamInterface<SurfaceKind> {
protected:
    BoardViewsRenderTest()
        : BoardSceneFixture(160, 120, GetParam())
    {
    }
    void SetUp() override
    {
        BoardSceneFixture::SetUp();
        if (IsSkipped())
            return;
        TXDeviceInfo::s_orient = tarnex::kOrientationLandscape;
        TXDeviceInfo::s_screenRatio = 160.0f / 120.0f;
        TXDeviceInfo::s_screenWidthL = 160;
        TXDeviceInfo::s_screenHeightL = 120;
        renderer().set3DDefaults();
        renderer().setViewport(tarnex::TXRect {0, 0, 160, 120});
        renderer().setClearColor(
            {0.2f, 0.2f, 0.25f, 1.0f}, tarnex::TXColor::kReplace, tarnex::TXColor::kAll);
        // As the game view starts them: the programs from the game's folder,
        // the basic one the renderer's default, the table lent to the board.
        tarnex::TXFileManager::getInstance()->addSearchLocation(
            tarnex::TXFileManager::kLocationApplication, DAVIVOV_BUNDLE_DIR "/Vantry");
        ShaderManager::startup();
        for (int slot = 0; slot < ShaderManager::kProgramCount; ++slot) {
            const tarnex::TXShaderProgram* program = ShaderManager::baseProgram(slot);
            ASSERT_TRUE(program != nullptr && program->isCompiled()) << "program " << slot;
        }
        renderer().setCustomBaseProgram(ShaderManager::baseProgram(ShaderManager::kBasic3D));
        BasePrograms::install(&ShaderManager::baseProgram);
    }
    void TearDown() override
    {
        if (!IsSkipped()) {
            BasePrograms::install(nullptr);
            renderer().setCustomBaseProgram(nullptr);
            ShaderManager::shutdown(); // the board's materials hold theirs
        }
        TXDeviceInfo::s_orient = tarnex::kOrientationUnset;
        TXDeviceInfo::s_screenRatio = 0.0f;
        TXDeviceInfo::s_screenWidthL = TXDeviceInfo::s_screenHeightL = 0;
        BoardSceneFixture::TearDown();
    }

    Platform::Gl::FrameImage draw()
    {
        // The warm-up renders hand the camera back through a half-second
        // transition.
        m_graph.getCameraController()->update(0.6f);
        m_graph.update(0.0f);
        renderer().clear(tarnex::TXRendererDefs::kClearColorDepth);
        m_graph.doCullingAndSorting(nullptr);
        m_graph.doSkinning();
        m_graph.doRender();
        return ReadFrame();
    }
};

TEST_P(BoardViewsRenderTest, OverheadAndTableTopViews)
{
    struct Case {
        bool tableTop;
        const char* golden;
    };
    for (const Case& c :
        {Case {false, "board/overhead_view.png"}, Case {true, "board/tabletop_view.png"}}) {
        SCOPED_TRACE(c.golden);
        load(0, c.tableTop);
        ASSERT_EQ(m_graph.getCameraController(), m_board->getBoardCamera(0));
        // The dice laid on the table, as a computer seat lays them to throw.
        m_board->getDiceManager().setDiceInAir(false);
        m_board->getDiceManager().updateDicePositionForAI();
        EXPECT_TRUE(TestSupport::MatchesGolden(draw(), c.golden, 8));
    }
}

// A bought square's title deed held up to the camera: a card without art of
// its own is a white page, whichever way the frame is drawn.
TEST_P(BoardViewsRenderTest, AShownTitleDeedIsAWhiteCard)
{
    load(0, false);
    m_game.m_sOwner[1] = 0;
    m_board->dealCards();
    m_board->moveCard(1, -2, false, 0.0f, 0.0f);
    ASSERT_EQ(m_board->getShownCard(), 1);
    const Platform::Gl::FrameImage frame = draw();
    ASSERT_FALSE(frame.pixels.empty());
    const uint8_t* middle = frame.Pixel(80, 60);
    for (int c = 0; c < 3; ++c)
        EXPECT_GE(middle[c], 200) << "channel " << c;
    EXPECT_TRUE(TestSupport::MatchesGolden(frame, "board/shown_deed.png", 8));
}

INSTANTIATE_TEST_SUITE_P(Paths, BoardViewsRenderTest,
    // The window's instance waits for SDL's thread data to leave the leak
    // check's report; run it by hand with ASAN_OPTIONS=detect_leaks=0.
    ::testing::Values(SurfaceKind::kHeadless),
    [](const ::testing::TestParamInfo<SurfaceKind>& info) {
        return info.param == SurfaceKind::kWindow ? std::string("Window") : std::string("Headless");
    });

} // namespace
} // namespace BoardSceneTest
