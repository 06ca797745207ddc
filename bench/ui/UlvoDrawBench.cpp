// A 200-control tree (the steady-frame tree of the tests) drawn through the
// control package's adapter over the 2-D batch renderer, on a headless
// 1024x768 context (Mesa's software rasteriser), against the same quads fed
// straight to the batch renderer: the calls the adapter made, recorded once
// and replayed. The ratio of the two is the cost of the tree walk, the
// metrics and the adapter. Each iteration draws and waits for GL to finish.

#include "gfx/gles/OpenGLES20.h"
#include "gfx/lumora/cGraphics2D.h"
#include "platform/gl/GlContext.h"
#include "ui/ulvo/lumora/LumoraGraphics.h"

#include "support/RecordingUlvoGraphics.h"
#include "support/UlvoTestTree.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

// Size of the headless surface and of the renderer's viewport in both benchmarks.
constexpr unsigned kWidth = 1024;
constexpr unsigned kHeight = 768;

struct Scene {
    std::unique_ptr<Platform::Gl::IGlContext> context;
    std::unique_ptr<Qorv::Graphics::OpenGLES20> gl;
    std::unique_ptr<TestSupport::BusyTree> tree;
};

// Built once, on first use by either benchmark, and shared by both. When no headless context can
// be made, gl and tree stay null, and each benchmark then skips with an error instead of running.
Scene& SharedScene()
{
    static Scene scene = [] {
        Scene made;
        Platform::Gl::GlContextOptions options;
        options.kind = Platform::Gl::SurfaceKind::kHeadless;
        options.width = kWidth;
        options.height = kHeight;
        std::string error;
        made.context = Platform::Gl::CreateGlContext(options, &error);
        if (!made.context) {
            std::fprintf(stderr, "no headless GL: %s\n", error.c_str());
            return made;
        }
        made.gl
            = std::make_unique<Qorv::Graphics::OpenGLES20>(nullptr, Qorv::Graphics::kGLESVersion20);
        // 200 controls: the count that both benchmarks multiply their iterations by for the item
        // rate.
        made.tree = TestSupport::MakeBusyTree(200);
        return made;
    }();
    return scene;
}

void BM_TreeThroughAdapter(benchmark::State& state)
{
    Scene& scene = SharedScene();
    if (!scene.gl) {
        state.SkipWithError("no headless GL");
        return;
    }
    // The renderer is created for each benchmark run and released by the argument-less
    // DeleteInstance after the loop.
    Lumora::cGraphics2D* renderer
        = Lumora::cGraphics2D::CreateInstance(scene.gl.get(), int(kWidth), int(kHeight));
    Ulvo::LumoraGraphics graphics(renderer, scene.gl.get());
    Ulvo::UlvoControl& root = *scene.tree->root;
    for (auto _ : state) {
        renderer->SetStates();
        // Metrics are recomputed and the tree is walked on every iteration, so this side's time
        // includes both. The callback handed to DrawUlvoTree flushes the renderer's pending batch.
        root.UpdateTreeMetrics({}, 1.0f);
        TestSupport::DrawUlvoTree(graphics, root, [renderer] { renderer->Flush(); });
        renderer->Flush();
        // glFinish makes each iteration wait for the GL work to complete, so with UseRealTime the
        // measured wall time covers the drawing itself and not just its submission.
        scene.gl->glFinish();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * 200);
    Lumora::cGraphics2D::DeleteInstance();
}
BENCHMARK(BM_TreeThroughAdapter)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_SameQuadsStraight(benchmark::State& state)
{
    Scene& scene = SharedScene();
    if (!scene.gl) {
        state.SkipWithError("no headless GL");
        return;
    }
    using Recording = TestSupport::RecordingUlvoGraphics;
    // The tree is walked once into a recording outside the timed loop, so the loop only replays
    // the captured calls and pays for no walk or metrics.
    Recording recording {float(kWidth), float(kHeight)};
    scene.tree->root->UpdateTreeMetrics({}, 1.0f);
    TestSupport::DrawUlvoTree(recording, *scene.tree->root);
    Lumora::cGraphics2D* renderer
        = Lumora::cGraphics2D::CreateInstance(scene.gl.get(), int(kWidth), int(kHeight));
    for (auto _ : state) {
        renderer->SetStates();
        for (const Recording::Call& call : recording.Calls()) {
            const Ulvo::UlvoRect& r = call.rect;
            const float(&m)[3][3] = call.matrix.m;
            switch (call.kind) {
            case Recording::kSetMatrix: {
                // The 3x3 matrix is copied into a 4x4 model-view in the same element order, and
                // its third row lands in elements 12 and 13, the translation slots of a
                // column-major GL matrix. For example, m[2] = (10, 20) gives modelView[12] = 10
                // and modelView[13] = 20.
                const float modelView[16] = {m[0][0], m[0][1], 0, 0, m[1][0], m[1][1], 0, 0, 0, 0,
                    1, 0, m[2][0], m[2][1], 0, 1};
                renderer->UpdateUniformMV(modelView);
                break;
            }
            case Recording::kSetColor:
                renderer->SetColor4f(
                    call.colour.red, call.colour.green, call.colour.blue, call.colour.alpha);
                break;
            case Recording::kFillRect:
                renderer->FillRect(r.x, r.y, r.width, r.height);
                break;
            case Recording::kDrawRect:
                // DrawRect takes integers, so the recorded float rectangle is truncated here,
                // while FillRect keeps the floats.
                renderer->DrawRect(int(r.x), int(r.y), int(r.width), int(r.height));
                break;
            case Recording::kPushClip: {
                // Flushing first draws the quads already batched under the old clip before the
                // clip changes.
                renderer->Flush();
                // The recorded rectangle is transformed by the call's matrix to get the screen
                // rectangle that SetClip is given.
                const Ulvo::UlvoRect screen = Ulvo::UlvoRectTransform(call.matrix, r);
                renderer->SetClip(screen.x, screen.y, screen.width, screen.height);
                break;
            }
            case Recording::kPopClip:
                renderer->Flush();
                // Popping flushes under the current clip and then returns to no clip at all.
                renderer->SetClipNone();
                break;
            }
        }
        renderer->Flush();
        scene.gl->glFinish();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * 200);
    Lumora::cGraphics2D::DeleteInstance();
}
BENCHMARK(BM_SameQuadsStraight)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
