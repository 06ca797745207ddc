// The running board headless on Mesa's software rasteriser, at 1280 x 720
// and 1920 x 1080 (an off-screen framebuffer of each size on the shared
// context): the sample bundle's classic board seen through the running
// game's cameras, drawn with the application's base programs. Four seats in
// turn throw the dice (the dice camera) and walk their tokens (the follow
// camera); houses and a hotel stand on two groups. The frame is timed whole
// and in its parts, each a counter of the same run: update (the board's step
// and the scene layer's, which moves the camera and updates the tree),
// culling and sorting, skinning, and drawing (the scene, until GL has
// finished; the short-lived effects of purchases and celebrations are left
// out). Each frame starts, as the game view's does, with the renderer's full
// commit of its state; counters give the GL calls of a frame (texture
// parameters, attribute pointers, draws, program and array-buffer changes).
// LP_NUM_THREADS sets the rasteriser's threads.
#include "../engine/EngineBenchGl.h"
#include "BoardBenchSetup.h"

#include "board/BoardManager.h"
#include "board/IBoardPlayHost.h"
#include "board/ITokenHost.h"
#include "board/scene/BasePrograms.h"
#include "board/scene/SceneManager.h"
#include "engine/txfile/TXFileManager.h"
#include "engine/txscene/TXSceneGraph.h"
#include "engine/txscreen/TXDeviceInfo.h"
#include "engine/txutility/TXUtil.h"
#include "rules/NetGame.h"
#include "rules/Player.h"
#include "shell/content/ContentManager.h"
#include "shell/game/app/ShaderManager.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kFrame = 1.0f / 30.0f;
constexpr int kStateTurn = 16;

// The game flow as far as the board asks it while tokens walk and dice fly.
class QuietHosts : public IBoardPlayHost, public ITokenHost {
public:
    int getPreviousState() const override { return kStateTurn; }
    int getNetworkOverrideState() const override { return -1; }
    bool isOverridingCameraCalls() const override { return false; }
    bool isStampDialogShown() const override { return false; }
    unsigned getUIOrientation() const override { return 1; }
    int getDiceOption() const override { return 0; }
    void alignCentralDock(int, int) override { }
    void refreshScreen(int) override { }
    void prepareTradeForQuit() override { }
    void playSFX(int) override { }
    void postUIEvent(unsigned) override { }
    void setStartSquareChoiceShown(bool) override { }
    void setContinueWhileAnimating(bool) override { }
    void setMoveAfterLevelChange(bool) override { }
    void setControllerState(int) override { }
    int getTutorialTurnCount() const override { return 99; }
    short getTutorialTrackedSeat() const override { return -1; }
    bool isTutorialShown(int) const override { return true; }
    bool showDockedTutorial(int) override { return false; }
    void onPlayerLevelChange() override { }
};

// An off-screen colour and depth target of one size.
struct Target {
    GLuint framebuffer = 0;
    GLuint colour = 0;
    GLuint depth = 0;
    bool make(Qorv::Graphics::OpenGLES20& gl, unsigned width, unsigned height)
    {
        gl.glGenFramebuffers(1, &framebuffer);
        gl.glGenRenderbuffers(1, &colour);
        gl.glGenRenderbuffers(1, &depth);
        gl.glBindRenderbuffer(GL_RENDERBUFFER, colour);
        gl.glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8_OES, GLsizei(width), GLsizei(height));
        gl.glBindRenderbuffer(GL_RENDERBUFFER, depth);
        gl.glRenderbufferStorage(
            GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, GLsizei(width), GLsizei(height));
        gl.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        gl.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
        gl.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
        const bool complete
            = gl.glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        gl.glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return complete;
    }
    void free(Qorv::Graphics::OpenGLES20& gl)
    {
        gl.glDeleteFramebuffers(1, &framebuffer);
        gl.glDeleteRenderbuffers(1, &colour);
        gl.glDeleteRenderbuffers(1, &depth);
    }
};

// The loaded board in play; made once for the program.
struct RunningBoard {
    tarnex::TXSceneGraph graph;
    std::unique_ptr<SceneManager> scene;
    NetGame game;
    std::unique_ptr<BoardManager> board;
    QuietHosts hosts;
    short mover = 0;
    bool throwNext = true;
    bool ready = false;

    RunningBoard()
    {
        EngineBench::Gl& gl = EngineBench::SharedGl();
        if (gl.renderer == nullptr)
            return;
        tarnex::TXUtil::seedForReplay(5, 5);
        ContentManager* content = StartBoardBench();
        tarnex::TXDeviceInfo::s_orient = tarnex::kOrientationLandscape;
        tarnex::TXDeviceInfo::s_screenRatio = 16.0f / 9.0f;
        // The programs as the game view starts them.
        tarnex::TXFileManager::getInstance()->addSearchLocation(
            tarnex::TXFileManager::kLocationApplication, DAVIVOV_BUNDLE_DIR "/Vantry");
        ShaderManager::startup();
        // The programs go before the GL interface and context do (they were
        // made after them, so this runs before their destructors at exit).
        std::atexit([] { ShaderManager::shutdown(); });
        gl.renderer->setCustomBaseProgram(ShaderManager::baseProgram(ShaderManager::kBasic3D));
        BasePrograms::install(&ShaderManager::baseProgram);

        graph.init();
        scene = std::make_unique<SceneManager>(&graph);
        board = std::make_unique<BoardManager>();
        game.setBoardManager(board.get());
        if (!LoadBundleRulePack(*content, *board, game))
            return;
        const char* const tokens[4] = {"Hat", "Car", "Dog", "Cat"};
        game.setNumPlayers(4);
        game.init();
        for (short seat = 0; seat < 4; ++seat)
            game.getPlayer(seat)->setTokenName(tokens[seat]);
        game.m_RuleSetName = "Devavor";
        game.m_EnvironmentName = "Kitchen";
        board->init(nullptr, &game, scene.get(), nullptr);
        board->setPlayHost(&hosts);
        board->setTokenHost(&hosts);
        game.setStartingPlayer(0);
        game.startGame();
        board->startGame();
        for (int calls = 0; calls < 20 && board->getLoadingPhase() != BoardManager::kLoadingReady;
             ++calls)
            board->updateLoading(kFrame);
        if (board->getLoadingPhase() != BoardManager::kLoadingReady)
            return;
        scene->setPrimaryCamera(board->getBoardCamera(0), false, 0.0f, nullptr, nullptr);
        placeBuildings();
        for (int i = 0; i < 60; ++i)
            update();
        ready = true;
    }

    // Three houses on each street of group 1 and a hotel on group 3's.
    void placeBuildings()
    {
        for (auto [group, houses] : {std::pair<short, short> {1, 3}, {3, 5}}) {
            for (short square : game.getGroupMembers(group)) {
                game.m_sOwner[square] = 0;
                game.m_sHouses[square] = houses;
                board->buildHouses(square);
                board->processBuildingChanges(square);
            }
        }
    }

    // A turn as the game plays it: the seat throws the dice (the dice camera
    // follows them), then its token walks their total (the follow camera),
    // then the next seat throws.
    void play()
    {
        if (board->isDiceRolling() || board->isTokenMoving())
            return;
        if (throwNext) {
            mover = short((mover + 1) % 4);
            game.m_sCurrentPlayer = mover;
            board->rollDice(false);
        } else {
            int d1 = 0, d2 = 0, d3 = 0;
            board->getDiceManager().getRollResults(d1, d2, d3);
            Player& p = *game.getPlayer(mover);
            p.setPreviousSquare(p.getSquare());
            p.setSquare(short((p.getSquare() + std::max(2, d1 + d2)) % 40));
            board->moveToken(mover);
            board->FollowToken();
        }
        throwNext = !throwNext;
    }

    void update()
    {
        play();
        board->setGameStateCopy(kStateTurn);
        board->update(kFrame);
        scene->update(kFrame);
    }
    void frame()
    {
        update();
        graph.doCullingAndSorting(nullptr);
        graph.doSkinning();
        draw();
    }
    void draw()
    {
        tarnex::TXRenderer::s_pInstance->commitState();
        tarnex::TXRenderer::s_pInstance->clear(tarnex::TXRendererDefs::kClearColorDepth);
        graph.doRender();
    }
};

// Never destroyed: the program's end outlasts the GL context it drew on.
RunningBoard& TheBoard()
{
    static RunningBoard* board = new RunningBoard;
    return *board;
}

void BM_RunningBoardFrame(benchmark::State& state)
{
    const int width = int(state.range(0));
    const int height = int(state.range(1));
    RunningBoard& b = TheBoard();
    if (!b.ready) {
        state.SkipWithError("no headless GL or the board did not load");
        return;
    }
    EngineBench::Gl& gl = EngineBench::SharedGl();
    Target target;
    if (!target.make(*gl.gl, unsigned(width), unsigned(height))) {
        state.SkipWithError("no framebuffer of that size");
        return;
    }
    tarnex::TXRenderer& r = *gl.renderer;
    gl.gl->glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    r.set3DDefaults();
    r.setViewport(tarnex::TXRect {0, 0, width, height});
    r.setClearColor({0.2f, 0.2f, 0.25f, 1.0f}, tarnex::TXColor::kReplace, tarnex::TXColor::kAll);
    tarnex::TXDeviceInfo::s_screenWidthL = width;
    tarnex::TXDeviceInfo::s_screenHeightL = height;

    // The first frames on a target compile the programs they draw with.
    for (int i = 0; i < 30; ++i)
        b.frame();
    double seconds[4] = {};
    const EngineBench::GlCallCounts before = EngineBench::CallCounts();
    for (auto _ : state) {
        Clock::time_point t0 = Clock::now();
        b.update();
        Clock::time_point t1 = Clock::now();
        b.graph.doCullingAndSorting(nullptr);
        Clock::time_point t2 = Clock::now();
        b.graph.doSkinning();
        Clock::time_point t3 = Clock::now();
        b.draw();
        gl.gl->glFinish();
        Clock::time_point t4 = Clock::now();
        seconds[0] += std::chrono::duration<double>(t1 - t0).count();
        seconds[1] += std::chrono::duration<double>(t2 - t1).count();
        seconds[2] += std::chrono::duration<double>(t3 - t2).count();
        seconds[3] += std::chrono::duration<double>(t4 - t3).count();
    }
    const EngineBench::GlCallCounts after = EngineBench::CallCounts();
    gl.gl->glBindFramebuffer(GL_FRAMEBUFFER, 0);
    target.free(*gl.gl);
    const auto perFrame = [&](long EngineBench::GlCallCounts::*calls) {
        return benchmark::Counter(
            double(after.*calls - before.*calls), benchmark::Counter::kAvgIterations);
    };
    state.counters["gl_tex_params"] = perFrame(&EngineBench::GlCallCounts::texParameters);
    state.counters["gl_attrib_ptrs"] = perFrame(&EngineBench::GlCallCounts::attribPointers);
    state.counters["gl_draws"] = perFrame(&EngineBench::GlCallCounts::draws);
    state.counters["gl_programs"] = perFrame(&EngineBench::GlCallCounts::programs);
    state.counters["gl_vbo_binds"] = perFrame(&EngineBench::GlCallCounts::arrayBufferBinds);
    const char* const names[4] = {"update_ms", "cull_sort_ms", "skinning_ms", "draw_ms"};
    for (int k = 0; k < 4; ++k)
        state.counters[names[k]]
            = benchmark::Counter(seconds[k] * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["opaque"] = b.graph.getOpaqueCount();
    state.counters["alpha"] = b.graph.getAlphaCount();
    state.counters["skinned"] = b.graph.getSkinnedCount();
    state.counters["fps"]
        = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RunningBoardFrame)
    ->Args({1280, 720})
    ->Args({1920, 1080})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
