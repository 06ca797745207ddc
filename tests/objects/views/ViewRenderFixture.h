/*
 * Base fixture for view tests that draw: derived tests give the target size, and SetUp puts the
 * renderer in a known 2D state before each test. The pool is made even when the headless context
 * is unavailable, so TearDown can release it whichever way SetUp ended.
 */
#pragma once
// Views drawn headless: an engine renderer on a Mesa context, screen units in
// pixels with the origin at the top left (as the host sets up the view
// layer), and a pool around each test.

#include "engine/EngineGl.h"
#include "engine/tx2d/TXGraphics.h"
#include "objects/runtime/dAutoPool.h"
#include "objects/views/CGLImage.h"
#include "support/GoldenImage.h"

class ViewRenderTest : public EngineTest::HeadlessRendererTest {
protected:
    ViewRenderTest(unsigned width, unsigned height)
        : HeadlessRendererTest(width, height)
        , m_uWidth(width)
        , m_uHeight(height)
    {
    }
    void SetUp() override
    {
        HeadlessRendererTest::SetUp();
        m_pPool = dCocoa::dAutoPool::_alloc_impl()->init();
        if (IsSkipped()) {
            return;
        }
        using Defs = tarnex::TXRendererDefs;
        tarnex::TXRenderer& r = renderer();
        const auto w = static_cast<float>(m_uWidth);
        const auto h = static_cast<float>(m_uHeight);
        r.set2DDefaults();
        r.setViewport({0, 0, static_cast<int32_t>(m_uWidth), static_cast<int32_t>(m_uHeight)});
        r.setClearColor({0, 0, 0, 1}, tarnex::TXColor::kReplace, tarnex::TXColor::kAll);
        r.clear(Defs::kClearColorDepth);
        tarnex::TXMatrix44 ortho;
        // Left 0, right w, bottom h and top 0 map y = 0 to the top edge and y = h to the bottom.
        tarnex::TXMatrix44::createOrthographicProjection(ortho, 0, w, h, 0, -1, 1);
        r.setMatrixMode(Defs::kProjection);
        r.loadMatrix(ortho);
        // View and model matrices start as identity, so drawn coordinates are the projection's
        // pixels.
        for (Defs::MatrixMode mode : {Defs::kView, Defs::kModel}) {
            r.setMatrixMode(mode);
            r.loadIdentity();
        }
        r.enableVertexAttribArray(Defs::kAttribPosition);
        r.enableVertexAttribArray(Defs::kAttribTexCoord0);
        r.enableTexture(0);
    }
    void TearDown() override
    {
        // The pool drains first, while the image and graphics systems are still up. Those then
        // shut down before the base test ends the context.
        m_pPool->release();
        CGLImage::shutdown();
        tarnex::TXGraphics::shutdown();
        HeadlessRendererTest::TearDown();
    }

private:
    unsigned m_uWidth;
    unsigned m_uHeight;
    dCocoa::dAutoPool* m_pPool = nullptr;
};
