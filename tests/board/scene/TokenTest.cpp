// Tokens built from token packs over the sample bundle: every bundled set
// builds whole; damaged definitions are refused; the walk starts without a
// start clip; the figure changes with the camera's distance; event tracks
// start effects and sounds.
#include "BoardSceneFixture.h"
#include "TokenTestSupport.h"
#include "board/SceneParticles.h"

#include "EventTrackWriter.h"
#include "TokenPackCompiler.h"
#include "audio/core/System.h"
#include "audio/facade/QorvAudioCoreWrapper.h"
#include "audio/game/AudioManager.h"
#include "core/allocator/ICoreAllocator.h"
#include "core/thread/ThreadTime.h"
#include "engine/EngineTestSupport.h"
#include "engine/txcamera/TXCameraController.h"
#include "engine/txmesh/TXMesh.h"
#include "engine/txutility/TXUtil.h"
#include "platform/audio/AudioSink.h"
#include "rules/RecordReader.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace BoardSceneTest {
namespace {

using Qorv::VantryDavivov::AudioManager;
using tarnex::TXGraphObject;

// One update step lasts 1/32 of a second, so 32 calls of `update(kFrame)` make one second of token
// time.
constexpr float kFrame = 1.0f / 32;

// The game's audio manager over the offline sink.
class OfflineAudio {
public:
    // The saved sink settings are taken in the initialiser, before the offline sink is selected,
    // so the destructor can put them back. After the manager is created, the constructor polls,
    // sleeping between checks, until the audio core reports its start command complete. Only then
    // do the tests build tokens.
    OfflineAudio()
        : m_saved(Platform::Audio::GetAudioSinkSettings())
    {
        Platform::Audio::SinkSettings settings;
        settings.mKind = Platform::Audio::SinkKind::kOffline;
        Platform::Audio::SelectAudioSink(settings);
        manager = AudioManager::GetInstance(Qorv::Allocator::ICoreAllocator::GetDefaultAllocator());
        using Qorv::Audio::QorvAudioCoreWrapper;
        while (!QorvAudioCoreWrapper::mQorvAudioCoreSystem->IsCommandComplete(
            QorvAudioCoreWrapper::mStartTimeStamp))
            Qorv::Thread::ThreadSleep({0, 1000000});
    }
    // Teardown runs in reverse: the manager is destroyed while the offline sink is still selected,
    // then the saved sink returns.
    ~OfflineAudio()
    {
        AudioManager::Destroy();
        Platform::Audio::SelectAudioSink(m_saved);
    }
    // Copying is refused because each copy's destructor would destroy the shared manager and
    // restore the sink again.
    OfflineAudio(const OfflineAudio&) = delete;
    OfflineAudio& operator=(const OfflineAudio&) = delete;

    // Stays null until the constructor fetches the instance; the first test asserts it is set.
    AudioManager* manager = nullptr;

private:
    Platform::Audio::SinkSettings m_saved;
};

// The definition part of a token pack (after its head).
struct Pack {
    std::vector<uint8_t> bytes;
    uint32_t offset = 0;
};

// The head is a u16, then a u16 count followed by that many 4-byte entries, so a count of 3 gives
// an offset of 2 + 2 + 12 = 16.
Pack headed(std::vector<uint8_t> bytes)
{
    RecordReader head(bytes.data(), bytes.size());
    head.u16();
    head.skip(4 * size_t(head.u16()));
    return {std::move(bytes), uint32_t(head.pos())};
}

// A classic piece on the Hat set's files, with the clips of `slots`.
Json::Value HatSource(std::initializer_list<const char*> slots)
{
    Json::Value source;
    source["version"] = 1;
    source["particleEffects"] = Json::arrayValue;
    source["reserved"] = 0;
    source["effects"] = Json::arrayValue;
    source["walkFollowsAnimation"] = false;
    // 6.125 is exact as a float, so its bit pattern can be searched for in the compiled bytes.
    source["walkSpeed"] = 6.125;
    source["skeleton"] = "lantern_skeleton";
    for (const char* model : {"near", "far"}) {
        Json::Value m;
        m["model"] = model;
        m["label"] = "lantern";
        m["file"] = std::string("lantern_") + model;
        m["scale"] = 1.0;
        source["models"].append(m);
    }
    for (const char* slot : slots) {
        Json::Value a;
        a["slot"] = slot;
        std::string file = slot;
        for (char& ch : file)
            ch = char(std::tolower(static_cast<unsigned char>(ch)));
        a["file"] = "lantern_" + file;
        a["fps"] = 30;
        a["layer"] = std::string(slot) == "walk" || std::string(slot) == "idle" ? -1 : 0;
        a["effects"] = Json::arrayValue;
        source["animations"].append(a);
    }
    // The first clip's rate is made distinct from the 30 of the others so `Patch` hits that field
    // alone.
    source["animations"][0]["fps"] = 29.5; // a value to find in the bytes
    source["sounds"] = Json::arrayValue;
    for (int i = 0; i < 5; ++i)
        source["sounds"].append("");
    return source;
}

// `EXPECT_TRUE` records the compiler's error but still returns its bytes, since a function
// returning a value cannot use `ASSERT`.
Pack Compile(const Json::Value& source)
{
    TokenPackCompiler compiler;
    EXPECT_TRUE(compiler.compile(source, false)) << compiler.error();
    return headed(compiler.bytes());
}

// Replaces the first 4 bytes equal to `from` with `to`.
bool Patch(std::vector<uint8_t>& bytes, uint32_t from, uint32_t to)
{
    for (size_t i = 0; i + 4 <= bytes.size(); ++i) {
        uint32_t v;
        std::memcpy(&v, &bytes[i], 4);
        if (v == from) {
            std::memcpy(&bytes[i], &to, 4);
            return true;
        }
    }
    return false;
}

class TokenTest : public BoardSceneFixture {
protected:
    // When the fixture skips, nothing is seeded, and `TearDown` checks the same condition, so
    // `endReplay` only follows `seedForReplay`. Tokens hang their nodes under `m_parent`, so child
    // counts show what a token built or left behind.
    void SetUp() override
    {
        BoardSceneFixture::SetUp();
        if (IsSkipped())
            return;
        tarnex::TXUtil::seedForReplay(5, 5);
        m_parent = new TXGraphObject(nullptr, 0);
        m_graph.getRoot()->addChild(m_parent);
    }
    void TearDown() override
    {
        if (!IsSkipped())
            tarnex::TXUtil::endReplay();
        BoardSceneFixture::TearDown();
    }

    // The offset is copied because `Token` advances the one it is given. The `Pack` stays
    // unchanged and can build several tokens.
    std::unique_ptr<Token> make(
        const Pack& pack, const char* name = "Hat", int category = Token::kCategoryTokens)
    {
        uint32_t offset = pack.offset;
        return std::make_unique<Token>(name, 0, 1, pack.bytes.data(), pack.bytes.size(), offset,
            m_parent, m_board.get(), m_scene.get(), category);
    }
    // Counts direct children only, not deeper descendants.
    static int childCount(const TXGraphObject* node)
    {
        int n = 0;
        for (const TXGraphObject* c = node->getFirstChild(); c != nullptr; c = c->getNextSibling())
            ++n;
        return n;
    }
    // Walks the subtree depth first and stops at the first mesh that has a skinner.
    static bool hasSkinnedMesh(TXGraphObject* node)
    {
        if (node == nullptr)
            return false;
        if (node->getNodeType() == TXGraphObject::kMesh
            && static_cast<tarnex::TXMesh*>(node)->getSkinner() != nullptr)
            return true;
        for (TXGraphObject* c = node->getFirstChild(); c != nullptr; c = c->getNextSibling())
            if (hasSkinnedMesh(c))
                return true;
        return false;
    }

    TXGraphObject* m_parent = nullptr;
};

// Each subdirectory of a category's bundle folder is one token set. Each set's `Token` is
// destroyed at the end of its iteration, which the final child count relies on.
TEST_F(TokenTest, EveryBundledTokenSetBuildsWithItsClipsAndSounds)
{
    OfflineAudio audio;
    ASSERT_NE(audio.manager, nullptr);
    struct Category {
        const char* folder;
        int kind;
        int category;
        size_t clips;
    };
    const Category categories[] = {
        {"Tokens", ContentManager::kDlcTokens, Token::kCategoryTokens, 9},
        {"RushTokens", ContentManager::kDlcRushTokens, Token::kCategoryRushTokens, 11},
        {"RushTokensLevel2", ContentManager::kDlcRushTokensLevel2, Token::kCategoryRushLevel2, 11},
    };
    namespace fs = std::filesystem;
    int tokens = 0;
    for (const Category& c : categories) {
        for (const auto& set :
            fs::directory_iterator(fs::path(DAVIVOV_BUNDLE_DIR) / "ResourceFolder" / c.folder)) {
            if (!set.is_directory())
                continue;
            const std::string name = set.path().filename().string();
            SCOPED_TRACE(std::string(c.folder) + "/" + name);
            uint16_t version = 0;
            uint32_t offset = 0;
            int32_t size = 0;
            std::unique_ptr<uint8_t[]> pack(
                m_content->loadContent(c.kind, name.c_str(), version, offset, &size));
            ASSERT_NE(pack, nullptr);
            Token token(name.c_str(), 0, version, pack.get(), size_t(size), offset, m_parent,
                m_board.get(), m_scene.get(), c.category);
            ASSERT_TRUE(token.isLoaded());
            ++tokens;
            // Reaching `size` shows the constructor read the definition to its last byte.
            EXPECT_EQ(offset, uint32_t(size)) << "the whole definition was read";
            EXPECT_EQ(token.isRushToken(), c.category != Token::kCategoryTokens);
            EXPECT_TRUE(hasSkinnedMesh(token.getModelRoot(Token::kModelNear)));
            EXPECT_TRUE(hasSkinnedMesh(token.getModelRoot(Token::kModelFar)));
            EXPECT_NE(token.getShadowNode(), nullptr);
            EXPECT_NE(token.getHighlightTarget(), nullptr);
            size_t clips = 0;
            // A slot counts as filled when its clip index is zero or more. Every listed animation
            // must also land in a filled slot.
            for (int slot = 0; slot < Token::kAnimationSlots; ++slot)
                clips += token.getSlot(slot).clip >= 0;
            EXPECT_EQ(clips, c.clips);
            for (const TokenAnimationEntry& a : token.getDefinition().animations)
                EXPECT_GE(token.getSlot(a.slot).clip, 0) << a.file;
            const std::vector<std::string>& sounds = token.getDefinition().sounds;
            // Classic tokens carry five sounds; the two rush categories carry seven.
            ASSERT_EQ(sounds.size(), c.category == Token::kCategoryTokens ? 5u : 7u);
            for (size_t i = 0; i < sounds.size(); ++i) {
                EXPECT_FALSE(sounds[i].empty()) << "sound " << i;
                EXPECT_GE(token.getSoundIndex(int(i)), 0) << sounds[i];
            }
            EXPECT_EQ(token.getState(), Token::kStateIdle);
            EXPECT_EQ(token.getAnimation(), Token::kAnimIdle);
        }
    }
    EXPECT_GE(tokens, 18);
    EXPECT_EQ(childCount(m_parent), 0) << "each token took its nodes with it";
}

// Three classic tokens register 5 sounds each, giving 15. Erasing "Car" removes its five, and
// "Dog", now `tokens[1]`, moves from indices 10–14 down to 5–9.
TEST_F(TokenTest, ATokenGoingFirstLeavesTheOthersTheirSounds)
{
    OfflineAudio audio;
    std::vector<std::unique_ptr<Token>> tokens;
    for (const char* name : {"Hat", "Car", "Dog"}) {
        uint16_t version = 0;
        uint32_t offset = 0;
        int32_t size = 0;
        std::unique_ptr<uint8_t[]> pack(
            m_content->loadContent(ContentManager::kDlcTokens, name, version, offset, &size));
        ASSERT_NE(pack, nullptr);
        tokens.push_back(std::make_unique<Token>(name, 0, version, pack.get(), size_t(size), offset,
            m_parent, m_board.get(), m_scene.get(), Token::kCategoryTokens));
    }
    ASSERT_EQ(audio.manager->mRunTimeCount, 15);
    // The manager moves later sounds down as earlier ones go.
    tokens.erase(tokens.begin() + 1);
    EXPECT_EQ(audio.manager->mRunTimeCount, 10);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(tokens[0]->getSoundIndex(i), i);
        EXPECT_EQ(tokens[1]->getSoundIndex(i), 5 + i);
    }
    tokens.clear();
    EXPECT_EQ(audio.manager->mRunTimeCount, 0);
}

// The good token is a temporary, destroyed within its statement, so zero children afterwards shows
// it cleaned up.
TEST_F(TokenTest, DamagedDefinitionsAreRefusedWithoutBuildingAnything)
{
    const Pack good = Compile(HatSource({"idle", "startWalk", "walk", "stop"}));
    ASSERT_TRUE(make(good)->isLoaded());
    ASSERT_EQ(childCount(m_parent), 0);

    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    // Cuts keep 0, 6, 12 or 40 definition bytes, half of them, or all but the last. Each cut is
    // taken from the pack's start, so the head survives.
    const size_t length = good.bytes.size() - good.offset;
    for (size_t kept : {size_t(0), size_t(6), size_t(12), size_t(40), length / 2, length - 1})
        cases.push_back(
            {"cut short", {good.bytes.begin(), good.bytes.begin() + long(good.offset + kept)}});
    // The speed and rate are located by their float bit patterns from `HatSource`.
    const uint32_t speed = std::bit_cast<uint32_t>(6.125f);
    const uint32_t fps = std::bit_cast<uint32_t>(29.5f);
    const struct {
        const char* what;
        uint32_t from, to;
    } patches[] = {
        {"no walking speed", speed, 0},
        {"negative walking speed", speed, std::bit_cast<uint32_t>(-1.0f)},
        {"walking speed not a number", speed,
            std::bit_cast<uint32_t>(std::numeric_limits<float>::quiet_NaN())},
        {"clip at 0 frames a second", fps, 0},
        {"unknown animation key", 0x82f59bc2u, 0x12345678u},
        {"unknown model key", 0xb89db6f7u, 0x12345678u},
    };
    // Each patch copies the good pack and changes one field, so every case holds exactly one
    // fault.
    for (const auto& p : patches) {
        cases.push_back({p.what, good.bytes});
        ASSERT_TRUE(Patch(cases.back().bytes, p.from, p.to)) << p.what;
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.what << ", " << c.bytes.size() << " bytes");
        // A refused definition must leave the caller's offset where it started.
        uint32_t offset = good.offset;
        Token token("Hat", 0, 1, c.bytes.data(), c.bytes.size(), offset, m_parent, m_board.get(),
            m_scene.get(), Token::kCategoryTokens);
        EXPECT_FALSE(token.isLoaded());
        EXPECT_EQ(offset, good.offset) << "the reader's place is kept";
        EXPECT_EQ(childCount(m_parent), 0);
        // The refused token is still updated, and that call must be tolerated.
        token.update(kFrame); // a refused token still takes its frame
    }
}

// With a start clip, moving begins in `kAnimStartWalk` and the loop steps at most one second for
// it to hand over to the walk. Without one, the walk is already playing and the loop does nothing.
// Both sources have a stop clip, which idling must play.
TEST_F(TokenTest, AWalkStartsWithTheStartClipOrStraightInTheWalkLoop)
{
    struct Case {
        bool startClip;
        int firstAnimation;
    };
    for (const Case& c : {Case {true, Token::kAnimStartWalk}, Case {false, Token::kAnimWalk}}) {
        SCOPED_TRACE(c.startClip);
        auto token = make(Compile(c.startClip ? HatSource({"idle", "startWalk", "walk", "stop"})
                                              : HatSource({"idle", "walk", "stop"})));
        ASSERT_TRUE(token->isLoaded());
        token->setState(Token::kStateMoving);
        EXPECT_EQ(token->getAnimation(), c.firstAnimation);
        for (int frame = 0; frame < 32 && token->getAnimation() != Token::kAnimWalk; ++frame)
            token->update(kFrame);
        EXPECT_EQ(token->getAnimation(), Token::kAnimWalk) << "the start clip leads into the loop";
        token->setState(Token::kStateIdle);
        EXPECT_EQ(token->getAnimation(), Token::kAnimStop);
    }
}

// The camera sits at (10 + 0.6d, 0.8d, 10) while the token is at (10, 0, 10). The offset's length
// is d·√(0.36 + 0.64) = d, so 35.1 puts the camera 35.1 units away. The cases bracket 35 from both
// sides, and the last returns to 3 units to check the switch back to the near figure.
TEST_F(TokenTest, TheFarFigureShowsBeyond35UnitsFromTheCamera)
{
    auto token = make(Compile(HatSource({"idle"})));
    ASSERT_TRUE(token->isLoaded());
    tarnex::TXCameraController camera(0);
    m_scene->setPrimaryCamera(&camera, false, 0.0f, nullptr, nullptr);
    token->setPosition({10, 0, 10});
    struct Case {
        float distance;
        int model;
    };
    for (const Case& c : {Case {20, Token::kModelNear}, Case {34.9f, Token::kModelNear},
             Case {35.1f, Token::kModelFar}, Case {120, Token::kModelFar},
             Case {3, Token::kModelNear}}) {
        SCOPED_TRACE(c.distance);
        camera.getCamera()->setLocalPosition(10 + c.distance * 0.6f, c.distance * 0.8f, 10);
        // The camera is updated before the token so the token measures the new position.
        camera.getCamera()->update(0.0f, TXGraphObject::kAllBits);
        token->update(kFrame);
        EXPECT_EQ(token->getModel(), c.model);
        EXPECT_EQ(token->getModelRoot(c.model)->isEnabled(), true);
        // `1 - c.model` names the other figure, taking the two figures as 0 and 1.
        EXPECT_EQ(token->getModelRoot(1 - c.model)->isEnabled(), false);
    }
    // The primary camera is cleared because `camera` is local to this test.
    m_scene->setPrimaryCamera(nullptr, false, 0.0f, nullptr, nullptr);
}

TEST_F(TokenTest, AClipsTrackStartsTheTokensEffectTintedInItsColour)
{
    // The start clip's track, found beside the set's files, and the piece's
    // own effect record for its event.
    EngineTest::ScratchDirectory scratch;
    std::vector<EventTrack::Event> events;
    std::vector<uint8_t> track;
    std::string error;
    // The track holds one event, with the id, 0.1 and the node name as written.
    ASSERT_TRUE(EventTrack::ParseSource("0x00c0ffee 0.1 token_top\n", events, error)) << error;
    ASSERT_TRUE(EventTrack::WriteTrack(events, track, error)) << error;
    // The file name matches the lower-cased start-clip file, and the scratch directory is added as
    // a search location so the token can find the track.
    scratch.write("events/lantern_startwalk.bin", track);
    tarnex::TXFileManager::getInstance()->addSearchLocation(
        tarnex::TXFileManager::kLocationApplication, scratch.path().c_str());

    Json::Value source = HatSource({"idle", "startWalk", "walk"});
    Json::Value effect;
    effect["event"] = "0x00c0ffee";
    effect["node"] = "";
    effect["tint"] = true;
    effect["attach"] = false;
    source["effects"].append(effect);

    // Records the particle effects the scene starts for the listed id.
    BoardTest::SceneParticles particles({0x00c0ffeeu});
    auto token = make(Compile(source));
    ASSERT_TRUE(token->isLoaded());
    ASSERT_NE(token->getSlot(Token::kAnimStartWalk).events, nullptr);
    token->setHiliColor(BoardManager::m_aTokenHiliColors[2]);
    token->setState(Token::kStateMoving);
    // Two frames are 0.0625 s, short of the event's 0.1; six frames reach 0.1875 s, past it.
    for (int frame = 0; frame < 2; ++frame)
        token->update(kFrame);
    EXPECT_TRUE(particles.started().empty()) << "not before its time";
    for (int frame = 0; frame < 4; ++frame)
        token->update(kFrame);
    ASSERT_EQ(particles.started(), std::vector<unsigned> {0x00c0ffeeu});
    const tarnex::TXRunningParticleEffect& started = *particles.effects()[0];
    EXPECT_NE(started.effectFlags & tarnex::TXRunningParticleEffect::kTint, 0u);
    // The started effect carries the highlight colour, checked through its tint's second byte.
    EXPECT_EQ(started.tint[1], uint8_t(177));
    // Twenty more frames let the start clip end in the walk, and the event still fires only once.
    for (int frame = 0; frame < 20; ++frame)
        token->update(kFrame);
    EXPECT_EQ(token->getAnimation(), Token::kAnimWalk);
    EXPECT_EQ(particles.started().size(), 1u) << "once";
}

} // namespace
} // namespace BoardSceneTest
