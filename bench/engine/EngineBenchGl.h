#pragma once
// A headless 1280 x 720 GL context (Mesa's software rasteriser) with
// the engine's GL ES 2.0 renderer on it, made once per benchmark program.

#include "engine/txrender/TXGLES20Renderer.h"
#include "engine/txrender/TXGraphicsInterface.h"
#include "gfx/gles/OpenGLES20.h"
#include "platform/gl/GlContext.h"

#include <cstdio>
#include <memory>

namespace EngineBench {

struct Gl {
    std::unique_ptr<Platform::Gl::IGlContext> context;
    std::unique_ptr<Qorv::Graphics::OpenGLES20> gl;
    tarnex::TXGLES20Renderer* renderer = nullptr;
};

constexpr unsigned kWidth = 1280;
constexpr unsigned kHeight = 720;

inline Gl& SharedGl()
{
    static Gl made = [] {
        Gl g;
        Platform::Gl::GlContextOptions options;
        options.kind = Platform::Gl::SurfaceKind::kHeadless;
        options.width = kWidth;
        options.height = kHeight;
        std::string error;
        g.context = Platform::Gl::CreateGlContext(options, &error);
        if (!g.context) {
            std::fprintf(stderr, "no headless GL: %s\n", error.c_str());
            return g;
        }
        g.gl
            = std::make_unique<Qorv::Graphics::OpenGLES20>(nullptr, Qorv::Graphics::kGLESVersion20);
        static Qorv::Graphics::OpenGLES20* s_gl = g.gl.get();
        tarnex::setGraphicsInterfaceLookup(
            [](const char* name) { return s_gl->GetGraphicsInterface(name); });
        g.renderer = new tarnex::TXGLES20Renderer;
        g.renderer->init();
        return g;
    }();
    return made;
}

} // namespace EngineBench
