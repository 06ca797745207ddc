/*
 * Follows the game view's staged loading on the virtual clock: each frame runs one load step,
 * starting at step -4, and tells the splash screen's loading bar. loadStep() names the step the
 * next frame will run. After n frames it reads n - 4, until frame 63 runs step 58 and it becomes
 * kLoadedStep. The tests check the bar positions from the call record and the work particular
 * steps leave behind, and they use initialLoad() to run a single step by hand.
 */
#include "LaunchedGame.h"

#include "board/scene/SceneManager.h"
#include "engine/tx2d/TXG2DUtil.h"
#include "engine/txcamera/TXAnimatedCamera.h"
#include "engine/txrender/TXShaderProgram.h"
#include "engine/txscreen/TXDeviceInfo.h"
#include "flow/CombatText.h"
#include "flow/GameController.h"
#include "flow/GameState.h"
#include "flow/MainViewController.h"
#include "flow/UIManager.h"
#include "flow/Utils.h"
#include "net/vNetFuns.h"
#include "objects/runtime/NSMutableArray.h"
#include "objects/views/UILabel.h"
#include "shell/game/app/ShaderManager.h"

#include <gmock/gmock.h>

#include <vector>

namespace {

using namespace GameTest;
using ::testing::ElementsAreArray;

class StagedLoader : public LaunchedGame {
protected:
    // The loading-bar positions the splash screen was given, in order.
    static std::vector<int> BarPositions()
    {
        std::vector<int> positions;
        // The prefix ends with the parenthesis, so setLoadStageCount calls do not match; std::stoi
        // reads the leading number and stops at the closing parenthesis.
        for (const std::string& call : Platform::Os::CallRecord::Calls()) {
            const std::string prefix = "Screen0::setLoadStage(";
            if (call.rfind(prefix, 0) == 0)
                positions.push_back(std::stoi(call.substr(prefix.size())));
        }
        return positions;
    }
};

TEST_F(StagedLoader, RunsOneStepPerFrameAndTellsTheBar)
{
    LAUNCH_OR_SKIP();
    Frames(1);
    EXPECT_EQ(View().loadStep(), -3);
    EXPECT_TRUE(BarPositions().empty()) << "nothing reaches the presenter at step -4";
    EXPECT_EQ(Calls("Lumora2D::Render()"), 1) << "the first frame is a loading frame";

    Frames(1);
    EXPECT_EQ(View().loadStep(), -2);
    EXPECT_EQ(Calls("Screen0::setLoadStageCount(61)"), 1);
    // The second frame sets the bar's count to 61 and sends position 0 twice.
    EXPECT_THAT(BarPositions(), ElementsAreArray({0, 0}));
    EXPECT_EQ(GameController::sGameController->m_bDrawViewTree, 0)
        << "the start-up event reached the controller in the same frame";
    EXPECT_EQ(Calls("Lumora2D::Render()"), 1) << "only the first frame draws the loading frame";

    Frames(60);
    // Sixty more frames: -2 + 60 = 58, the last step before loading ends.
    EXPECT_EQ(View().loadStep(), 58);
    Frames(1);
    EXPECT_EQ(View().loadStep(), VantryEAGLView::kLoadedStep);
    // 63 positions in all: 0 and 0, then 1 to 61, one for each later frame.
    std::vector<int> expected = {0, 0};
    for (int position = 1; position <= 61; ++position)
        expected.push_back(position);
    EXPECT_THAT(BarPositions(), ElementsAreArray(expected));

    Frames(3);
    EXPECT_EQ(View().loadStep(), VantryEAGLView::kLoadedStep);
    EXPECT_EQ(BarPositions().size(), expected.size()) << "loaded: no more steps";
    // The engine measures 30 frames a second from the virtual clock.
    EXPECT_NEAR(tarnex::TXG2DUtil::m_fFrameRate, 30.0f, 1e-2f) << "frames of the virtual clock";
}

TEST_F(StagedLoader, StepsDoTheirWork)
{
    LAUNCH_OR_SKIP();
    Frames(63);
    for (int i = 0; i < ShaderManager::kProgramCount; ++i) {
        tarnex::TXShaderProgram* program = ShaderManager::baseProgram(i);
        ASSERT_NE(program, nullptr) << ShaderManager::s_baseProgramAssets[i];
        EXPECT_TRUE(program->isCompiled()) << ShaderManager::s_baseProgramAssets[i];
        // The top 32 bits of each program's identifier carry its index in the base list.
        EXPECT_EQ(program->getIdentifier() >> 32, i);
    }
    EXPECT_NE(View().sceneGraph(), nullptr);
    ASSERT_NE(View().sceneManager(), nullptr);
    EXPECT_EQ(View().sceneManager()->getGameController(), GameController::sGameController);
    ASSERT_NE(View().freeLookCamera(), nullptr);
    EXPECT_FLOAT_EQ(View().freeLookCamera()->minPitch, -1.4835298f);
    EXPECT_EQ(GameController::getSelectedRuleSet(), "Devavor");
    EXPECT_NE(Utils::s_pParticleSystem, nullptr);
    EXPECT_NE(vNetFuns::getMyNetId(), 0u);
    // Index i of loadStepSeconds is step i - 4. Every recorded duration is non-negative, and index
    // 1, step -3, must have taken some time.
    for (int i = 0; i < VantryEAGLView::kLoadedStep - VantryEAGLView::kFirstLoadStep; ++i)
        EXPECT_GE(View().loadStepSeconds()[i], 0.0f) << "step " << i - 4;
    EXPECT_GT(View().loadStepSeconds()[1], 0.0f) << "step -3 compiles the programs";
}

// Step 6 builds the floating-text controller's views, step 7 releases them
// (the sanitizer build reports views kept), and the start of play builds
// them again into the root view controller's view.
TEST_F(StagedLoader, Step7ReleasesThePresentersViewsAndTheNextLoadBuildsThemAgain)
{
    LAUNCH_OR_SKIP();
    MainViewController* root = View().mainViewController();
    ASSERT_NE(root, nullptr);
    // Eleven frames ran steps -4 to 6, so step 7 is next and the views step 6 built are still
    // there.
    Frames(11);
    ASSERT_EQ(View().loadStep(), 7);
    auto* combat = static_cast<Qorv::VantryDavivov::CombatText*>(
        UIManager::getInstance()->m_viewControllers);
    ASSERT_NE(combat, nullptr);
    EXPECT_EQ(combat->runtimeClass(), Qorv::VantryDavivov::CombatText::staticClass());
    EXPECT_TRUE(combat->isViewLoaded());
    ASSERT_NE(combat->m_pLabel1, nullptr);
    EXPECT_EQ(combat->m_pLabel1->superview, combat->_get_view());
    const CGRect label = combat->m_pLabel1->_get_frame();
    // With a 1280-wide screen the expected origin is (1280 - 580) / 2 = 350.
    EXPECT_FLOAT_EQ(label.origin.x, (float(tarnex::TXDeviceInfo::s_screenWidth) - 580.0f) / 2.0f)
        << "centred on the screen";
    EXPECT_EQ(
        root->subControllers(), (std::vector<Qorv::VantryDavivov::BaseViewController*> {combat}));

    // This frame runs step 7. It unloads the presenter's views and leaves the root view with no
    // subviews.
    Frames(1);
    EXPECT_FALSE(combat->isViewLoaded());
    EXPECT_FALSE(combat->areViewsLoaded());
    EXPECT_EQ(combat->m_pLabel1, nullptr);
    EXPECT_EQ(root->_get_view()->subviews->count(), 0);

    // 12 + 51 = 63 frames, so loading has ended; loadViews() then puts the presenter's view back
    // as the root view's only subview.
    Frames(51);
    ASSERT_EQ(View().loadStep(), VantryEAGLView::kLoadedStep);
    combat->loadViews();
    EXPECT_TRUE(combat->areViewsLoaded());
    ASSERT_EQ(root->_get_view()->subviews->count(), 1);
    EXPECT_EQ(root->_get_view()->subviews->objectAt(0), combat->_get_view());
    ASSERT_NE(combat->m_pLabel1, nullptr);
    EXPECT_EQ(combat->_get_view()->subviews->count(), 2);
}

// State 1 comes at step 56; the controller's next poll moves on to the menu.
TEST_F(StagedLoader, TheControllerStartsAtStep56AndReachesTheMenuOnItsNextPoll)
{
    LAUNCH_OR_SKIP();
    Frames(60);
    ASSERT_EQ(View().loadStep(), 56);
    GameController* controller = GameController::sGameController;
    // With loadStep at 56, step 56 has not run yet, so the controller is not in kStateLoaded.
    EXPECT_NE(controller->getState(), kStateLoaded);
    View().initialLoad();
    EXPECT_EQ(View().loadStep(), 57);
    EXPECT_EQ(controller->getState(), kStateLoaded);
    // One poll of a thirtieth of a second moves it from kStateLoaded to the main menu.
    controller->update(1.0f / 30.0f);
    EXPECT_EQ(controller->getState(), kStateMainMenu);
}

} // namespace
