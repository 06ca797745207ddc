/*
 * Builds one headless GL context on first use, with an ES 2.0 wrapper and the engine renderer, and
 * shares it with every benchmark that calls SharedGl. The wrapper gets a GL function table whose
 * texture-parameter, attribute-pointer, draw, program and buffer-bind entries bump a process-wide
 * GlCallCounts before calling the platform's own entry. The counts therefore add up across all
 * benchmarks in the program. When no context can be made, SharedGl still returns its Gl with
 * renderer left null, and callers must check that before drawing.
 */
#pragma once
// A headless 1280 x 720 GL context (Mesa's software rasteriser) with
// the engine's GL ES 2.0 renderer on it, made once per benchmark program.
// The renderer's GL goes through a table that counts a few kinds of calls
// (texture parameters, attribute pointers, draws, program and array-buffer
// changes) on their way to the GL library.

#include "engine/txrender/TXGLES20Renderer.h"
#include "engine/txrender/TXGraphicsInterface.h"
#include "gfx/gles/GlesCoreTable.h"
#include "gfx/gles/OpenGLES20.h"
#include "platform/gl/GlContext.h"

#include <cstdio>
#include <memory>

namespace EngineBench {

struct Gl {
    std::unique_ptr<Platform::Gl::IGlContext> context;
    std::unique_ptr<Qorv::Graphics::OpenGLES20> gl;
    // Created with new only after the context and wrapper exist, and initialised right away. It
    // stays null when the context could not be made.
    tarnex::TXGLES20Renderer* renderer = nullptr;
};

struct GlCallCounts {
    long texParameters = 0; // glTexParameteri and glTexParameterf
    long attribPointers = 0;
    long draws = 0; // glDrawElements and glDrawArrays
    long programs = 0; // glUseProgram
    long arrayBufferBinds = 0;
};

inline GlCallCounts& CallCounts()
{
    // One counter set for the whole program, built on the first call and never replaced.
    static GlCallCounts counts;
    return counts;
}

inline const Qorv::Graphics::GlesCoreTable& CountingTable()
{
    using Qorv::Graphics::PlatformGlesCoreTable;
    // Built once from the platform table. The replaced entries are captureless lambdas, so they
    // reach the real functions by calling PlatformGlesCoreTable() again rather than keeping a
    // copy.
    static const Qorv::Graphics::GlesCoreTable table = [] {
        Qorv::Graphics::GlesCoreTable t = PlatformGlesCoreTable();
        t.glTexParameteri = [](GLenum target, GLenum name, GLint value) {
            ++CallCounts().texParameters;
            PlatformGlesCoreTable().glTexParameteri(target, name, value);
        };
        t.glTexParameterf = [](GLenum target, GLenum name, GLfloat value) {
            ++CallCounts().texParameters;
            PlatformGlesCoreTable().glTexParameterf(target, name, value);
        };
        t.glVertexAttribPointer = [](GLuint index, GLint size, GLenum type, GLboolean normalized,
                                      GLsizei stride, const void* pointer) {
            ++CallCounts().attribPointers;
            PlatformGlesCoreTable().glVertexAttribPointer(
                index, size, type, normalized, stride, pointer);
        };
        t.glDrawElements = [](GLenum mode, GLsizei count, GLenum type, const void* indices) {
            ++CallCounts().draws;
            PlatformGlesCoreTable().glDrawElements(mode, count, type, indices);
        };
        t.glDrawArrays = [](GLenum mode, GLint first, GLsizei count) {
            ++CallCounts().draws;
            PlatformGlesCoreTable().glDrawArrays(mode, first, count);
        };
        t.glUseProgram = [](GLuint program) {
            ++CallCounts().programs;
            PlatformGlesCoreTable().glUseProgram(program);
        };
        t.glBindBuffer = [](GLenum target, GLuint buffer) {
            // Only GL_ARRAY_BUFFER binds are counted. Every other target is forwarded without
            // counting.
            if (target == GL_ARRAY_BUFFER)
                ++CallCounts().arrayBufferBinds;
            PlatformGlesCoreTable().glBindBuffer(target, buffer);
        };
        return t;
    }();
    return table;
}

constexpr unsigned kWidth = 1280;
constexpr unsigned kHeight = 720;

inline Gl& SharedGl()
{
    // The initialiser runs once, on the first call, and every later call gets the same Gl.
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
        g.gl = std::make_unique<Qorv::Graphics::OpenGLES20>(
            nullptr, Qorv::Graphics::kGLESVersion20, &CountingTable());
        // The lookup passed below is captureless, so it reads the wrapper through this static. The
        // lookup is installed before the renderer is created and initialised.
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
