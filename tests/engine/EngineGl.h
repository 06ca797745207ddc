#pragma once
// GL for the engine tests: a GL ES 2.0 renderer over the recording GL table
// (no context: counts what reaches GL), or over a headless Mesa context
// (draws pixels). Both install the engine's interface lookup for the test
// and shut the renderer down after it.

#include "engine/txrender/TXGLES20Renderer.h"
#include "engine/txrender/TXGraphicsInterface.h"
#include "engine/txtexture/TXTexture.h"
#include "engine/txutility/TXRefObject.h"
#include "gfx/RecordingGl.h"
#include "gfx/gles/OpenGLES20.h"
#include "support/HeadlessGlTest.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace EngineTest {

// Answers the engine's look-ups of the GL ES interface with one object.
class GlInterfaceScope {
public:
    explicit GlInterfaceScope(Qorv::Graphics::OpenGLES20* gl)
    {
        s_gl = gl;
        tarnex::setGraphicsInterfaceLookup([](const char* name) {
            return s_gl != nullptr ? s_gl->GetGraphicsInterface(name) : nullptr;
        });
    }
    ~GlInterfaceScope()
    {
        tarnex::setGraphicsInterfaceLookup(nullptr);
        s_gl = nullptr;
    }
    GlInterfaceScope(const GlInterfaceScope&) = delete;
    GlInterfaceScope& operator=(const GlInterfaceScope&) = delete;

private:
    static inline Qorv::Graphics::OpenGLES20* s_gl = nullptr;
};

// A GL ES interface object over `table` (the GL library's when null), the
// engine's look-up pointed at it, and a renderer on it, shut down with it.
class RendererOnGl {
public:
    explicit RendererOnGl(const Qorv::Graphics::GlesCoreTable* table)
        : m_gl(nullptr, Qorv::Graphics::kGLESVersion20, table)
        , m_scope(&m_gl)
        , m_renderer(new tarnex::TXGLES20Renderer)
    {
        m_renderer->init();
    }
    ~RendererOnGl() { tarnex::TXRenderer::shutdown(); }
    RendererOnGl(const RendererOnGl&) = delete;
    RendererOnGl& operator=(const RendererOnGl&) = delete;

    tarnex::TXGLES20Renderer& renderer() { return *m_renderer; }
    Qorv::Graphics::OpenGLES20& gl() { return m_gl; }

private:
    Qorv::Graphics::OpenGLES20 m_gl;
    GlInterfaceScope m_scope;
    tarnex::TXGLES20Renderer* m_renderer;
};

class RecordingRendererTest : public ::testing::Test {
protected:
    void SetUp() override { m_on = std::make_unique<RendererOnGl>(&m_recorder.Table()); }
    void TearDown() override { m_on.reset(); }

    tarnex::TXGLES20Renderer& renderer() { return m_on->renderer(); }
    GfxTest::RecordingGl& gl() { return m_recorder; }

private:
    GfxTest::RecordingGl m_recorder;
    std::unique_ptr<RendererOnGl> m_on;
};

class HeadlessRendererTest : public TestSupport::HeadlessGlTest {
protected:
    explicit HeadlessRendererTest(unsigned width = 64, unsigned height = 64,
        Platform::Gl::SurfaceKind kind = Platform::Gl::SurfaceKind::kHeadless)
        : HeadlessGlTest(width, height, kind)
    {
    }
    void SetUp() override
    {
        HeadlessGlTest::SetUp();
        if (!IsSkipped())
            m_on = std::make_unique<RendererOnGl>(nullptr);
    }
    void TearDown() override
    {
        m_on.reset();
        HeadlessGlTest::TearDown();
    }

    tarnex::TXGLES20Renderer& renderer() { return m_on->renderer(); }
    Qorv::Graphics::OpenGLES20& gl() { return m_on->gl(); }

    // A texture of RGBA pixels, nearest filtering, clamped.
    TXSmartPointer<tarnex::TXTexture> makeTexture(
        int width, int height, const std::vector<uint8_t>& pixels)
    {
        TXSmartPointer<tarnex::TXTexture> texture(renderer().createTextureInstance());
        tarnex::TXTexture::InitParam p;
        p.width = static_cast<uint16_t>(width);
        p.height = static_cast<uint16_t>(height);
        p.state.magFilter = tarnex::TXTexture::kMagNearest;
        p.state.minFilter = tarnex::TXTexture::kMinNearest;
        p.state.wrapS = p.state.wrapT = tarnex::TXTexture::kWrapClamp;
        texture->init(p);
        texture->load(tarnex::TXTexture::kImage2D, const_cast<uint8_t*>(pixels.data()), 0, false);
        return texture;
    }

private:
    std::unique_ptr<RendererOnGl> m_on;
};

} // namespace EngineTest
