#pragma once
// Headless GL with the 2-D framework's services set up: a GL ES interface
// object registered with LMGameServices, a resource manager over a fresh
// folder (an empty "data.pak" mounted from it, so files beside it are found) and a registered
// texture manager. Everything is torn down after each test.

#include "gfx/gles/OpenGLES20.h"
#include "gfx/lumora/cTextureManager.h"
#include "support/HeadlessGlTest.h"

#include "TempFolder.h"

#include <memory>

namespace GfxTest {

class LumoraGlTest : public TestSupport::HeadlessGlTest {
protected:
    explicit LumoraGlTest(unsigned width = 64, unsigned height = 64);
    void SetUp() override;
    void TearDown() override;

    Qorv::Graphics::IOpenGLES20& Gl() { return *m_gl; }
    Lumora::cTextureManager& Textures() { return *m_textures; }
    const TempFolder& Folder() const { return m_folder; }
    // A new resource manager over the folder, with no file opened yet.
    void RestartResources();

private:
    TempFolder m_folder;
    std::unique_ptr<Qorv::Graphics::OpenGLES20> m_gl;
    std::unique_ptr<Lumora::cTextureManager> m_textures;
};

} // namespace GfxTest
