// A seeded effect of the bundle drawn headless through the control
// package's adapter with the bundle's particle sheet, after 30 steps,
// against a reference picture. The sheet is served as the game serves its
// sheets: from "interface/sprites" of a mounted package.
#include "PakWriter.h"
#include "boardart/particle2d/EffectorTypeAttractor.h"
#include "boardart/particle2d/ParticleEffect2d.h"
#include "boardart/particle2d/ParticleEffectFactory.h"
#include "boardart/particle2d/ParticleEmitter.h"
#include "boardart/particle2d/ParticleFactory.h"
#include "engine/txfile/TXFileManager.h"
#include "engine/txscreen/TXDeviceInfo.h"
#include "engine/txutility/TXUtil.h"
#include "gfx/gles/OpenGLES20.h"
#include "gfx/lumora/cDravoManager.h"
#include "gfx/lumora/cGraphics2D.h"
#include "gfx/lumora/cResourceManager.h"
#include "ui/ulvo/lumora/LumoraGraphics.h"

#include "support/GoldenImage.h"
#include "support/HeadlessGlTest.h"
#include "support/UlvoTestTree.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

namespace {

// The size of the frame drawn and compared. SetUp also uses it as the screen size and the root
// control's size.
constexpr unsigned kWidth = 256;
constexpr unsigned kHeight = 192;

class ParticleRender : public TestSupport::HeadlessGlTest {
protected:
    ParticleRender()
        : HeadlessGlTest(kWidth, kHeight)
    {
    }
    // Returns at once when headless GL is unavailable. Otherwise GL, the renderer, the mounted
    // sheet and the drawing manager come up in that order, then the screen size and the search
    // location are set.
    void SetUp() override
    {
        HeadlessGlTest::SetUp();
        if (IsSkipped())
            return;
        m_gl
            = std::make_unique<Qorv::Graphics::OpenGLES20>(nullptr, Qorv::Graphics::kGLESVersion20);
        m_renderer = Lumora::cGraphics2D::CreateInstance(m_gl.get(), int(kWidth), int(kHeight));
        MountSheet();
        Lumora::cDravoManager::CreateInstance();
        m_savedWidth = tarnex::TXDeviceInfo::s_screenWidth;
        m_savedHeight = tarnex::TXDeviceInfo::s_screenHeight;
        tarnex::TXDeviceInfo::s_screenWidth = int(kWidth);
        tarnex::TXDeviceInfo::s_screenHeight = int(kHeight);
        tarnex::TXFileManager::getInstance()->addSearchLocation(
            tarnex::TXFileManager::kLocationCustom, DAVIVOV_BUNDLE_DIR "/Vantry");
        m_root = std::make_unique<Ulvo::UlvoControl>(
            Ulvo::UlvoPoint {}, Ulvo::UlvoSize {float(kWidth), float(kHeight)}, 9);
        m_root->SetDrawBackground(true);
        m_root->SetBackgroundColor({0.18f, 0.44f, 0.56f, 1.0f}); // the harbour's sea
    }
    void TearDown() override
    {
        // The effects (and the images they hold) go before the sprites.
        m_effects.reset();
        m_root.reset();
        // Cached particle images are dropped while the managers still exist. The managers are then
        // deleted in the reverse of their creation.
        ParticleFactory::getInstance()->releaseImages();
        tarnex::TXFileManager::getInstance()->clearCustomSearchLocations();
        tarnex::TXDeviceInfo::s_screenWidth = m_savedWidth;
        tarnex::TXDeviceInfo::s_screenHeight = m_savedHeight;
        Lumora::cDravoManager::DeleteInstance();
        Lumora::cResourceManager::DeleteInstance();
        Lumora::cGraphics2D::DeleteInstance();
        m_gl.reset();
        // Ends the replay that the test starts with seedForReplay.
        tarnex::TXUtil::endReplay();
        HeadlessGlTest::TearDown();
    }

    // A package holding the bundle's particle sheet, mounted.
    void MountSheet()
    {
        // Copies the bundle's particles.spr into a package under the output folder, at the path
        // the game uses inside it. That package is then loaded through the resource manager.
        const std::filesystem::path folder
            = std::filesystem::path(DAVIVOV_TEST_OUTPUT_DIR) / "particle2d-sheet";
        std::filesystem::create_directories(folder);
        std::ifstream sheet(
            DAVIVOV_BUNDLE_DIR "/interface/sprites/particles.spr", std::ios::binary);
        DataPak::PakEntry entry {"interface/sprites/particles.spr",
            std::vector<uint8_t>(std::istreambuf_iterator<char>(sheet), {})};
        // An empty entry means the sheet could not be read from the bundle.
        ASSERT_FALSE(entry.data.empty());
        std::string error;
        ASSERT_TRUE(DataPak::WritePak({entry}, (folder / "data.pak").string(), error)) << error;
        Lumora::cResourceManager* resources
            = Lumora::cResourceManager::CreateInstance((folder.string() + "/").c_str());
        ASSERT_EQ(resources->Load(const_cast<char*>(""), const_cast<char*>("data.pak")), 1);
    }

    void Draw()
    {
        // Clears to black before the tree is laid out and drawn. DrawUlvoTree is handed a flush to
        // call between draws, and the final Flush sends whatever is left.
        m_gl->glClearColor(0, 0, 0, 1);
        m_gl->glClear(GL_COLOR_BUFFER_BIT);
        m_renderer->SetStates();
        Ulvo::LumoraGraphics graphics(m_renderer, m_gl.get());
        m_root->UpdateTreeMetrics({}, 1);
        TestSupport::DrawUlvoTree(graphics, *m_root, [this] { m_renderer->Flush(); });
        m_renderer->Flush();
    }

    std::unique_ptr<Qorv::Graphics::OpenGLES20> m_gl;
    Lumora::cGraphics2D* m_renderer = nullptr;
    std::unique_ptr<Ulvo::UlvoControl> m_root;
    // Made with the fixture, so each test has its own listing and effect cache; TearDown resets it
    // first.
    std::unique_ptr<ParticleEffectFactory> m_effects = std::make_unique<ParticleEffectFactory>();
    int32_t m_savedWidth = 0;
    int32_t m_savedHeight = 0;
};

// Money passing between two seats: notes from the left, drawn to the right.
TEST_F(ParticleRender, MoneyBetweenPlayersAfterThirtySteps)
{
    // A fixed seed makes the spawn spreads the same on every run, which the picture comparison
    // needs.
    tarnex::TXUtil::seedForReplay(5, 5);
    // Images cached by earlier tests were made without the sheet.
    ParticleFactory::getInstance()->releaseImages();
    m_effects->appendEffectListing(ParticleEffectFactory::kListingPath);
    ParticleEffect2d* effect = m_effects->getEffectById(20, m_root.get());
    ASSERT_NE(effect, nullptr);
    // The bundle test checks that effect 20 has emitter 0 and an attractor as effector 0, so the
    // cast holds. Notes start at 0.2 and are pulled toward 0.8 at the same height.
    effect->getEmitterById(0)->m_Position = {0.2f, 0.5f};
    static_cast<EffectorTypeAttractor*>(effect->getEffectorById(0))->m_Position = {0.8f, 0.5f};
    effect->play();
    // Each frame is kStep + 0.0001 s, so each runs exactly one step. The carry gains only 0.0001 s
    // a frame, 0.003 s over 30 frames, never enough for a second step.
    for (int step = 0; step < 30; ++step)
        effect->update(ParticleEffect2d::kStep + 0.0001f);
    // More than 10 particles must be alive, so the picture is not empty.
    ASSERT_GT(m_root->ChildrenRaw().Size(), 10u);
    Draw();
    EXPECT_TRUE(TestSupport::MatchesGolden(ReadFrame(), "boardart/particles_money.png", 2));
    effect->stop();
}

} // namespace
