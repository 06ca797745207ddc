// The running game draws the board: a game of computer seats started from
// the menu loads the selected board-elements set and environment, and the
// first frame presented with the board loaded shows it.
#include "LaunchedGame.h"

#include "board/scene/SceneManager.h"
#include "flow/ControllerEvents.h"
#include "flow/GameController.h"
#include "flow/GameState.h"
#include "flow/UIManager.h"
#include "platform/gl/FrameImage.h"
#include "rules/SeatCodes.h"
#include "shell/framework/host/ES2Renderer.h"

#include <set>

namespace {

using namespace GameTest;

class RunningGameFrame : public LaunchedGame {
protected:
    void TearDown() override
    {
        ES2Renderer::SetPresentObserver(nullptr, nullptr);
        LaunchedGame::TearDown();
    }

    // Frames until `done` holds, at most `limit`; whether it came.
    template <typename Done> bool FramesUntil(Done done, int limit)
    {
        for (int i = 0; i < limit && !done(); ++i)
            Frames(1);
        return done();
    }

    // The setup the menus would make: two computer seats at the kitchen table.
    static void StartComputerGame(GameController& controller)
    {
        GameSetupData& setup = UIManager::m_GameSetupData;
        setup = GameSetupData();
        const char* const tokens[2] = {"Hat", "Car"};
        for (int k = 0; k < 2; ++k) {
            setup.slots[k].inGame = 1;
            setup.slots[k].human = 0;
            setup.slots[k].aiLevel = kAILevelNormal;
            setup.slots[k].tokenName = tokens[k];
            setup.slots[k].tokenNumber = int16_t(k);
        }
        setup.environmentName = "Kitchen";
        GameController::s_options.tutorialMode = OptionsData::kTutorialsOff;
        controller.enqueueEvent(kCtlStartNewGame, &setup);
    }
};

TEST_F(RunningGameFrame, TheFirstFrameWithTheBoardLoadedShowsIt)
{
    LAUNCH_OR_SKIP(320, 180);
    GameController* controller = GameController::sGameController;
    ASSERT_TRUE(FramesUntil([&] { return controller->getState() == kStateMainMenu; }, 120));
    StartComputerGame(*controller);
    BoardManager& board = controller->board();
    ASSERT_TRUE(FramesUntil([&] { return board.isBoardActive(); }, 120));

    EXPECT_EQ(board.getBoardElementsSetName(), GameController::getSelectedRuleSet());
    EXPECT_EQ(board.getMissingNodes(), "") << "the set and the environment load whole";
    EXPECT_TRUE(View().sceneManager()->isVisible());

    const Platform::Gl::FrameImage frame = NextPresentedFrame();
    ASSERT_FALSE(frame.IsEmpty());
    // Not black, and more than one flat colour: a drawn scene.
    unsigned lit = 0;
    std::set<unsigned> colours;
    for (unsigned y = 0; y < frame.height; ++y) {
        for (unsigned x = 0; x < frame.width; ++x) {
            const uint8_t* p = frame.Pixel(x, y);
            if (p[0] > 24 || p[1] > 24 || p[2] > 24)
                ++lit;
            colours.insert(
                unsigned(p[0] >> 4) << 8 | unsigned(p[1] >> 4) << 4 | unsigned(p[2] >> 4));
        }
    }
    EXPECT_GT(lit, frame.width * frame.height * 3 / 4);
    EXPECT_GE(colours.size(), 8u);
}

} // namespace
