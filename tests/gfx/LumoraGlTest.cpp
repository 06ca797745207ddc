/*
 * Sets up and tears down the 2-D framework's services around each headless GL test. SetUp makes
 * the GL ES interface object and gives it to LMGameServices. It then writes an empty package into
 * the temporary folder, mounts it through a new resource manager and registers a texture manager.
 * TearDown unregisters and destroys these in reverse order. The GL object goes after the resource
 * manager and before the base teardown.
 */
#include "LumoraGlTest.h"

#include "gfx/lumora/LMGameServices.h"
#include "gfx/lumora/cResourceManager.h"

#include "PakWriter.h"

namespace GfxTest {

LumoraGlTest::LumoraGlTest(unsigned width, unsigned height)
    : HeadlessGlTest(width, height)
{
}

void LumoraGlTest::SetUp()
{
    HeadlessGlTest::SetUp();
    // A skipped test creates none of the services.
    if (IsSkipped())
        return;
    m_gl = std::make_unique<Qorv::Graphics::OpenGLES20>(nullptr, Qorv::Graphics::kGLESVersion20);
    Lumora::LMGameServices& services = Lumora::LMGameServices::GetInstance();
    services.SetGraphicContext(m_gl.get());
    std::string error;
    // RestartResources loads "data.pak" from the folder, so the empty package must exist first. A
    // write failure is only reported in `error`.
    DataPak::WritePak({}, m_folder.Base() + "data.pak", error);
    RestartResources();
    m_textures = std::make_unique<Lumora::cTextureManager>();
    services.RegisterService(m_textures.get());
}

void LumoraGlTest::RestartResources()
{
    // Deleting first makes each call start from a new resource manager instance.
    Lumora::cResourceManager::DeleteInstance();
    // Files beside the mounted package are found on disk.
    Lumora::cResourceManager::CreateInstance(m_folder.Base().c_str())
        ->Load(const_cast<char*>(""), const_cast<char*>("data.pak"));
}

void LumoraGlTest::TearDown()
{
    Lumora::LMGameServices& services = Lumora::LMGameServices::GetInstance();
    // Services are unregistered before their objects are destroyed, so the singleton is not left
    // pointing at freed objects.
    services.RegisterService(static_cast<Lumora::ITextureManagerService*>(nullptr));
    services.SetGraphicContext(nullptr);
    m_textures.reset();
    Lumora::cResourceManager::DeleteInstance();
    m_gl.reset();
    HeadlessGlTest::TearDown();
}

} // namespace GfxTest
