// Skins on the CPU: influence slots per vertex, and the blend matrices of a
// two-joint skeleton moving the vertices they weigh.
#include "engine/BuiltModel.h"
#include "engine/txmesh/TXSkeleton.h"
#include "engine/txmesh/TXSkinData.h"
#include "engine/txmesh/TXSkinner.h"
#include "engine/txmodel/TXMeshSource.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace tarnex;

// A strip of three rows along Y (x = -0.2 and 0.2, y = 0, 1, 2) over two
// joints: Bone0 at the origin, Bone1 at (0, 1, 0) below it. Rows 0 and 1
// follow Bone0, row 2 Bone1; vertex 5 half each.
const char kStrip[] = R"({
  "nodes": [
    {"name": "Bone0"},
    {"name": "Bone1", "parent": "Bone0", "position": [0, 1, 0]},
    {"name": "Strip", "mesh": {
      "positions": [[-0.2, 0, 0], [0.2, 0, 0], [-0.2, 1, 0], [0.2, 1, 0], [-0.2, 2, 0], [0.2, 2, 0]],
      "faces": [[0, 1, 2], [2, 1, 3], [2, 3, 4], [4, 3, 5]]}}
  ],
  "skins": [{"mesh": "Strip", "joints": [
    {"joint": "Bone0", "weights": [[0, 1], [1, 1], [2, 1], [3, 1], [5, 0.5]]},
    {"joint": "Bone1", "weights": [[4, 1], [5, 0.5]]}]}]
})";

TXVector3 skinned(const TXSkinner& skinner, const TXVector3& v, int vertex)
{
    const TXSkinData::VertexInfluences& inf
        = skinner.getSkinNode()->vertices[static_cast<size_t>(vertex)];
    TXVector3 out;
    for (int k = 0; k < TXSkinData::kSlots && inf.weights[k] != 0.0f; ++k)
        out += skinner.getPalette()[inf.joints[k]].transformPoint(v) * inf.weights[k];
    return out;
}

TEST(TXSkinTest, TwoJointSkinFollowsTheBentJoint)
{
    auto model = EngineTest::BuildModel(kStrip);
    ASSERT_NE(model, nullptr);
    const TXMeshSource& strip = *model->file.getMeshes()[0];
    TXSkeleton skeleton(&model->file);
    auto* data = new TXSkinData(&model->file);
    data->addRef();
    TXSkinner skinner(strip.animationLinkId, data, &skeleton);
    data->release();
    ASSERT_TRUE(skinner.isValid());
    EXPECT_EQ(skinner.getBlendFunction(), &TXSkinner::calcJointBlendWithoutMeshPose);

    // At rest every vertex stays where it is.
    skeleton.update();
    skinner.computePalette();
    for (int v = 0; v < 6; ++v) {
        const TXVector3 p = strip.getVertexPosition(static_cast<uint32_t>(v));
        EXPECT_NEAR((skinned(skinner, p, v) - p).length(), 0.0f, 1e-5f) << v;
    }

    // Bone1 turns a quarter about Z: row 2 swings round (0, 1, 0) to x = -1.
    const int bone1 = skeleton.getJointIndexById(model->file.getNodes()[1]->animationLinkId);
    ASSERT_GE(bone1, 0);
    TXJoint& joint = skeleton.getJoint(static_cast<size_t>(bone1));
    const float half = 3.14159265f / 4;
    joint.setBase({0, 1, 0}, {0, 0, std::sin(half), std::cos(half)}, {1, 1, 1});
    joint.preBlend(0);
    joint.postBlend(0, TXAnimator::kWeighted, 1.0f);
    skeleton.update();
    skinner.computePalette();
    struct Case {
        int vertex;
        TXVector3 expected;
    };
    const Case cases[] = {{0, {-0.2f, 0, 0}}, {3, {0.2f, 1, 0}}, {4, {-1, 0.8f, 0}},
        {5, {(0.2f - 1) / 2, (2 + 1.2f) / 2, 0}}};
    for (const Case& c : cases) {
        const TXVector3 p
            = skinned(skinner, strip.getVertexPosition(static_cast<uint32_t>(c.vertex)), c.vertex);
        EXPECT_NEAR((p - c.expected).length(), 0.0f, 1e-5f) << "vertex " << c.vertex;
    }
}

TEST(TXSkinTest, InfluencesFillFourSlotsHeaviestFirst)
{
    auto model = EngineTest::BuildModel(R"({
      "nodes": [{"name": "J0"}, {"name": "J1"}, {"name": "J2"}, {"name": "J3"}, {"name": "J4"},
        {"name": "M", "mesh": {"positions": [[0, 0, 0], [1, 0, 0], [0, 1, 0]], "faces": [0, 1, 2]}}],
      "skins": [{"mesh": "M", "joints": [
        {"joint": "J0", "weights": [[1, 0.1]]},
        {"joint": "J1", "weights": [[0, 0.5], [1, 0.2]]},
        {"joint": "J2", "weights": [[0, 0.3], [1, 0.2]]},
        {"joint": "J3", "weights": [[0, 0.2], [1, 0.3]]},
        {"joint": "J4", "weights": [[1, 0.2]]}]}]
    })");
    ASSERT_NE(model, nullptr);
    auto* data = new TXSkinData(&model->file);
    data->addRef();
    ASSERT_EQ(data->getNodeCount(), 1u);
    const TXSkinData::SkinNode& node = data->getNode(0);
    const TXSkinData::VertexInfluences& v0 = node.vertices[0];
    EXPECT_EQ((std::vector<int> {v0.joints[0], v0.joints[1], v0.joints[2]}),
        (std::vector<int> {1, 2, 3}));
    EXPECT_EQ((std::vector<float> {v0.weights[0], v0.weights[1], v0.weights[2], v0.weights[3]}),
        (std::vector<float> {0.5f, 0.3f, 0.2f, 0.0f}));
    // Vertex 1 has five influences: the one of the last joint is left out.
    const TXSkinData::VertexInfluences& v1 = node.vertices[1];
    float sum = 0.0f;
    for (float w : v1.weights)
        sum += w;
    EXPECT_FLOAT_EQ(sum, 0.8f);
    EXPECT_EQ(v1.joints[0], 3);
    data->release();
}

} // namespace
