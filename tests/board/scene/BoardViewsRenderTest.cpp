// The loaded board seen through its first camera, headless, against
// reference pictures.
#include "BoardSceneFixture.h"

#include "engine/txscreen/TXDeviceInfo.h"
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
    }
    void TearDown() override
    {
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
        EXPECT_TRUE(TestSupport::MatchesGolden(draw(), c.golden, 8));
    }
}

} // namespace
} // namespace BoardSceneTest
