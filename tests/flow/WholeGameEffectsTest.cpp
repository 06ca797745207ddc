// A seeded whole game ends with the same saved game whether the screens'
// particle effects play or not: the particles draw from a generator of their
// own, and the dice, which draw from the shared one, throw the same. The
// same seed is played twice in one run, without and with the bundle's
// effects on screen, and the two final saved games are compared.
#include "ScriptedTable.h"
#include "WholeGameFixture.h"

#include "boardart/particle2d/EffectorTypeAttractor.h"
#include "boardart/particle2d/ParticleEffect2d.h"
#include "boardart/particle2d/ParticleEffectFactory.h"
#include "boardart/particle2d/ParticleEffector.h"
#include "boardart/particle2d/ParticleEmitter.h"
#include "engine/txfile/TXFileManager.h"
#include "rules/GameType.h"
#include "screens/Screen_ParticleEffectLayer.h"
#include "ui/ulvo/UlvoControl.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// Plays the effects that the presenter asks the particle layer for, as the
// layer does: each effect of the bundle under a screen-sized control, its
// emitter 0 and attractor placed where the presenter put the layer's, and
// stepped with every frame.
class EffectsOnScreen {
public:
    // Reads every listed effect before the game starts: the board's loading
    // replaces the file manager's custom folders.
    EffectsOnScreen()
    {
        tarnex::TXFileManager* files = tarnex::TXFileManager::getInstance();
        files->addSearchLocation(
            tarnex::TXFileManager::kLocationCustom, DAVIVOV_BUNDLE_DIR "/Vantry");
        m_effects.appendEffectListing(ParticleEffectFactory::kListingPath);
        for (unsigned id = 0; id < ParticleEffectFactory::kEffectCount; ++id) {
            if (m_effects.getFileName(id)[0] != '\0'
                && m_effects.getEffectById(id, &m_root) != nullptr)
                ++m_iRead;
        }
        files->clearCustomSearchLocations();
    }
    ~EffectsOnScreen()
    {
        if (m_pPlaying != nullptr)
            m_pPlaying->stop();
    }
    EffectsOnScreen(const EffectsOnScreen&) = delete;
    EffectsOnScreen& operator=(const EffectsOnScreen&) = delete;

    void frame(float dt)
    {
        const std::vector<std::string>& calls = Platform::Os::CallRecord::Calls();
        if (m_seen > calls.size())
            m_seen = 0;
        for (; m_seen < calls.size(); ++m_seen) {
            const std::string& call = calls[m_seen];
            if (call.rfind(kSetEffect, 0) == 0)
                start(unsigned(std::stoul(call.substr(sizeof kSetEffect - 1))));
            else if (call == "Screen27::stopEffect()" && m_pPlaying != nullptr)
                m_pPlaying->stop();
        }
        place();
        if (m_pPlaying != nullptr)
            m_pPlaying->update(dt);
        m_iMostParticles = std::max(m_iMostParticles, int(m_root.ChildrenRaw().Size()));
    }

    int read() const { return m_iRead; }
    int started() const { return m_iStarted; }
    int mostParticles() const { return m_iMostParticles; }

private:
    using Layer = Qorv::VantryDavivov::Screen_ParticleEffectLayer;
    static constexpr char kSetEffect[] = "Screen27::setEffect(";

    void start(unsigned id)
    {
        if (m_pPlaying != nullptr)
            m_pPlaying->stop();
        m_pPlaying = m_effects.getEffectById(id, &m_root);
        if (m_pPlaying == nullptr)
            return;
        m_pPlaying->play();
        ++m_iStarted;
    }
    void place()
    {
        auto* layer = static_cast<Layer*>(
            Qorv::VantryDavivov::ScreenManager::GetInstance()->GetScreenById(Layer::kId));
        if (layer == nullptr || m_pPlaying == nullptr)
            return;
        ParticleEmitter* emitter = m_pPlaying->getEmitterById(0);
        if (emitter != nullptr && layer->m_Emitter.placed)
            emitter->m_Position = {layer->m_Emitter.x, layer->m_Emitter.y};
        ParticleEffector* effector = m_pPlaying->getEffectorById(0);
        if (effector != nullptr && effector->Find_Object() == ParticleEffector::kKindAttractor
            && layer->m_Effector.placed)
            static_cast<EffectorTypeAttractor*>(effector)->m_Position
                = {layer->m_Effector.x, layer->m_Effector.y};
        layer->m_Emitter.placed = layer->m_Effector.placed = false;
    }

    Ulvo::UlvoControl m_root {{}, {1024.0f, 768.0f}, 9};
    ParticleEffectFactory m_effects;
    ParticleEffect2d* m_pPlaying = nullptr;
    size_t m_seen = 0;
    int m_iRead = 0;
    int m_iStarted = 0;
    int m_iMostParticles = 0;
};

struct GameCase {
    const char* name;
    int gameType;
    short humanSeat;
    unsigned seed;
};

} // namespace

class WholeGameEffects : public WholeGameTest, public ::testing::WithParamInterface<GameCase> {
protected:
    // Plays the case's seed to game over, stepping `effects` with every
    // frame when given; the hash of the final saved game without its start
    // stamp (the one field that follows the clock).
    uint64_t play(const GameCase& c, EffectsOnScreen* effects)
    {
        tarnex::TXUtil::seedForReplay(c.seed, int(c.seed));
        ScriptedTable table(*controller, *ui);
        ScriptedTable::Seating seating;
        seating.gameType = c.gameType;
        seating.humanSeat = c.humanSeat;
        table.start(seating);
        int frames = 0;
        for (; !table.over() && frames < kFrameLimit; ++frames) {
            table.frame();
            if (effects != nullptr)
                effects->frame(ScriptedTable::kStep);
        }
        EXPECT_EQ(controller->getState(), kStateGameOver) << "after " << frames << " frames";
        return finalBlobHash();
    }
};

TEST_P(WholeGameEffects, EndWithTheSameSavedGameAsWithout)
{
    const GameCase& c = GetParam();
    const uint64_t plain = play(c, nullptr);
    // A fresh controller and presenter for the second game of the seed.
    TearDown();
    SetUp();
    auto effects = std::make_unique<EffectsOnScreen>();
    // Every id the game posts: 0 to 18 and 20.
    EXPECT_EQ(effects->read(), 20);
    const uint64_t withEffects = play(c, effects.get());
    // The effects really played, with particles on screen.
    EXPECT_GT(effects->started(), 10);
    EXPECT_GT(effects->mostParticles(), 10);
    effects.reset();
    EXPECT_EQ(withEffects, plain);
}

INSTANTIATE_TEST_SUITE_P(Controller, WholeGameEffects,
    ::testing::Values(GameCase {"FourComputersClassic", kGameTypeClassic, -1, 11},
        GameCase {"AHumanAmongComputers", kGameTypeClassic, 1, 11}),
    [](const ::testing::TestParamInfo<GameCase>& info) { return std::string(info.param.name); });
