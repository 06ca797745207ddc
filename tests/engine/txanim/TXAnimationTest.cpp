// Animation: channel sampling, clips from model files, and the controller's
// loops, callbacks and cross-fades driving scene nodes.
#include "engine/txanim/TXAnimationChannel.h"
#include "engine/txanim/TXAnimationClip.h"
#include "engine/txanim/TXAnimationController.h"
#include "engine/txanim/TXAnimator.h"
#include "engine/txfile/TXStream.h"
#include "engine/txmodel/TX3DFile.h"
#include "engine/txscene/TXGraphObject.h"

#include "ModelFileWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using namespace tarnex;
using Layer = TXAnimationLayer;

// A model file of animations of link id 5 whose translation x is the frame
// number, and whose rotation keys turn about Y.
std::unique_ptr<TX3DFile> animationFile(uint32_t frames, bool rotation = false)
{
    // Builds one animation of `frames` keys for link id 5, writes it to bytes with the model
    // writer and loads them back. A null return means the engine refused the bytes.
    ModelTool::Model model;
    ModelTool::Animation a;
    a.nodeLinkId = 5;
    a.frameCount = frames;
    // Key f has translation (f, 1, 2), so x reads back the sampled frame. The optional rotation
    // key turns by 0.2 f about Y, stored as sin and cos of half that angle.
    for (uint32_t f = 0; f < frames; ++f) {
        a.translation.push_back({static_cast<float>(f), 1.0f, 2.0f});
        if (rotation) {
            const float half = 0.1f * static_cast<float>(f);
            a.rotation.push_back({0.0f, std::sin(half), 0.0f, std::cos(half)});
        }
    }
    model.animations.push_back(a);
    // Static, so the bytes outlive this call. Each call overwrites them, so files loaded by
    // earlier calls share this buffer.
    static std::vector<uint8_t> bytes;
    bytes = ModelTool::WriteModelFile(model);
    TXByteStream stream(bytes.data(), static_cast<int>(bytes.size()), false);
    auto file = std::make_unique<TX3DFile>();
    if (!file->load(stream))
        return nullptr;
    return file;
}

TEST(TXAnimationChannelTest, SamplingPicksKeysAndFractions)
{
    auto file = animationFile(4, true);
    ASSERT_NE(file, nullptr);
    TXAnimationClip clip;
    clip.init(file.get());
    ASSERT_EQ(clip.getClipNodeCount(), 1u);
    const auto& node = clip.getClipNode(0);
    ASSERT_EQ(node.channels.size(), 2u);
    TXAnimationChannel& move = *node.channels[0];
    TXAnimationChannel& turn = *node.channels[1];

    struct Case {
        float frame;
        uint16_t current, next;
        float fraction, x;
    };
    // At 2.75 the channel lies between keys 2 and 3 at fraction 0.75. At 3.5 the next key wraps to
    // 0, so x = 3 + 0.5 * (0 - 3) = 1.5. Exactly on key 1 the fraction is 0.
    const Case cases[]
        = {{2.75f, 2, 3, 0.75f, 2.75f}, {3.5f, 3, 0, 0.5f, 1.5f}, {1.0f, 1, 2, 0.0f, 1.0f}};
    for (const Case& c : cases) {
        move.setFrame(c.frame);
        EXPECT_EQ(move.getCurrentKey(), c.current) << c.frame;
        EXPECT_EQ(move.getNextKey(), c.next) << c.frame;
        EXPECT_FLOAT_EQ(move.getFraction(), c.fraction) << c.frame;
        TXVector3 v;
        move.getXYZ(v);
        EXPECT_FLOAT_EQ(v.x, c.x) << c.frame;
        EXPECT_FLOAT_EQ(v.z, 2.0f);
    }
    // On a key the rotation is the key itself.
    turn.setFrame(2.0f);
    TXVector4 q;
    turn.getQ(q);
    EXPECT_EQ(q.y, std::sin(0.2f));
    EXPECT_EQ(q.w, std::cos(0.2f));

    auto single = animationFile(1);
    TXAnimationClip one;
    one.init(single.get());
    TXAnimationChannel& still = *one.getClipNode(0).channels[0];
    // With a single key, any frame maps to key 0 on both sides with no fraction.
    still.setFrame(7.3f);
    EXPECT_EQ(still.getCurrentKey(), 0);
    EXPECT_EQ(still.getNextKey(), 0);
    EXPECT_EQ(still.getFraction(), 0.0f);
}

// A controller over a collection of two 60-frame clips (keys 0 and 1)
// driving one scene node.
class TXAnimationControllerTest : public ::testing::Test {
protected:
    // The callback lambdas capture nothing, so they record into statics that each test must start
    // empty.
    void SetUp() override
    {
        s_ends.clear();
        s_nearEnds.clear();
        file = animationFile(60);
        ASSERT_NE(file, nullptr);
        // Both clips come from the same file and are added in order as keys 0 and 1, so they play
        // identical channels.
        auto* collection = new TXAnimationCollection;
        for (int i = 0; i < 2; ++i) {
            auto* clip = new TXAnimationClip;
            clip->init(file.get());
            collection->addAnimation(clip, 0);
        }
        collection->finalize();
        controller = std::make_unique<TXAnimationController>(collection, 1);
        // The animator binds the scene node to link id 5, the id the file's animation targets.
        controller->addAnimator(new TXAnimatedSceneNode(&node, 5));
    }

    Layer::SetupData setup(int loops, float blend = 0.0f) const
    {
        Layer::SetupData s;
        controller->populateAnimationSetupData(0, &s);
        // As the tests use it, 0 plays once and -1 repeats forever.
        s.loops = loops;
        s.blendTime = blend;
        s.endCallback = [](unsigned key, unsigned long, unsigned long) { s_ends.push_back(key); };
        return s;
    }
    Layer::AnimInfo* info(unsigned key)
    {
        // Finds only entries still in layer 0's active list; anything that has left it gives null.
        for (Layer::AnimInfo* i : controller->getLayer(0)->getActiveList()) {
            if (i->key == key)
                return i;
        }
        return nullptr;
    }
    // Updates of 1/30 s for `seconds` (whole frames at 30 frames a second).
    void run(float seconds)
    {
        // Rounded, so 2.5 s is exactly 75 updates and 44/30 s exactly 44.
        const int steps = static_cast<int>(std::lround(seconds * 30.0f));
        for (int i = 0; i < steps; ++i)
            controller->update(1.0f / 30.0f);
    }

    std::unique_ptr<TX3DFile> file;
    TXGraphObject node {nullptr, 0};
    std::unique_ptr<TXAnimationController> controller;
    static inline std::vector<unsigned> s_ends;
    static inline std::vector<float> s_nearEnds;
};

TEST_F(TXAnimationControllerTest, PlayOnceHoldsTheLastFrame)
{
    const Layer::SetupData s = setup(0);
    // Key 0 plays once. 75 updates run past frame 59, where it stops, finishes and fires the end
    // callback a single time.
    controller->pushAnimation(0, &s, 0, 1);
    EXPECT_EQ(controller->getAnimationFrame(1), 0.0f) << "key 1 is not playing";
    run(2.5f);
    ASSERT_NE(info(0), nullptr);
    EXPECT_FLOAT_EQ(info(0)->frame, 59.0f);
    EXPECT_TRUE(info(0)->flags & Layer::kFinished);
    EXPECT_EQ(s_ends, std::vector<unsigned> {0});
    EXPECT_FLOAT_EQ(node.getLocalPosition().x, 59.0f) << "the node keeps the last pose";
    run(1.0f);
    EXPECT_EQ(s_ends.size(), 1u);
}

TEST_F(TXAnimationControllerTest, LoopsWrapAndCount)
{
    Layer::SetupData endless = setup(-1);
    // Starting at 59.5, one frame later 60.5 wraps modulo the 60 frames to 0.5.
    endless.startFrame = 59.5f;
    controller->pushAnimation(0, &endless, 0, 1);
    controller->update(1.0f / 30.0f);
    EXPECT_NEAR(info(0)->frame, 0.5f, 1e-4f);
    run(10.0f);
    EXPECT_TRUE(s_ends.empty());

    // Two more passes after the first, then it stops at the last frame.
    const Layer::SetupData twice = setup(2);
    controller->pushAnimation(1, &twice, 0, 1);
    // Three passes of 60 frames take 180 updates, or 6 s. 177 updates leave it running, and 183
    // finish it on frame 59.
    run(5.9f);
    EXPECT_FALSE(info(1)->flags & Layer::kFinished);
    run(0.2f);
    EXPECT_TRUE(info(1)->flags & Layer::kFinished);
    EXPECT_FLOAT_EQ(info(1)->frame, 59.0f);
    EXPECT_EQ(s_ends, std::vector<unsigned> {1});
}

TEST_F(TXAnimationControllerTest, NearEndCallbackFiresOnceWithTheTimePast)
{
    Layer::SetupData s = setup(0);
    // The numbers fit a lead of 0.5 s at 30 frames a second: the trigger sits at frame 60 - 15 =
    // 45. Stepping from 44 by 1.3 frames lands 0.3 frames, or 0.3/30 s, past it, and 42 reaches
    // the callback unchanged.
    const TXAnimationController::NearEndArguments lead {42, 0.5f};
    s.nearEndArguments = &lead;
    s.nearEndCallback = [](unsigned, uint32_t value, float past) {
        EXPECT_EQ(value, 42u);
        s_nearEnds.push_back(past);
    };
    controller->pushAnimation(0, &s, 0, 1);
    run(44.0f / 30.0f);
    EXPECT_TRUE(s_nearEnds.empty()) << "frame 44";
    controller->update(1.3f / 30.0f); // frame 45.3
    ASSERT_EQ(s_nearEnds.size(), 1u);
    EXPECT_NEAR(s_nearEnds[0], 0.3f / 30.0f, 1e-4f);
    run(1.0f);
    EXPECT_EQ(s_nearEnds.size(), 1u);
}

TEST_F(TXAnimationControllerTest, CrossFadesAreLinearInTime)
{
    const Layer::SetupData first = setup(-1);
    controller->pushAnimation(0, &first, 0, 1);
    controller->update(0.1f);
    EXPECT_FLOAT_EQ(info(0)->weight, 1.0f) << "no blend time: full weight at once";

    const Layer::SetupData second = setup(-1, 0.2f);
    controller->pushAnimation(1, &second, 0, 1);
    Layer::AnimInfo* fading = info(0);
    // With a 0.2 s blend the weights move linearly: after 0.1 s the old and new clips each weigh
    // 0.5. After 0.2 s the new one is at full weight and the old one is gone from the active list.
    controller->update(0.1f);
    EXPECT_NEAR(fading->weight, 0.5f, 1e-5f);
    EXPECT_NEAR(info(1)->weight, 0.5f, 1e-5f);
    controller->update(0.1f);
    EXPECT_NEAR(info(1)->weight, 1.0f, 1e-5f);
    EXPECT_EQ(info(0), nullptr) << "the old one has left the active list";

    // The same key again with flags 6 continues where it was.
    const float frame = info(1)->frame;
    const Layer::SetupData again = setup(-1, 0.2f);
    // Pushing key 1 again with flags 6 leaves two active entries while key 1 keeps its frame and
    // full weight. Two zero-length updates settle this to one active entry and nothing fading.
    controller->pushAnimation(1, &again, 0, 6);
    ASSERT_EQ(controller->getLayer(0)->getActiveList().size(), 2u);
    EXPECT_FLOAT_EQ(info(1)->frame, frame);
    EXPECT_FLOAT_EQ(info(1)->weight, 1.0f);
    controller->update(0.0f);
    controller->update(0.0f);
    EXPECT_EQ(controller->getLayer(0)->getActiveList().size(), 1u);
    EXPECT_TRUE(controller->getLayer(0)->getFadingList().empty());
}

TEST(TXAnimatedTransformTest, AdditiveBlendWithoutRotationKeepsTheRotation)
{
    TXAnimatedTransform t;
    const TXVector4 base {0.0f, std::sin(0.3f), 0.0f, std::cos(0.3f)};
    // Base translation is (1, 2, 3) with a rotation about Y; layer 0 applies the base at full
    // weight.
    t.setBase({1, 2, 3}, base, {1, 1, 1});
    t.preBlend(0);
    t.postBlend(0, TXAnimator::kWeighted, 1.0f);
    t.preBlend(1);
    t.addTranslation({1, 0, 0}, 1.0f);
    // Layer 1 adds half of (1, 0, 0), so x becomes 1 + 0.5 = 1.5. Having added no rotation, it
    // leaves the base rotation as it was.
    t.postBlend(1, TXAnimator::kAdditive, 0.5f);
    EXPECT_EQ(t.getResultRotation(), base);
    EXPECT_FLOAT_EQ(t.getResultTranslation().x, 1.5f);
}

} // namespace
