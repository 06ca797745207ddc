// The effect files and their listing: the packed layout read field by field,
// the conversions of times and rates, the names the listing stores, one
// effect object per id, bad files refused whole, and the bundle's own
// effects for every id the game posts.
#include "ParticleFixture.h"

#include "EffectWriter.h"
#include "boardart/particle2d/EffectorTypeDrag.h"
#include "boardart/particle2d/EmitterShapePoint.h"
#include "boardart/particle2d/ParticleEffect2d.h"
#include "boardart/particle2d/ParticleEffectFactory.h"
#include "boardart/particle2d/ParticleFactory.h"
#include "engine/txfile/TXFileManager.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using tarnex::TXFileManager;

// Little-endian packed fields, laid by hand.
struct Bytes {
    // Bytes in file order. Every helper appends to b and returns *this, so fields chain.
    std::vector<uint8_t> b;
    Bytes& u16(unsigned v) { return put(v, 2); }
    // Negative values keep their low two's-complement bytes: i16(-1) writes FF FF.
    Bytes& i16(int v) { return put(uint32_t(v), 2); }
    Bytes& i32(int v) { return put(uint32_t(v), 4); }
    Bytes& u32(uint32_t v) { return put(v, 4); }
    // Copies the float's bit pattern, so NaN and infinity are written as they are.
    Bytes& f32(float v)
    {
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        return put(bits, 4);
    }
    // A two-byte length, then the characters with no terminator: "sparkle" takes 2 + 7 = 9 bytes.
    Bytes& str(const std::string& s)
    {
        i16(int(s.size()));
        b.insert(b.end(), s.begin(), s.end());
        return *this;
    }
    // Low byte first: put(0x0102, 2) appends 02 then 01.
    Bytes& put(uint32_t v, int n)
    {
        for (int i = 0; i < n; ++i)
            b.push_back(uint8_t(v >> (8 * i)));
        return *this;
    }
};

// One emitter with a point shape, the image "sparkle" and a drag effector:
// 2 + 32 + 4 + 24 + 2 + 9 + 2 + 12 = 87 bytes.
Bytes Example(float lifetime = 1.5f, float rate = 4.0f)
{
    Bytes f;
    // Offsets: emitter count 0, id 2, six timing floats 6 to 29, loop count 30, shape kind 34.
    // Position, rotation, lifetime and rate run from 38 to 61. Then image count 62, name length
    // 64, name 66, effector count 73, effector kind 75, effector id 79 and coefficient 83.
    f.u16(1);
    f.i32(3).f32(0.1f).f32(0.02f).f32(1.0f).f32(0.2f).f32(0.5f).f32(0.1f).i32(2);
    // Shape kind 0, read back as a point shape.
    f.i32(0);
    f.f32(0.25f).f32(0.75f).f32(0.5f).f32(0.3f).f32(lifetime).f32(rate);
    f.u16(1).str("sparkle");
    // Effector kind 6, read back as a drag with id 9 and coefficient 0.1.
    f.u16(1).i32(6).i32(9).f32(0.1f);
    return f;
}

// Each test gets a fresh folder under the output directory, named after the test and registered as
// a custom search location. Files written here are then what the factory finds by path.
class ParticleFiles : public ParticleTest {
protected:
    void SetUp() override
    {
        ParticleTest::SetUp();
        m_dir = fs::path(DAVIVOV_TEST_OUTPUT_DIR) / "particle2d-files"
            / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(m_dir);
        fs::create_directories(m_dir / "particles2d");
        TXFileManager::getInstance()->addSearchLocation(
            TXFileManager::kLocationCustom, m_dir.string().c_str());
    }
    void TearDown() override
    {
        // The factory and its effects go before the parent control that ParticleTest::TearDown
        // resets.
        factory.reset();
        TXFileManager::getInstance()->clearCustomSearchLocations();
        fs::remove_all(m_dir);
        ParticleTest::TearDown();
    }
    void Write(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        std::ofstream out(m_dir / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    // A listing of (id, name) entries.
    static Bytes Listing(const std::vector<std::pair<uint32_t, std::string>>& entries)
    {
        Bytes l;
        // A two-byte count, then for each entry a 4-byte id and a length-prefixed name.
        l.u16(unsigned(entries.size()));
        for (const auto& [id, name] : entries)
            l.u32(id).str(name);
        return l;
    }
    // Keeps the result in m_read, so each Read deletes the previous effect. A pointer from an
    // earlier Read must not be used after the next one.
    ParticleEffect2d* Read(const std::vector<uint8_t>& bytes)
    {
        ParticleEffect2d* effect = factory->readParticleEffect(bytes.data(), bytes.size());
        m_read.reset(effect);
        return effect;
    }

    std::unique_ptr<ParticleEffectFactory> factory = std::make_unique<ParticleEffectFactory>();

private:
    fs::path m_dir;
    std::unique_ptr<ParticleEffect2d> m_read;
};

TEST_F(ParticleFiles, TheEightySevenByteExampleParses)
{
    const Bytes file = Example();
    ASSERT_EQ(file.b.size(), 87u);
    ParticleEffect2d* effect = Read(file.b);
    ASSERT_NE(effect, nullptr);
    ASSERT_EQ(effect->getCount(), 1u);
    const ParticleEmitter& e = *static_cast<ParticleEmitter*>(effect->getFirst());
    EXPECT_EQ(e.m_iId, 3);
    EXPECT_EQ(e.m_fSpawnInterval, 0.1f);
    EXPECT_EQ(e.m_fSpawnIntervalSpread, 0.02f);
    EXPECT_EQ(e.m_fOnTime, 1.0f);
    EXPECT_EQ(e.m_fOnTimeSpread, 0.2f);
    EXPECT_EQ(e.m_fOffTime, 0.5f);
    EXPECT_EQ(e.m_fOffTimeSpread, 0.1f);
    EXPECT_EQ(e.m_iLoopCount, 2);
    EXPECT_EQ(e.m_iLoopsLeft, 2);
    EXPECT_NE(dynamic_cast<EmitterShapePoint*>(e.m_pShape), nullptr);
    // Floats that start at odd offsets after the name.
    EXPECT_EQ(e.m_Position.x, 0.25f);
    EXPECT_EQ(e.m_Position.y, 0.75f);
    EXPECT_EQ(e.m_fStartRotation, 0.5f);
    EXPECT_EQ(e.m_fStartRotationSpread, 0.3f);
    // A lifetime of 1.5 s becomes 1500 ms, and a rate of 4 frames a second becomes 250 ms per
    // frame.
    EXPECT_EQ(e.m_uParticleLifetime, 1500u);
    EXPECT_EQ(e.m_uFrameTime, 250u);
    EXPECT_EQ(e.m_iImageCount, 1);
    EXPECT_EQ(e.m_bEnabled, 0);
    ASSERT_EQ(e.m_Effectors.size(), 1u);
    auto* drag = dynamic_cast<EffectorTypeDrag*>(e.m_Effectors[0]);
    ASSERT_NE(drag, nullptr);
    EXPECT_EQ(drag->m_iId, 9);
    EXPECT_EQ(drag->m_fCoefficient, 0.1f);
    EXPECT_EQ(effect->getEffectorById(9), drag);

    // The builder writes the same bytes for the same effect.
    Particle2dTool::Effect source;
    // The tool's writer takes the same values in seconds and frames a second and must produce the
    // hand-laid 87 bytes exactly.
    Particle2dTool::Emitter em;
    em.id = 3;
    em.spawnInterval = 0.1f, em.spawnSpread = 0.02f, em.onTime = 1.0f, em.onSpread = 0.2f;
    em.offTime = 0.5f, em.offSpread = 0.1f, em.loops = 2;
    em.x = 0.25f, em.y = 0.75f, em.rotation = 0.5f, em.rotationSpread = 0.3f;
    em.lifetime = 1.5f, em.frameRate = 4.0f;
    em.images = {"sparkle"};
    em.effectors = {{Particle2dTool::kEffectorDrag, 9, {0.1f}}};
    source.emitters = {em};
    std::vector<uint8_t> built;
    std::string error;
    ASSERT_TRUE(Particle2dTool::WriteEffect(source, built, error)) << error;
    EXPECT_EQ(built, file.b);
}

TEST_F(ParticleFiles, LifetimesAndFrameRatesBecomeWholeMilliseconds)
{
    struct Row {
        float lifetime, rate;
        uint32_t lifetimeMs, frameMs;
    };
    // Fractions of a millisecond are dropped, not rounded: 0.0105 s is 10.5 ms and stores 10, and
    // 0.9999 s stores 999. A rate gives 1000 / rate, so 30 gives 33, 3 gives 333 and 1000 gives 1;
    // rate 0 gives frame time 0.
    const Row rows[] = {{1.5f, 0.0f, 1500, 0}, {0.0105f, 4.0f, 10, 250}, {2.0f, 30.0f, 2000, 33},
        {0.0f, 1000.0f, 0, 1}, {0.9999f, 3.0f, 999, 333}};
    for (const Row& row : rows) {
        ParticleEffect2d* effect = Read(Example(row.lifetime, row.rate).b);
        ASSERT_NE(effect, nullptr);
        const auto& e = *static_cast<ParticleEmitter*>(effect->getFirst());
        EXPECT_EQ(e.m_uParticleLifetime, row.lifetimeMs) << row.lifetime;
        EXPECT_EQ(e.m_uFrameTime, row.frameMs) << row.rate;
    }
}

TEST_F(ParticleFiles, BadEffectFilesGiveNoEffect)
{
    const Bytes good = Example();
    // Every cut of the example.
    for (size_t size = 0; size < good.b.size(); ++size) {
        // Sizes run from 0 through 86, so the empty file and the file one byte short are both
        // included.
        const std::vector<uint8_t> cut(good.b.begin(), good.b.begin() + long(size));
        EXPECT_EQ(Read(cut), nullptr) << "cut at " << size;
    }
    struct Row {
        const char* name;
        size_t offset; // where the bytes are replaced
        std::vector<uint8_t> bytes;
    };
    const auto f32 = [](float v) { return Bytes().f32(v).b; };
    // Offsets follow the layout above Example: 34 shape kind, 75 effector kind, 62 image count, 64
    // name length (FF FF is -1), 0 emitter count, 6 spawn interval, 38 x, 54 lifetime, 58 rate.
    // 5e6 s is 5e9 ms, past the 4,294,967,295 that 32 bits hold.
    const Row rows[] = {
        {"an unknown shape", 34, {4, 0, 0, 0}},
        {"an unknown effector", 75, {7, 0, 0, 0}},
        {"13 images", 62, {13, 0}},
        {"a negative name length", 64, {0xFF, 0xFF}},
        {"two emitters promised", 0, {2, 0}},
        {"a spawn interval that is not a number", 6, f32(std::nanf(""))},
        {"an endless position", 38, f32(INFINITY)},
        {"a negative lifetime", 54, f32(-1.0f)},
        {"a negative frame rate", 58, f32(-4.0f)},
        {"a lifetime beyond 32 bits of milliseconds", 54, f32(5e6f)},
    };
    for (const Row& row : rows) {
        Bytes bad = good;
        // Overwrites in place, so the file keeps its 87 bytes.
        std::copy(row.bytes.begin(), row.bytes.end(), bad.b.begin() + long(row.offset));
        EXPECT_EQ(Read(bad.b), nullptr) << row.name;
    }
    // One byte past the last emitter is refused: the file must end where the parse ends.
    Bytes trailing = good;
    trailing.b.push_back(0);
    EXPECT_EQ(Read(trailing.b), nullptr);
    // A name of 255 bytes, with the bytes there.
    Bytes longName;
    // The example's layout with zeroes for id, loops and shape kind, so the name length sits at 64
    // and the name starts at 66.
    longName.u16(1).i32(0);
    for (int i = 0; i < 6; ++i)
        longName.f32(0.1f);
    longName.i32(0).i32(0);
    for (int i = 0; i < 6; ++i)
        longName.f32(0.1f);
    longName.u16(1).str(std::string(255, 'a')).u16(0);
    EXPECT_EQ(Read(longName.b), nullptr);
    // Dropping one name byte and setting the length's low byte to 254 makes the file consistent
    // again; the high byte is already 0. A 254-byte name is accepted where 255 was refused.
    longName.b.erase(longName.b.begin() + 66, longName.b.begin() + 67); // 254 bytes
    longName.b[64] = 254;
    EXPECT_NE(Read(longName.b), nullptr);
    // No emitters: an effect that plays and shows nothing.
    ParticleEffect2d* empty = Read(Bytes().u16(0).b);
    // The whole file is the two-byte count 0.
    ASSERT_NE(empty, nullptr);
    empty->play();
    empty->update(1.0f);
    EXPECT_EQ(empty->getCount(), 0u);
}

TEST_F(ParticleFiles, TheListingStoresNamesWithTheirExtension)
{
    struct Row {
        size_t length;
        std::string stored;
    };
    const std::string x(510, 'x');
    // The stored name is the name plus ".bin", cut to 510 characters. 506 + 4 fits exactly, 507
    // keeps ".bi", 509 keeps ".", and 510 gets no extension.
    const Row rows[]
        = {{0, ".bin"}, {1, "x.bin"}, {5, "xxxxx.bin"}, {506, x.substr(0, 506) + ".bin"},
            {507, x.substr(0, 507) + ".bi"}, {509, x.substr(0, 509) + "."}, {510, x}};
    for (const Row& row : rows) {
        const Bytes listing = Listing({{4, x.substr(0, row.length)}});
        ASSERT_TRUE(factory->readEffectListing(listing.b.data(), listing.b.size()));
        EXPECT_EQ(std::string(factory->getFileName(4)), row.stored) << row.length;
    }
    // A later entry of the same id wins; other ids keep their names.
    const Bytes two = Listing({{1, "/a"}, {2, "/b"}, {1, "/c"}});
    ASSERT_TRUE(factory->readEffectListing(two.b.data(), two.b.size()));
    EXPECT_STREQ(factory->getFileName(1), "/c.bin");
    EXPECT_STREQ(factory->getFileName(2), "/b.bin");
    // Reading a listing merges into the names already held and does not clear them. An id never
    // named gives an empty string.
    EXPECT_STREQ(factory->getFileName(4), x.c_str());
    EXPECT_STREQ(factory->getFileName(21), "");
}

TEST_F(ParticleFiles, BadListingsChangeNothing)
{
    const Bytes good = Listing({{0, "/zero"}, {20, "/twenty"}});
    ASSERT_TRUE(factory->readEffectListing(good.b.data(), good.b.size()));
    Bytes trailing = Listing({{0, "/other"}});
    trailing.b.push_back(1);
    Bytes negative;
    negative.u16(1).u32(0).i16(-1);
    Bytes tooLong = Listing({{0, std::string(511, 'y')}});
    // Each row is bad in one way: id 21 past the last slot 20, a length of -1, a 511-character
    // name, a trailing byte, a count of 2 with one entry, or a length of 5 with one byte.
    const Bytes rows[] = {Listing({{0, "/other"}, {21, "/outside"}}), negative, tooLong, trailing,
        Bytes().u16(2).u32(0).str("/other"), Bytes().u16(1).u32(0).i16(5).put('/', 1)};
    for (const Bytes& bad : rows) {
        EXPECT_FALSE(factory->readEffectListing(bad.b.data(), bad.b.size()));
        // The first row's entry for id 0 is valid, yet "/zero" remains: a bad listing is refused
        // whole, and none of its names is applied.
        EXPECT_STREQ(factory->getFileName(0), "/zero.bin");
        EXPECT_STREQ(factory->getFileName(20), "/twenty.bin");
    }
    // An empty listing is no error and names nothing.
    EXPECT_TRUE(factory->readEffectListing(Bytes().u16(0).b.data(), 2));
    EXPECT_STREQ(factory->getFileName(0), "/zero.bin");
}

TEST_F(ParticleFiles, OneEffectPerIdMovedToTheLatestControl)
{
    const Bytes example = Example();
    // sparkles.bin is good, broken.bin lacks its last byte, and gone.bin is never written.
    Write("particles2d/sparkles.bin", example.b);
    Write("particles2d/broken.bin", std::vector<uint8_t>(example.b.begin(), example.b.end() - 1));
    Write("list.bin",
        Listing(
            {{3, "/particles2d/sparkles"}, {4, "/particles2d/broken"}, {5, "/particles2d/gone"}})
            .b);
    factory->appendEffectListing("list.bin");
    Ulvo::UlvoControl other({}, {512, 384}, 9);
    // The first request reads the file through the listing and hangs the effect's emitters under
    // parent.
    ParticleEffect2d* first = factory->getEffectById(3, parent.get());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(static_cast<ParticleEmitter*>(first->getFirst())->m_pParentControl, parent.get());
    // The same id again returns the cached effect and moves its emitters under the new control.
    ParticleEffect2d* second = factory->getEffectById(3, &other);
    EXPECT_EQ(second, first);
    EXPECT_EQ(static_cast<ParticleEmitter*>(first->getFirst())->m_pParentControl, &other);

    // Outside 0 to 20, not listed, a bad file, a missing file: no effect.
    for (unsigned id : {21u, 1000u, 0u, 4u, 5u})
        EXPECT_EQ(factory->getEffectById(id, parent.get()), nullptr) << id;
    // A missing listing changes nothing.
    factory->appendEffectListing("no-such-listing.bin");
    EXPECT_EQ(factory->getEffectById(3, parent.get()), first);
    factory.reset(); // before `other`, under which its emitters hang
}

// The bundle's listing names an effect for every id the game posts; the
// money effects have their emitter 0 and an attractor as effector 0.
TEST_F(ParticleFiles, TheBundleHasAnEffectForEveryIdTheGamePosts)
{
    // Adds the bundle folder, so kListingPath and the effect files it names resolve from the
    // game's own data.
    TXFileManager::getInstance()->addSearchLocation(
        TXFileManager::kLocationCustom, DAVIVOV_BUNDLE_DIR "/Vantry");
    factory->appendEffectListing(ParticleEffectFactory::kListingPath);
    for (unsigned id = 0; id <= 20; ++id) {
        if (id == 19)
            continue; // posted by nothing
        ParticleEffect2d* effect = factory->getEffectById(id, parent.get());
        ASSERT_NE(effect, nullptr) << id;
        EXPECT_GT(effect->getCount(), 0u) << id;
        if (id == 5 || id == 6 || id == 20) {
            EXPECT_NE(effect->getEmitterById(0), nullptr) << id;
            ASSERT_NE(effect->getEffectorById(0), nullptr) << id;
            EXPECT_EQ(effect->getEffectorById(0)->Find_Object(), ParticleEffector::kKindAttractor);
        }
        // Each plays to its end and leaves nothing behind.
        effect->play();
        // Half a second of play puts particles under parent. Ten more one-second frames (300
        // steps) must leave none, so every posted effect ends its bursts and its particles die
        // within 10.5 s.
        effect->update(0.5f);
        EXPECT_GT(parent->ChildrenRaw().Size(), 0u) << id;
        for (int s = 0; s < 10; ++s)
            effect->update(1.0f);
        EXPECT_EQ(parent->ChildrenRaw().Size(), 0u) << id;
        effect->stop();
    }
    EXPECT_EQ(factory->getEffectById(19, parent.get()), nullptr);
}

} // namespace
