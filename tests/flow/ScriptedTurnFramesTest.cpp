// One scripted turn of the running game on the 3-D board: the application
// launched off-screen on a virtual clock, a human seat rolls (the dice are
// thrown on the board), its token walks, it buys the square it lands on,
// builds three houses on a group it holds and ends its turn. Every frame is
// written as a PNG under the build folder ("scripted-turn/"); a few of them
// are compared with reference pictures.
#include "shell/game/LaunchedGame.h"

#include "board/BoardManager.h"
#include "engine/txutility/TXUtil.h"
#include "flow/ControllerEvents.h"
#include "flow/GameController.h"
#include "flow/GameState.h"
#include "flow/UIManager.h"
#include "flow/events/Records.h"
#include "platform/gl/FrameImage.h"
#include "platform/gl/PngFile.h"
#include "rules/Player.h"
#include "rules/SeatCodes.h"
#include "shell/framework/host/ES2Renderer.h"
#include "support/GoldenImage.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace GameTest;

constexpr unsigned kWidth = 320;
constexpr unsigned kHeight = 180;
constexpr unsigned kSeed = 5;
constexpr int kFrameLimit = 900;
// Channel difference allowed per pixel: edges of the rasterised scene
// may shift by a shade.
constexpr unsigned kTolerance = 8;
// The group the human holds whole from the start, to build on.
constexpr short kBuildGroup = 8;

class ScriptedTurn : public LaunchedGame {
protected:
    void SetUp() override
    {
        LaunchedGame::SetUp();
        mFramesDir = std::filesystem::path(DAVIVOV_TEST_OUTPUT_DIR) / "scripted-turn";
        std::error_code ignored;
        std::filesystem::remove_all(mFramesDir, ignored);
        std::filesystem::create_directories(mFramesDir, ignored);
        tarnex::TXUtil::seedForReplay(kSeed, int(kSeed));
    }
    void TearDown() override
    {
        ES2Renderer::SetPresentObserver(nullptr, nullptr);
        LaunchedGame::TearDown();
        tarnex::TXUtil::endReplay();
    }

    // One frame; the presented picture is kept (with the one before) and
    // written out.
    void RecordFrame()
    {
        mPrevious = std::move(mLast);
        mLast = NextPresentedFrame();
        if (mLast.IsEmpty())
            return;
        char name[32];
        std::snprintf(name, sizeof name, "frame_%04d.png", mFrame);
        std::string error;
        EXPECT_TRUE(Platform::Gl::WritePngFile((mFramesDir / name).string(), mLast, &error))
            << error;
        ++mFrame;
    }

    // The setup the menus would make: the human at seat 0, a computer at 1.
    static void StartGame(GameController& controller)
    {
        GameSetupData& setup = UIManager::m_GameSetupData;
        setup = GameSetupData();
        const char* const tokens[2] = {"Hat", "Car"};
        for (int k = 0; k < 2; ++k) {
            setup.slots[k].inGame = 1;
            setup.slots[k].human = k == 0;
            setup.slots[k].aiLevel = kAILevelNormal;
            setup.slots[k].tokenName = tokens[k];
            setup.slots[k].tokenNumber = int16_t(k);
        }
        setup.environmentName = "Kitchen";
        GameController::s_options.tutorialMode = OptionsData::kTutorialsOff;
        controller.enqueueEvent(kCtlStartNewGame, &setup);
    }

    std::filesystem::path mFramesDir;
    Platform::Gl::FrameImage mLast;
    Platform::Gl::FrameImage mPrevious;
    int mFrame = 0;
};

TEST_F(ScriptedTurn, RollMoveBuyBuildEnd)
{
    LAUNCH_OR_SKIP(kWidth, kHeight);
    GameController* controller = GameController::sGameController;
    ASSERT_NE(controller, nullptr);
    BoardManager& board = controller->board();
    enum Step { kMenu, kHud, kRoll, kDice, kBuy, kBuild, kBuilding, kEnd, kNextSeat, kDone };
    Step step = kMenu;
    int nextSeatFrames = 0;
    // The pictures of the turn's moments, compared at the end.
    std::vector<std::pair<std::string, Platform::Gl::FrameImage>> moments;
    for (int i = 0; i < kFrameLimit && step != kDone; ++i) {
        RecordFrame();
        NetGame& game = controller->game();
        const int state = controller->getState();
        const bool ours = game.getCurrentPlayerID() == 0;
        const bool still = !board.isAnimating();
        switch (step) {
        case kMenu:
            if (state == kStateMainMenu) {
                StartGame(*controller);
                step = kHud;
            }
            break;
        case kHud:
            // The HUD is in place once the board has loaded; the human holds
            // a whole group to build on.
            if (state == kStateNewGame && controller->m_bNewGamePending == 0
                && controller->m_bBoardLoading == 0) {
                controller->enqueueEvent(kCtlHudEntered, nullptr);
                for (short sq : game.getGroupMembers(kBuildGroup))
                    game.setPlayerAsPropertyOwner(0, sq);
                step = kRoll;
            }
            break;
        case kRoll:
            if (ours && state == kStateTurn && still) {
                controller->enqueueEvent(kCtlRoll, nullptr);
                step = kDice;
            }
            break;
        case kDice:
            // The dice were read and the token sets off: the frame before
            // shows them at rest.
            if (state == kStateTokenMove) {
                moments.emplace_back("flow/scripted_turn_dice.png", mPrevious);
                step = kBuy;
            }
            break;
        case kBuy:
            if (game.m_bSavedFlagA) {
                moments.emplace_back("flow/scripted_turn_arrival.png", mLast);
                controller->enqueueEvent(kCtlBuyPressed, nullptr);
                step = kBuild;
            }
            break;
        case kBuild:
            // The group chosen on the build screen.
            if (ours && state == kStateTurn && still) {
                controller->m_iBuildSquare = game.getGroupMembers(kBuildGroup).front();
                controller->m_bKeepBuildSquare = 1;
                controller->enqueueEvent(kCtlBuild, nullptr);
            }
            if (state == kStateBuild && still) {
                // Three houses, evenly: two on the first street, one on the second.
                const std::vector<short> streets = game.getGroupMembers(kBuildGroup);
                for (short sq : {streets[0], streets[1], streets[0]})
                    controller->enqueueEvent(kCtlBuildRequest, new BuildRequest {sq, 1, 0});
                controller->enqueueEvent(kCtlBuildCommit, nullptr);
                step = kBuilding;
            }
            break;
        case kBuilding:
            if (state == kStateBuild && still) {
                moments.emplace_back("flow/scripted_turn_built.png", mLast);
                controller->enqueueEvent(kCtlLeaveBuild, nullptr);
                step = kEnd;
            }
            break;
        case kEnd:
            if (state == kStateTurn && still) {
                controller->enqueueEvent(kCtlEndTurn, nullptr);
                step = kNextSeat;
            }
            break;
        case kNextSeat:
            if (!ours && ++nextSeatFrames == 45) {
                moments.emplace_back("flow/scripted_turn_next_seat.png", mLast);
                step = kDone;
            }
            break;
        case kDone:
            break;
        }
    }
    ASSERT_EQ(step, kDone) << "the turn stopped at step " << int(step) << " after " << mFrame
                           << " frames, in state " << controller->getState();

    NetGame& game = controller->game();
    const short square = game.getPlayer(0)->getSquare();
    EXPECT_EQ(game.getPropertyOwner(square), 0) << "bought where the token stopped";
    int houses = 0;
    for (short sq : game.getGroupMembers(kBuildGroup))
        houses += game.getPropertyHouses(sq);
    EXPECT_EQ(houses, 3);
    EXPECT_EQ(board.getTileOfPlayer(0), square) << "the token stands where the rules put it";
    for (const auto& [fixture, picture] : moments) {
        SCOPED_TRACE(fixture);
        EXPECT_TRUE(TestSupport::MatchesGolden(picture, fixture, kTolerance));
    }
}

} // namespace
