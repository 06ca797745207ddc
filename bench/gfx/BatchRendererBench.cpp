// Quads per second through the 2-D batch renderer on a headless 1280x720
// context (Mesa's software rasteriser), against a plain loop that draws the
// same quads from a client vertex array one glDrawArrays per quad. Each
// iteration draws the quads and waits for GL to finish them.

#include "gfx/gles/OpenGLES20.h"
#include "gfx/lumora/cGraphics2D.h"
#include "platform/gl/GlContext.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

constexpr unsigned kWidth = 1280;
constexpr unsigned kHeight = 720;
// Quads drawn per iteration; both benchmarks draw the same set.
constexpr int kQuads = 4000;

// One GL context and wrapper shared by both benchmarks; gl stays null when no context could be
// made.
struct Scene {
    std::unique_ptr<Platform::Gl::IGlContext> context;
    std::unique_ptr<Qorv::Graphics::OpenGLES20> gl;
};

Scene& SharedScene()
{
    // Made once, on first use; the OpenGLES20 wrapper is created only after the context exists.
    static Scene scene = [] {
        Scene made;
        Platform::Gl::GlContextOptions options;
        options.kind = Platform::Gl::SurfaceKind::kHeadless;
        options.width = kWidth;
        options.height = kHeight;
        std::string error;
        made.context = Platform::Gl::CreateGlContext(options, &error);
        if (!made.context)
            std::fprintf(stderr, "no headless GL: %s\n", error.c_str());
        else
            made.gl = std::make_unique<Qorv::Graphics::OpenGLES20>(
                nullptr, Qorv::Graphics::kGLESVersion20);
        return made;
    }();
    return scene;
}

struct Quad {
    float x, y, w, h;
    unsigned colour;
};

// Deterministic quad i: x = (i*37) % 1264 and y = (i*53) % 704 keep the 12-pixel square inside the
// surface, so i = 100 gives (1172, 372). The top byte of the colour steps by 0x10 with i % 15 and
// the low byte is always 0xFF, so i = 100 gives 0xA08080FF.
Quad QuadNumber(int i)
{
    return {float((i * 37) % (kWidth - 16)), float((i * 53) % (kHeight - 16)), 12, 12,
        0x10000000u * unsigned(i % 15) + 0x00808080u + 0xFFu};
}

void BM_BatchRenderer(benchmark::State& state)
{
    Scene& scene = SharedScene();
    if (!scene.gl) {
        state.SkipWithError("no headless GL");
        return;
    }
    // Created for each benchmark run and deleted after the loop. Each iteration sets its states,
    // queues every quad, flushes the batch and waits with glFinish, so rasterising falls inside
    // the timing.
    Lumora::cGraphics2D* graphics
        = Lumora::cGraphics2D::CreateInstance(scene.gl.get(), int(kWidth), int(kHeight));
    for (auto _ : state) {
        graphics->SetStates();
        for (int i = 0; i < kQuads; ++i) {
            const Quad q = QuadNumber(i);
            graphics->SetColor(q.colour);
            graphics->FillRect(q.x, q.y, q.w, q.h);
        }
        graphics->Flush();
        scene.gl->glFinish();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kQuads);
    Lumora::cGraphics2D::DeleteInstance();
}
// Timed in real time, since GL may do its work outside the benchmark thread's processor time.
BENCHMARK(BM_BatchRenderer)->Unit(benchmark::kMillisecond)->UseRealTime();

const char kVertex[] = "attribute vec4 p; attribute vec4 c; uniform mat4 m; varying vec4 v;"
                       "void main() { v = c; gl_Position = m * p; }";
const char kFragment[] = "precision lowp float; varying vec4 v; void main() { gl_FragColor = v; }";

GLuint PlainProgram(Qorv::Graphics::IOpenGLES20& gl)
{
    const GLuint program = gl.glCreateProgram();
    for (auto [stage, source] :
        {std::pair {GL_VERTEX_SHADER, kVertex}, std::pair {GL_FRAGMENT_SHADER, kFragment}}) {
        const GLuint shader = gl.glCreateShader(stage);
        gl.glShaderSource(shader, 1, &source, nullptr);
        gl.glCompileShader(shader);
        gl.glAttachShader(program, shader);
    }
    // Attribute slots 0 and 1 must be bound before linking to take effect, and they match the
    // glVertexAttribPointer indices used below.
    gl.glBindAttribLocation(program, 0, "p");
    gl.glBindAttribLocation(program, 1, "c");
    gl.glLinkProgram(program);
    gl.glUseProgram(program);
    const float w = float(kWidth), h = float(kHeight);
    // Column-major matrix that takes pixels to clip space with y flipped: x' = 2x/1280 - 1 and y'
    // = 1 - 2y/720. So (0,0) maps to (-1,1) and (1280,720) maps to (1,-1).
    const float projection[16] = {2 / w, 0, 0, 0, 0, -2 / h, 0, 0, 0, 0, 1, 0, -1, 1, 0, 1};
    gl.glUniformMatrix4fv(gl.glGetUniformLocation(program, "m"), 1, GL_FALSE, projection);
    return program;
}

void BM_PlainVertexArrayLoop(benchmark::State& state)
{
    Scene& scene = SharedScene();
    if (!scene.gl) {
        state.SkipWithError("no headless GL");
        return;
    }
    Qorv::Graphics::IOpenGLES20& gl = *scene.gl;
    const GLuint program = PlainProgram(gl);
    // Client-side arrays for one quad: six vertices, each with two position floats and four colour
    // floats. The pointers set below stay valid for the whole function, and GL reads them at each
    // draw call.
    float positions[12];
    float colours[24];
    gl.glEnableVertexAttribArray(0);
    gl.glEnableVertexAttribArray(1);
    gl.glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, positions);
    gl.glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 0, colours);
    gl.glEnable(GL_BLEND);
    gl.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    for (auto _ : state) {
        for (int i = 0; i < kQuads; ++i) {
            const Quad q = QuadNumber(i);
            // Two triangles that share the first and third corners cover the quad.
            const float corners[6][2] = {{q.x, q.y}, {q.x + q.w, q.y}, {q.x + q.w, q.y + q.h},
                {q.x, q.y}, {q.x + q.w, q.y + q.h}, {q.x, q.y + q.h}};
            for (int v = 0; v < 6; ++v) {
                positions[v * 2] = corners[v][0];
                positions[v * 2 + 1] = corners[v][1];
                for (int c = 0; c < 4; ++c)
                    colours[v * 4 + c] = float((q.colour >> (24 - 8 * c)) & 0xFF) / 255.0f;
            }
            // One draw call per quad, the cost the batch renderer is measured against.
            gl.glDrawArrays(GL_TRIANGLES, 0, 6);
        }
        // Waits for GL to finish each iteration, as the batch renderer's loop does.
        gl.glFinish();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kQuads);
    gl.glDeleteProgram(program);
}
BENCHMARK(BM_PlainVertexArrayLoop)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
