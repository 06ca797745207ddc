// The loaded board seen through its first camera, headless, drawn with the
// application's base programs as the running game draws it, against
// reference pictures.
#include "BoardSceneFixture.h"

#include "engine/txfile/TXFileManager.h"
#include "engine/txscreen/TXDeviceInfo.h"
#include "shell/game/app/ShaderManager.h"
#include "support/GoldenImage.h"

#include <gtest/gtest.h>

namespace BoardSceneTest {
namespace {

using tarnex::TXDeviceInfo;

class BoardViewsRenderTest : public BoardSceneFixture {
protected:
    BoardViewsRenderTest()
        : BoardSceneFixture(160, 120)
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

TEST_F(BoardViewsRenderTest, OverheadAndTableTopViews)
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

} // namespace
} // namespace BoardSceneTest
