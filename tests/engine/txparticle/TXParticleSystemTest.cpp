// The particle simulation, with effects written by the effect builder:
// the tick accumulator, emission windows, life, forces and planes, and the
// easing of key lists.
#include "engine/txparticle/TXParticleSystem.h"
#include "engine/txparticle/TXParticleEffect.h"

#include "EffectCompiler.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace tarnex;

// Each test owns one particle system; start() must run before any update so that the effect table
// holds definition 0.
class TXParticleSystemTest : public ::testing::Test {
protected:
    // Compiles the effect source (JSON) into definition 0 and starts it at
    // the origin.
    TXRunningParticleEffect* start(const std::string& json)
    {
        Json::Value source;
        std::string errors;
        std::unique_ptr<Json::CharReader> reader(Json::CharReaderBuilder().newCharReader());
        // A parse failure is reported with the reader's messages but does not stop the fixture.
        EXPECT_TRUE(reader->parse(json.data(), json.data() + json.size(), &source, &errors))
            << errors;
        std::vector<uint8_t> bytes;
        std::string error;
        EXPECT_TRUE(ParticleTool::CompileEffect(source, bytes, error)) << error;
        // One slot is enough, because the compiled bytes are always loaded as definition 0, the
        // definition that startEffect then names.
        system.initEffectTable(1);
        EXPECT_TRUE(system.loadEffect(0, 77, bytes.data(), bytes.size(), nullptr));
        // Starts the effect at the origin with no rotation; tests that need the running effect
        // check it against nullptr.
        return system.startEffect({0, 0, 0}, TXMatrix44::identity(), 0, nullptr);
    }
    void ticks(int n)
    {
        // Each step is slightly longer than one tick, so float rounding in the accumulator cannot
        // leave a call just short of a tick; for the small n used here, each call runs one tick.
        for (int i = 0; i < n; ++i)
            system.update(TXParticleSystem::kTickLength * 1.0001f);
    }

    TXParticleSystem system {nullptr, nullptr, 100};
};

TEST_F(TXParticleSystemTest, TimeAccumulatesIntoWholeTicks)
{
    TXRunningParticleEffect* effect = start(R"({"emitters": [{"period": 1, "life": 100}]})");
    ASSERT_NE(effect, nullptr);
    // 0.01 s is below one tick of about 0.0166667 s, so no tick runs yet; the second call brings
    // the total to 0.02, runs one tick and keeps about 0.0033333 in the accumulator.
    system.update(0.01f);
    EXPECT_EQ(effect->elapsed, 0);
    system.update(0.01f);
    EXPECT_EQ(effect->elapsed, 1);
    EXPECT_NEAR(system.getAccumulator(), 0.02f - 0.0166667f, 1e-6f);
}

TEST_F(TXParticleSystemTest, EmissionWindowsOpenCloseAndRepeat)
{
    start(R"({"emitters": [{"period": 3, "count": 2, "length": 10, "repeats": 1,
        "repeatDelay": 5, "life": 1000}]})");
    std::vector<int> emittedAt;
    int live = 0;
    // With a life of 1000, no particle dies within 22 ticks, so any change in the live count marks
    // a tick that emitted.
    for (int tick = 1; tick <= 22; ++tick) {
        ticks(1);
        if (system.getLiveCount() != live)
            emittedAt.push_back(tick);
        live = system.getLiveCount();
    }
    // Counters 0, 3, 6 and 9; the window closes at tick 11 and opens again
    // five ticks after the counter restarts, at tick 17, then 20.
    EXPECT_EQ(emittedAt, (std::vector<int> {1, 4, 7, 10, 17, 20}));
    // Six emitting ticks at a count of 2 each.
    EXPECT_EQ(live, 12);
}

TEST_F(TXParticleSystemTest, ParticlesLiveTheirTicksAndEffectsEndWhenEmpty)
{
    bool ended = false;
    // With duration 1 only the first tick emits, as the single live particle after 29 ticks shows.
    TXRunningParticleEffect* effect = start(R"({"duration": 1,
        "emitters": [{"period": 1, "life": 30, "velocity": [0, 0, 0.01]}]})");
    effect->endCallback
        = [](TXRunningParticleEffect*, void* flag) { *static_cast<bool*>(flag) = true; };
    effect->endData = &ended;
    ticks(29);
    ASSERT_EQ(system.getLiveCount(), 1);
    // 0.29 is 29 ticks × 0.01, so the particle also moves on the tick it is emitted.
    EXPECT_NEAR(system.getParticle(0).position.z, 0.29f, 1e-5f) << "moved on 29 ticks";
    ticks(1);
    EXPECT_EQ(system.getLiveCount(), 0) << "dies on its 30th tick";
    // The callback does not run on the tick the last particle dies; the effect ends one tick later
    // and leaves the running list.
    EXPECT_FALSE(ended);
    ticks(1);
    EXPECT_TRUE(ended) << "killed on the first tick without live particles";
    EXPECT_EQ(system.getRunning().getFirst(), nullptr);
}

TEST_F(TXParticleSystemTest, AttractorPullsWithTheDistanceClampedToOne)
{
    // The attractor sits 0.5 from the origin, where the particle is born; the distance is raised
    // to 1, so one tick adds the full strength 2 to the velocity.
    start(R"({"forces": [{"type": "attractor", "a": [0.5, 0, 0], "strength": 2}],
        "emitters": [{"period": 100, "life": 10, "forces": [0]}]})");
    ticks(1);
    ASSERT_EQ(system.getLiveCount(), 1);
    EXPECT_NEAR(system.getParticle(0).velocity.x, 2.0f, 1e-5f);
    // Position equals the new velocity, so the tick applies the pull before it moves the particle.
    EXPECT_NEAR(system.getParticle(0).position.x, 2.0f, 1e-5f);
}

TEST_F(TXParticleSystemTest, PlaneBouncesWithRestitution)
{
    start(R"({"planes": [{"axis": "y", "at": 0, "keep": "above", "restitution": 0.5}],
        "emitters": [{"period": 100, "life": 10, "planes": [0], "a": [0, 0.1, 0],
                      "velocity": [0.1, -0.3, 0]}]})");
    ticks(1);
    ASSERT_EQ(system.getLiveCount(), 1);
    const TXParticle& p = system.getParticle(0);
    EXPECT_NEAR(p.position.y, 0.2f, 1e-5f);
    EXPECT_NEAR(p.velocity.y, 0.15f, 1e-5f);
    // Restitution scales the whole velocity, not just its part along the plane's axis: x drops
    // from 0.1 to 0.05.
    EXPECT_NEAR(p.velocity.x, 0.05f, 1e-5f);
}

TEST(TXParticleKeyTest, EasingAtHalfTheSegment)
{
    struct Case {
        int32_t type;
        float expected;
    };
    // Both keys run from 0 at time 0 to 1 at time 10 and are sampled at time 5; type 2 gives the
    // halfway value 0.5 and type 3 keeps the first key's 0.
    const Case cases[] = {{0, 5.0f * 0.5f / 3.0f}, {1, 0.5f / 3.0f}, {2, 0.5f}, {3, 0.0f}};
    for (const Case& c : cases) {
        std::vector<TXParticleKey> keys(2);
        keys[0] = {0, {0, 0, 0}, c.type};
        keys[1] = {10, {1, 0, 0}, 2};
        float value = -1.0f;
        TXParticleEmitter::keyValue(keys, 5, 1, &value);
        EXPECT_NEAR(value, c.expected, 1e-5f) << "type " << c.type;
    }
    float none = -1.0f;
    // An empty key list writes 0 over the output instead of leaving the -1.
    TXParticleEmitter::keyValue({}, 5, 1, &none);
    EXPECT_EQ(none, 0.0f);
}

TEST(TXParticleEffectTest, BuilderRefusesMalformedSources)
{
    struct Case {
        const char* source;
        const char* message;
    };
    // Each source is valid JSON, so every refusal comes from the builder, and its error must
    // contain the listed text.
    const Case cases[] = {
        {R"({"emitters": [{"shape": "cube"}]})", "emitters[0]: \"shape\""},
        {R"({"forces": [{"type": ["box"]}]})", "malformed"},
        {R"({"blend": {"source": "one", "destination": "half"}})", "blend"},
        {R"({"emitters": [{"alphas": [{"time": 0, "alpha": 300}]}]})", "0 to 255"},
    };
    for (const Case& c : cases) {
        Json::Value source;
        std::string errors;
        std::unique_ptr<Json::CharReader> reader(Json::CharReaderBuilder().newCharReader());
        ASSERT_TRUE(reader->parse(c.source, c.source + std::strlen(c.source), &source, &errors));
        std::vector<uint8_t> bytes;
        std::string error;
        EXPECT_FALSE(ParticleTool::CompileEffect(source, bytes, error)) << c.source;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST(TXParticleEffectTest, DamagedFilesAreRefused)
{
    Json::Value source;
    // One emitter given as an empty object compiles and loads as one emitter.
    source["emitters"].append(Json::Value(Json::objectValue));
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(ParticleTool::CompileEffect(source, bytes, error)) << error;
    TXParticleEffect effect;
    EXPECT_TRUE(effect.load(bytes.data(), bytes.size()));
    EXPECT_EQ(effect.emitters.size(), 1u);
    // Cutting 1 byte, 20 bytes, or all but 8 bytes must fail, and a failed load leaves no emitters
    // behind, even after the good load above.
    for (size_t cut : {size_t(1), size_t(20), bytes.size() - 8}) {
        EXPECT_FALSE(effect.load(bytes.data(), bytes.size() - cut)) << cut;
        EXPECT_TRUE(effect.emitters.empty());
    }
    // A count larger than the file can hold.
    std::vector<uint8_t> huge = bytes;
    huge[16] = 0xFF;
    EXPECT_FALSE(effect.load(huge.data(), huge.size()));
}

} // namespace
