// Draw calls per second through the engine renderer on a headless context:
// 500 small quads from one vertex buffer, each with its own model matrix and
// one of five colours (argument 0), or also switching between two textures
// and blending on and off (argument 1), drawn through the render-state
// cache, against the same draws with the whole state sent to GL before each
// one (no cache). The ratio of the two is the cache's gain. Each iteration
// clears, draws the 500 quads and waits for GL to finish them.

#include "EngineBenchGl.h"

#include "engine/txtexture/TXTexture.h"
#include "engine/txutility/TXRefObject.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

using namespace tarnex;
using Defs = TXRendererDefs;

constexpr int kMeshes = 500;
const float kQuad[12] = {-1, -1, 0, 1, -1, 0, -1, 1, 0, 1, 1, 0};
const float kUVs[8] = {0, 0, 1, 0, 0, 1, 1, 1};

TXTexture* makeTexture(TXRenderer& r, uint8_t shade)
{
    TXTexture* t = r.createTextureInstance();
    t->addRef();
    TXTexture::InitParam p;
    p.width = p.height = 8;
    t->init(p);
    std::vector<uint8_t> pixels(8 * 8 * 4, shade);
    t->load(TXTexture::kImage2D, pixels.data(), 0, false);
    return t;
}

void drawMeshes(benchmark::State& state, bool noCache)
{
    const bool switchTextures = state.range(0) != 0;
    EngineBench::Gl& gl = EngineBench::SharedGl();
    if (gl.renderer == nullptr) {
        state.SkipWithError("no headless GL");
        return;
    }
    TXRenderer& r = *gl.renderer;
    static TXTexture* textures[2] = {makeTexture(r, 200), makeTexture(r, 90)};
    r.set3DDefaults();
    r.setViewport(TXRect {0, 0, 256, 256});
    TXMatrix44 ortho;
    TXMatrix44::createOrthographicProjection(ortho, 0, 256, 0, 256, -1, 1);
    r.setMatrixMode(Defs::kProjection);
    r.loadMatrix(ortho);
    r.setMatrixMode(Defs::kView);
    r.loadIdentity();
    // The quad in a vertex buffer, as meshes keep theirs: positions, then
    // texture coordinates.
    static unsigned buffer = 0;
    if (buffer == 0) {
        r.genBuffers(1, &buffer);
        r.bindBuffer(Defs::kVertexBuffer, buffer);
        float data[20];
        std::copy(kQuad, kQuad + 12, data);
        std::copy(kUVs, kUVs + 8, data + 12);
        r.bufferData(Defs::kVertexBuffer, sizeof data, data, Defs::kStaticDraw);
    }
    r.bindBuffer(Defs::kVertexBuffer, buffer);
    r.enableVertexAttribArray(Defs::kAttribPosition);
    r.setVertexAttribPointer(Defs::kAttribPosition, 3, Defs::kTypeFloat, 0, nullptr, 0, 0);
    r.enableVertexAttribArray(Defs::kAttribTexCoord0);
    r.setVertexAttribPointer(Defs::kAttribTexCoord0, 2, Defs::kTypeFloat, 0,
        reinterpret_cast<void*>(12 * sizeof(float)), 0, 0);
    r.setMatrixMode(Defs::kModel);
    for (auto _ : state) {
        // A frame starts cleared, as the game's do.
        r.clear(Defs::kClearColorDepth);
        for (int i = 0; i < kMeshes; ++i) {
            TXMatrix44 m;
            m.setTranslate(
                {static_cast<float>(i % 25 * 10 + 5), static_cast<float>(i / 25 * 12 + 6), 0});
            r.loadMatrix(m);
            // Neighbouring meshes share some state and differ in some.
            const float shade = 0.5f + 0.1f * static_cast<float>(i % 5);
            r.setColor({shade, shade, 1.0f, 1.0f}, TXColor::kReplace, TXColor::kAll);
            r.bindTexture(0, textures[switchTextures ? (i / 3) % 2 : 0]);
            r.setCap(Defs::kCapBlend, switchTextures && i % 4 == 0);
            if (noCache)
                r.commitState();
            r.drawArrays(Defs::kTriangleStrip, 0, 4);
        }
        gl.gl->glFinish();
    }
    state.SetItemsProcessed(state.iterations() * kMeshes);
    state.SetLabel("items = draw calls");
}

void BM_RendererDrawsWithCache(benchmark::State& state)
{
    drawMeshes(state, false);
}
void BM_RendererDrawsWithoutCache(benchmark::State& state)
{
    drawMeshes(state, true);
}
BENCHMARK(BM_RendererDrawsWithCache)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RendererDrawsWithoutCache)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
