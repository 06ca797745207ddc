#pragma once
// A headless GL test with a GL ES interface object over its context, made
// after the context and destroyed before it.

#include "gfx/gles/OpenGLES20.h"
#include "support/HeadlessGlTest.h"

#include <memory>

namespace GfxTest {

class GlesContextTest : public TestSupport::HeadlessGlTest {
protected:
    using HeadlessGlTest::HeadlessGlTest;

    void SetUp() override
    {
        HeadlessGlTest::SetUp();
        if (!IsSkipped())
            m_gl = std::make_unique<Qorv::Graphics::OpenGLES20>(
                nullptr, Qorv::Graphics::kGLESVersion20);
    }
    void TearDown() override
    {
        m_gl.reset();
        HeadlessGlTest::TearDown();
    }

    std::unique_ptr<Qorv::Graphics::OpenGLES20> m_gl;
};

} // namespace GfxTest
