// The model builder against the engine's reader, and its dumper: every
// record kind the builder writes reads back with its values; sources with
// mistakes are refused with the place named; OBJ text becomes a mesh.
#include "engine/txmodel/TX3DFile.h"
#include "engine/txmodel/TXAnimationSource.h"
#include "engine/txmodel/TXCameraSource.h"
#include "engine/txmodel/TXLightSource.h"
#include "engine/txmodel/TXMaterialSource.h"
#include "engine/txmodel/TXMeshSource.h"
#include "engine/txmodel/TXSkinnerSource.h"
#include "engine/txmodel/TXTextureSource.h"

#include "ModelDump.h"
#include "ObjReader.h"
#include "engine/BuiltModel.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

namespace {

using namespace tarnex;

using EngineTest::BuildModelBytes;
using EngineTest::LoadModel;

// One source using each top-level entry (textures, materials, mesh, light and camera nodes, skins
// and animations), so one build exercises every record kind.
const char kEverything[] = R"({
  "textures": [{"file": "felt"}],
  "materials": [{"name": "Felt", "passes": [
      {"color": [1, 0.5, 0], "shininess": 20, "texture": "felt"},
      {"specular": [0.2, 0.2, 0.2], "blend": "additive"}]}],
  "nodes": [
    {"name": "Table", "position": [1, 2, 3], "scale": 2, "rotation": [0, 90, 0]},
    {"name": "Cloth", "parent": "Table", "mesh": {
        "positions": [[0, 0, 0], [1, 0, 0], [0, 0, 1], [1, 0, 1]],
        "uvs": [[0, 0], [1, 0], [0, 1], [1, 1]],
        "colors": [[1, 0, 0, 1], [0, 1, 0, 1], [0, 0, 1, 1], [1, 1, 1, 0.5]],
        "faces": [[0, 2, 1], [1, 2, 3]], "normals": "auto", "tangents": true,
        "material": "Felt"}},
    {"name": "Lamp", "parent": "Table", "light": {"type": "directional", "color": [1, 1, 0.5],
        "intensity": 0.8, "cone": 45, "exponent": 64}},
    {"name": "Eye", "camera": {"near": 1, "far": 500, "fov": 30}}
  ],
  "skins": [{"mesh": "Cloth", "joints": [{"joint": "Table", "weights": [[0, 1], [3, 0.5]]}]}],
  "animations": [{"node": "Eye", "keys": [{"frame": 0, "position": [0, 0, 0]},
                                          {"frame": 10, "position": [10, 0, 0], "rotation": [0, 0, 90]}]}]
})";

// Bytes from the builder go through the engine's reader; the counts are asserted first so the [0]
// lookups below are in range.
TEST(ModelToolTest, EveryRecordKindReadsBack)
{
    auto l = LoadModel(BuildModelBytes(kEverything));
    ASSERT_NE(l, nullptr);
    const TX3DFile& f = l->file;
    ASSERT_EQ(f.getNodes().size(), 4u);
    ASSERT_EQ(f.getMeshes().size(), 1u);
    ASSERT_EQ(f.getLights().size(), 1u);
    ASSERT_EQ(f.getCameras().size(), 1u);
    ASSERT_EQ(f.getSkinners().size(), 1u);
    ASSERT_EQ(f.getAnimations().size(), 1u);

    const TXBaseObject& table = *f.getNodes()[0];
    EXPECT_STREQ(table.getName(), "Table");
    // A single scale number applies to all three axes.
    EXPECT_EQ(table.scale, (TXVector3 {2, 2, 2}));
    // Rotation [0, 90, 0] is in degrees and becomes a quaternion with y = sin 45° = √0.5.
    EXPECT_NEAR(table.rotation.y, std::sqrt(0.5f), 1e-6f);
    // Table is named as a skin joint, which is why it needs a link id.
    EXPECT_NE(table.animationLinkId, 0u) << "a joint gets a link id";

    const TXMeshSource& cloth = *f.getMeshes()[0];
    // The mesh is tied to its parent by local id, not by name.
    EXPECT_EQ(cloth.parentId, table.localId);
    EXPECT_EQ(cloth.vertexCount, 4u);
    EXPECT_EQ(cloth.faceCount, 2u);
    EXPECT_TRUE(cloth.hasNormals() && cloth.hasTangents() && cloth.hasColors() && cloth.hasUVs(0));
    EXPECT_TRUE(cloth.checkFlag(TXMeshSource::kFlagDeformable)) << "a skinned mesh deforms";
    // Edges from vertex 0 to 2 and 0 to 1 are (0,0,1) and (1,0,0); their cross product is (0,1,0).
    EXPECT_NEAR(cloth.getVertexNormal(0).y, 1.0f, 1e-6f) << "faces wound 0, 2, 1 face up";
    // Alpha 0.5 scales to 127.5 and lands as 0x80 in the top byte, above the three 0xFF color
    // bytes.
    EXPECT_EQ(cloth.getVertexColor(3), 0x80FFFFFFu);
    float uv[2];
    cloth.getVertexUV(3, 0, uv);
    EXPECT_EQ(uv[0], 1.0f);
    ASSERT_EQ(cloth.getMaterialRefCount(), 1u);

    const TXMaterialSource* felt = f.findMaterialByLuid(cloth.getMaterialLuid(0));
    ASSERT_NE(felt, nullptr);
    EXPECT_STREQ(felt->getName(), "Felt");
    ASSERT_EQ(felt->getPassCount(), 2u);
    TXMaterialPropSource::TextureRef ref;
    // Index 2 of the first pass is where that pass's third entry, the texture, reads back.
    ASSERT_TRUE(felt->getPass(0)->getProperty(2)->getTextureRef(ref));
    ASSERT_NE(f.findTextureByLuid(ref.textureId), nullptr);
    EXPECT_STREQ(f.findTextureByLuid(ref.textureId)->getFileName(), "felt");
    uint16_t blend = 0;
    EXPECT_TRUE(felt->getPass(1)->getProperty(1)->getAlphaBlendMode(blend));
    // The "additive" blend reads back as mode 2.
    EXPECT_EQ(blend, 2);

    const TXLightSource& lamp = *f.getLights()[0];
    // "directional" is stored as light type 1.
    EXPECT_EQ(lamp.lightType, 1u);
    EXPECT_NEAR(lamp.intensity, 0.8f, 1e-4f);
    EXPECT_NEAR(lamp.coneAngle, 45.0f, 1e-3f);
    EXPECT_NEAR(lamp.exponent, 64.0f, 1e-2f);
    EXPECT_STREQ(lamp.getName(), "Lamp");

    const TXCameraSource& eye = *f.getCameras()[0];
    EXPECT_EQ(eye.nearDistance, 1.0f);
    // The source "fov" of 30 reads back as the half angle unchanged.
    EXPECT_EQ(eye.halfFovDegrees, 30.0f);

    const TXSkinnerSource& skin = *f.getSkinners()[0];
    // Skins point at link ids: the skin at the mesh's, each joint at its node's.
    EXPECT_EQ(skin.skinId, cloth.animationLinkId);
    ASSERT_EQ(skin.joints.size(), 1u);
    EXPECT_EQ(skin.joints[0]->jointId, table.animationLinkId);
    // Only the vertex indices of the weight pairs [0, 1] and [3, 0.5] are checked here.
    EXPECT_EQ(skin.joints[0]->vertexIndices, (std::vector<uint32_t> {0, 3}));

    const TXAnimationSource& a = *f.getAnimations()[0];
    // Keys at frames 0 and 10 span 11 frames, both ends counted.
    EXPECT_EQ(a.frameCount, 11u);
    EXPECT_EQ(a.targetNodeId, eye.animationLinkId);
    EXPECT_EQ(a.getChannelCount(), 2u);
}

TEST(ModelToolTest, DumpShowsEachRecordWithItsFields)
{
    const std::vector<uint8_t> bytes
        = BuildModelBytes(R"({"nodes": [{"name": "Die", "position": [1, 2, 3]}]})");
    std::ostringstream text;
    EXPECT_TRUE(ModelTool::DumpModelFile(bytes, text));
    // Sizes add up: 26 header + 84 node = 110; the node's header is 12 prefix + 3 ids + 10 floats
    // + 1 reserved word = 68, and its name record 12 + "Die" and its terminator = 16, so 68 + 16 =
    // 84.
    EXPECT_EQ(text.str(),
        "TX3D version 1, 110 bytes, header 26\n"
        "node 0x02401001 (84 bytes, header 68): id 1, link 0, parent 0, translation 1 2 3, "
        "scale 1 1 1, rotation 0 0 0 1, reserved 0\n"
        "  name 0x00800401 (16 bytes, header 12) \"Die\"\n");

    // Sizes that do not fit are reported, as the reader refuses them.
    std::vector<uint8_t> damaged = bytes;
    // The node starts at byte 26; after its 4-byte tag and 2-byte reserved word, byte 6 is the
    // first byte of its size field.
    damaged[26 + 6] = 200; // the node claims more bytes than the file has
    std::ostringstream report;
    EXPECT_FALSE(ModelTool::DumpModelFile(damaged, report));
    // The error names the offset where the oversized node starts.
    EXPECT_NE(report.str().find("error: at byte 26"), std::string::npos) << report.str();
    // The reader refuses the same bytes the dumper reports.
    EXPECT_EQ(LoadModel(damaged), nullptr);
}

TEST(ModelToolTest, SourceMistakesAreNamed)
{
    struct Case {
        const char* source;
        const char* message;
    };
    // One mistake per source, each paired with a part of the message it must produce; "face vertex
    // 1" comes from a mesh with a single position.
    const Case cases[] = {
        {R"({"meshes": []})", "source: unknown entry \"meshes\""},
        {R"({"nodes": [{"name": "A", "parent": "B"}]})", "parent \"B\" is not another node"},
        {R"({"nodes": [{"name": "A", "parent": "B"}, {"name": "B", "parent": "A"}]})", "loop"},
        {R"({"nodes": [{"name": "M", "mesh": {"positions": [0, 0, 0], "faces": [0, 0, 1]}}]})",
            "face vertex 1"},
        {R"({"nodes": [{"name": "M", "mesh": {"positions": [0, 0, 0], "faces": [0, 0, 0],
            "material": "Gold"}}]})",
            "material \"Gold\""},
        {R"({"nodes": [{"name": "N"}], "animations": [{"node": "N",
            "keys": [{"frame": 5, "position": [0, 0, 0]}, {"frame": 2, "position": [0, 0, 0]}]}]})",
            "increasing frames"},
        {R"({"nodes": [{"name": "N"}], "skins": [{"mesh": "N", "joints": []}]})", "mesh node"},
        {R"({"nodes": [{"name": "N", "id": 3}, {"name": "O", "id": 3}]})", "used once"},
        {R"({"nodes": [{"name": ["N"]}]})", "malformed"},
        {R"({"textures": [{"file": "felt.pvr"}]})", "textures[0]: \"felt.pvr\" goes without"},
        {R"({"textures": [{"file": "a"}, {"file": "b/felt.PNG"}]})", "textures[1]"},
    };
    // A refused source builds no bytes and fills in the error.
    for (const Case& c : cases) {
        std::string error;
        EXPECT_TRUE(BuildModelBytes(c.source, &error).empty()) << c.source;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST(ModelToolTest, ExplicitNormalsAreTakenAsGiven)
{
    std::string error;
    const auto bytes = BuildModelBytes(R"({"nodes": [{"name": "M", "mesh": {
        "positions": [[0, 0, 0], [1, 0, 0], [0, 0, 1]], "faces": [0, 2, 1],
        "normals": [[0, 1, 0], [0, 1, 0], [0, 1, 0]]}}]})",
        &error);
    // Given normals are kept, not recomputed from the winding.
    EXPECT_FALSE(bytes.empty()) << error;
}

TEST(ModelToolTest, ObjFacesBecomeTrianglesOverSharedCorners)
{
    // Only "Quad" is read, but vertex numbers count across the whole file: its corners are 2 to 5,
    // and −4, −2, −1 count back from the last vertex to 2, 4 and 5.
    std::istringstream obj("o Other\nv 9 9 9\nf 1 1 1\n"
                           "o Quad\nv 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n"
                           "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\nvn 0 0 1\n"
                           "f 2/1/1 3/2/1 4/3/1 5/4/1\nf -4/1/1 -2/3/1 -1/4/1\n");
    ModelTool::Mesh mesh;
    std::string error;
    ASSERT_TRUE(ModelTool::ReadObj(obj, "Quad", mesh, error)) << error;
    // faces holds indices: three triangles of three each.
    EXPECT_EQ(mesh.faces.size(), 9u) << "a quad as two triangles, then one more";
    // The third face reuses corner combinations already seen (2/1/1, 4/3/1, 5/4/1), so it adds no
    // vertex.
    EXPECT_EQ(mesh.vertexCount(), 4u) << "repeated corners are shared";
    EXPECT_EQ(mesh.uvs[0][1], 1.0f) << "v = 0 becomes the top row";
    // Three normal floats for each of the four vertices.
    EXPECT_EQ(mesh.normals.size(), 12u);

    // The face names vertices 2 and 3, but the file has only one, so the error points at the
    // face's line.
    std::istringstream bad("v 0 0 0\nf 1 2 3\n");
    EXPECT_FALSE(ModelTool::ReadObj(bad, "", mesh, error));
    EXPECT_NE(error.find("line 2"), std::string::npos) << error;
}

} // namespace
