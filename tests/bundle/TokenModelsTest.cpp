// The playing pieces as the bundle ships them: every token set holds a
// skeleton, a near and a far figure skinned on it and the clips its pack
// names, all readable by the engine; a clip moves the skinned figure.
#include "engine/txanim/TXAnimationClip.h"
#include "engine/txfile/TXStream.h"
#include "engine/txmesh/TXSkeleton.h"
#include "engine/txmesh/TXSkinData.h"
#include "engine/txmesh/TXSkinner.h"
#include "engine/txmodel/TX3DFile.h"
#include "engine/txmodel/TXBaseObject.h"
#include "engine/txmodel/TXMeshSource.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace tarnex;
namespace fs = std::filesystem;

// Root of the bundle's resources; each category folder below it holds one folder per token set.
const fs::path kResources = fs::path(DAVIVOV_BUNDLE_DIR) / "ResourceFolder";

// Keeps the read bytes next to the file parsed from them, so both live and die together.
struct LoadedModel {
    std::vector<uint8_t> bytes;
    TX3DFile file;
};

// Gives null both when the path reads no bytes (missing or empty file) and when the engine cannot
// parse them; the test cannot tell the two apart.
std::unique_ptr<LoadedModel> Load(const fs::path& path)
{
    auto model = std::make_unique<LoadedModel>();
    std::ifstream in(path, std::ios::binary);
    model->bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (model->bytes.empty())
        return nullptr;
    TXByteStream stream(model->bytes.data(), static_cast<int>(model->bytes.size()), false);
    if (!model->file.load(stream))
        return nullptr;
    return model;
}

// The one file of the folder whose name ends with `suffix`.
fs::path FileEndingWith(const fs::path& folder, const std::string& suffix)
{
    // Stays empty when nothing matches, which the callers' emptiness checks catch; a second match
    // records a test failure and the later file in directory order wins.
    fs::path found;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        // The length check comes first because a suffix longer than the name would put compare's
        // start position past the end, which throws std::out_of_range.
        if (name.size() >= suffix.size()
            && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
            EXPECT_TRUE(found.empty()) << "two files end with " << suffix << " in " << folder;
            found = entry.path();
        }
    }
    return found;
}

// A figure bound to a skeleton, as the game skins it.
struct SkinnedFigure {
    std::unique_ptr<LoadedModel> skeletonFile;
    std::unique_ptr<LoadedModel> figureFile;
    std::unique_ptr<TXSkeleton> skeleton;
    std::unique_ptr<TXSkinner> skinner;

    // Succeeds only when both files load, the figure holds exactly one mesh and the skinner
    // reports itself valid; the skinner is bound through that mesh's animationLinkId.
    bool bind(const fs::path& skeletonPath, const fs::path& figurePath)
    {
        skeletonFile = Load(skeletonPath);
        figureFile = Load(figurePath);
        // The mesh count is checked before mesh() is used, since mesh() indexes slot 0 unchecked.
        if (skeletonFile == nullptr || figureFile == nullptr
            || figureFile->file.getMeshes().size() != 1)
            return false;
        skeleton = std::make_unique<TXSkeleton>(&skeletonFile->file);
        auto* data = new TXSkinData(&figureFile->file);
        data->addRef();
        skinner = std::make_unique<TXSkinner>(mesh().animationLinkId, data, skeleton.get());
        data->release();
        return skinner->isValid();
    }
    // Valid only after bind got past its mesh check.
    const TXMeshSource& mesh() const { return *figureFile->file.getMeshes()[0]; }

    // Poses the skeleton at a frame of the clip (rest pose for joints the
    // clip leaves alone).
    void pose(const TXAnimationClip& clip, float frame)
    {
        // Setting the frame changes the clip, hence the cast on the const reference.
        const_cast<TXAnimationClip&>(clip).setCurrentFrame(frame);
        // Each joint is blended alone with full weight: prepare, take the clip's value (or the
        // rest pose when no node matches), then commit.
        for (size_t j = 0; j < skeleton->getJointCount(); ++j) {
            TXJoint& joint = skeleton->getJoint(j);
            joint.preBlend(0);
            clip.updateAnimator(&joint, clip.findClipById(joint.getNodeId()), 1.0f);
            joint.postBlend(0, TXAnimator::kWeighted, 1.0f);
        }
        // The skeleton's transforms are updated before the palette is built from them; the other
        // order would skin with the previous pose.
        skeleton->update();
        skinner->computePalette();
    }

    // Blends the rest position through each influencing joint's palette matrix; for weights 0.7
    // and 0.3 on joints a and b the result is 0.7·Ma·p + 0.3·Mb·p.
    TXVector3 skinned(uint32_t vertex) const
    {
        const TXVector3 p = mesh().getVertexPosition(vertex);
        const TXSkinData::VertexInfluences& inf = skinner->getSkinNode()->vertices[vertex];
        TXVector3 out;
        // Slots are read until kSlots or the first zero weight, so any weights after a zero are
        // ignored.
        for (int k = 0; k < TXSkinData::kSlots && inf.weights[k] != 0.0f; ++k)
            out += skinner->getPalette()[inf.joints[k]].transformPoint(p) * inf.weights[k];
        return out;
    }
};

TEST(TokenModelsTest, EveryTokenSetHasItsSkinnedFiguresAndClips)
{
    struct Category {
        const char* name;
        // The expected number of files in the set's animations folder.
        size_t clips; // classic pieces have no level clips
    };
    const Category categories[] = {{"Tokens", 9}, {"RushTokens", 11}, {"RushTokensLevel2", 11}};
    for (const Category& category : categories) {
        SCOPED_TRACE(category.name);
        int sets = 0;
        for (const auto& entry : fs::directory_iterator(kResources / category.name)) {
            if (!entry.is_directory())
                continue;
            SCOPED_TRACE(entry.path().filename().string());
            ++sets;
            const fs::path models = entry.path() / "models";
            const fs::path skeleton = FileEndingWith(models, "_skeleton.txs");
            ASSERT_FALSE(skeleton.empty());
            // Index 0 holds the near figure's face count, index 1 the far one's.
            uint32_t faces[2] = {};
            for (int version = 0; version < 2; ++version) {
                SkinnedFigure figure;
                ASSERT_TRUE(figure.bind(
                    skeleton, FileEndingWith(models, version == 0 ? "_near.txs" : "_far.txs")))
                    << "the figure's skin finds every joint in the skeleton";
                EXPECT_EQ(figure.skeleton->getJointCount(), 3u);
                faces[version] = figure.mesh().faceCount;
                for (const TXSkinData::VertexInfluences& inf :
                    figure.skinner->getSkinNode()->vertices) {
                    // Weights summing to 1 keep a figure posed at rest exactly where it was
                    // modelled, which the win-clip test relies on.
                    float sum = 0;
                    for (const float w : inf.weights)
                        sum += w;
                    EXPECT_NEAR(sum, 1.0f, 1e-4f);
                }
            }
            EXPECT_GE(faces[0], faces[1]) << "the far figure is the lighter one";

            // A separate skeleton, loaded again, only answers which node ids are joints while the
            // clips are checked.
            auto skeletonFile = Load(skeleton);
            ASSERT_NE(skeletonFile, nullptr);
            TXSkeleton joints(&skeletonFile->file);
            size_t clips = 0;
            for (const auto& clipEntry : fs::directory_iterator(entry.path() / "animations")) {
                SCOPED_TRACE(clipEntry.path().filename().string());
                ++clips;
                auto file = Load(clipEntry.path());
                ASSERT_NE(file, nullptr);
                TXAnimationClip clip;
                clip.init(&file->file);
                EXPECT_GT(clip.getFrameCount(), 1u);
                ASSERT_GT(clip.getClipNodeCount(), 0u);
                for (size_t n = 0; n < clip.getClipNodeCount(); ++n)
                    EXPECT_GE(joints.getJointIndexById(clip.getClipNode(n).nodeId), 0)
                        << "every animated node is a joint of the skeleton";
            }
            EXPECT_EQ(clips, category.clips);
            // Only the presence of these files is checked here; their contents are checked for one
            // set further down.
            EXPECT_TRUE(fs::exists(entry.path() / "token_shadow.txs"));
            EXPECT_TRUE(fs::exists(entry.path() / "token_hili.txs"));
        }
        // Counts only subfolders, so loose files in the category folder do not count as sets.
        EXPECT_GE(sets, 4) << "at least four pieces a category";
    }
}

TEST(TokenModelsTest, TheWinClipLiftsTheWholeSkinnedFigure)
{
    const fs::path set = kResources / "Tokens" / "Hat";
    SkinnedFigure figure;
    ASSERT_TRUE(
        figure.bind(set / "models" / "lantern_skeleton.txs", set / "models" / "lantern_near.txs"));
    auto file = Load(set / "animations" / "lantern_win.txs");
    ASSERT_NE(file, nullptr);
    TXAnimationClip clip;
    clip.init(&file->file);

    // Frame 0 is the rest pose; at frame 20 the root is 1.2 up and half-way
    // round its turn, which leaves heights alone.
    figure.pose(clip, 0);
    // Every seventh vertex is sampled to keep the checks short.
    const uint32_t count = figure.mesh().vertexCount;
    // At the rest pose each skinned vertex matches its modelled position within 1e-4.
    for (uint32_t v = 0; v < count; v += 7)
        EXPECT_NEAR((figure.skinned(v) - figure.mesh().getVertexPosition(v)).length(), 0.0f, 1e-4f)
            << v;
    figure.pose(clip, 20);
    // Only the height is compared, since the turn moves x and z but should lift every sampled
    // vertex by the same 1.2.
    for (uint32_t v = 0; v < count; v += 7)
        EXPECT_NEAR(figure.skinned(v).y - figure.mesh().getVertexPosition(v).y, 1.2f, 1e-3f) << v;
}

TEST(TokenModelsTest, ShadowAndHighlightCarryTheNodesTheBoardLooksUp)
{
    const fs::path set = kResources / "Tokens" / "Hat";
    auto shadow = Load(set / "token_shadow.txs");
    auto highlight = Load(set / "token_hili.txs");
    ASSERT_NE(shadow, nullptr);
    ASSERT_NE(highlight, nullptr);
    // Looks through the plain nodes first, then the meshes, skipping unnamed ones; the first name
    // match wins and null means none.
    auto named = [](const TX3DFile& file, const std::string& name) -> const TXBaseObject* {
        for (const TXBaseObject* node : file.getNodes()) {
            if (node->getName() != nullptr && name == node->getName())
                return node;
        }
        for (const TXMeshSource* mesh : file.getMeshes()) {
            if (mesh->getName() != nullptr && name == mesh->getName())
                return mesh;
        }
        return nullptr;
    };
    EXPECT_NE(named(shadow->file, "token_shadow"), nullptr);
    const TXBaseObject* ring = named(highlight->file, "tokenhili");
    ASSERT_NE(ring, nullptr);
    TXAnimationClip pulse;
    // The highlight file is read both as a model and as a clip source.
    pulse.init(&highlight->file);
    // A non-negative result means the clip holds an entry for the ring's animation link.
    EXPECT_GE(pulse.findClipById(ring->animationLinkId), 0) << "the ring's own clip";
}

} // namespace
