/*
 * Loads bytes written with ModelWriter into the engine's reader to check the file header rules,
 * node records with names and bounding volumes, refusal of damaged records, and mesh streams
 * checked against the vertex count. loadBytes wraps a byte vector in a stream and returns null
 * when load fails, so each case reduces to whether a file object comes back.
 */
#include "engine/txmodel/TX3DFile.h"
#include "engine/txfile/TXStream.h"
#include "engine/txmodel/TXBaseObject.h"
#include "engine/txmodel/TXMeshSource.h"
#include "engine/txmodel/TXTextureSource.h"

#include "engine/txmodel/ModelWriter.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace ModelTest;
using tarnex::TX3DFile;

// Loads bytes; the file object (null on failure).
std::unique_ptr<TX3DFile> loadBytes(std::vector<uint8_t> bytes)
{
    tarnex::TXByteStream stream(bytes.data(), static_cast<int>(bytes.size()), false);
    auto file = std::make_unique<TX3DFile>();
    if (!file->load(stream))
        return nullptr;
    return file;
}

TEST(TX3DFileTest, HeaderRules)
{
    // A header with no records is 26 bytes and loads with no nodes.
    auto empty = file({});
    EXPECT_EQ(empty.size(), 26u);
    auto loaded = loadBytes(empty.data());
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(loaded->getNodes().empty());

    struct Case {
        const char* name;
        size_t at;
        uint8_t value;
    };
    const Case damaged[]
        = {{"magic", 0, 'Q'}, {"version", 6, 2}, {"total size", 10, 27}, {"header size", 14, 25}};
    for (const Case& c : damaged) {
        auto bytes = empty.data();
        bytes[c.at] = c.value;
        // The reader prints on failure; only the magic case's text is checked, and it shows the
        // altered first byte.
        testing::internal::CaptureStdout();
        EXPECT_EQ(loadBytes(bytes), nullptr) << c.name;
        const std::string printed = testing::internal::GetCapturedStdout();
        if (c.at == 0) {
            EXPECT_EQ(printed, "TX3DFile::load : Invalid file id QX3D\n");
        }
    }
    auto longer = empty.data();
    // Extra bytes past the declared total fail the load as well.
    longer.push_back(0); // one byte more than the total size says
    EXPECT_EQ(loadBytes(longer), nullptr);
}

TEST(TX3DFileTest, NodeRecordsNamesAndVolumes)
{
    Node named;
    named.localId = 5;
    named.parentId = 4;
    named.linkId = 9;
    named.t[1] = 2.5f;
    named.name = "Board_SORT12";
    // Volume types 1, 2 and 7 with three, one and no floats read back; the damaged cases below
    // show type 2 with two floats and type 7 with one are refused.
    named.extra.raw(boundingVolume(1, {1, 2, 3}).data());
    named.extra.raw(boundingVolume(2, {4}).data());
    named.extra.raw(boundingVolume(7, {}).data());
    Node plain;
    plain.localId = 4;
    // The second node uses another node tag and still reads as a node.
    auto loaded = loadBytes(file({nodeRecord(named), nodeRecord(plain, 0x02401002)}).data());
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(loaded->getNodes().size(), 2u);
    const tarnex::TXBaseObject& n = *loaded->getNodes()[0];
    EXPECT_STREQ(n.getName(), "Board_SORT12");
    EXPECT_EQ(n.localId, 5u);
    EXPECT_EQ(n.animationLinkId, 9u);
    EXPECT_EQ(n.translation.y, 2.5f);
    ASSERT_EQ(n.getBoundingVolumeCount(), 3u);
    EXPECT_EQ(n.getBoundingVolume(0)->parameterCount, 3u);
    EXPECT_EQ(n.getBoundingVolume(1)->parameters[0], 4.0f);
    EXPECT_EQ(n.getFile(), loaded.get());
    // A node written without a name chunk has a null name.
    EXPECT_EQ(loaded->getNodes()[1]->getName(), nullptr);
}

TEST(TX3DFileTest, DamagedRecordsFailTheFile)
{
    struct Case {
        const char* name;
        Bytes record;
    };
    Node emptyName;
    // Without the terminator the empty name chunk has no payload bytes at all.
    emptyName.extra.raw(nameChunk(0x00800401, "", false).data());
    Node wrongVolume;
    wrongVolume.extra.raw(boundingVolume(2, {1, 2}).data()); // type 2 carries one float
    Node volumeOfSeven;
    volumeOfSeven.extra.raw(boundingVolume(7, {1}).data());
    Node unknownSub;
    unknownSub.extra.raw(record(0x00800999, Bytes {}, Bytes {}).data());
    Bytes textureHeader;
    textureHeader.u32(0).u32(3).u16(0).u16(0).u16(0).u16(0).u16(0);
    Bytes textureStrings;
    textureStrings.raw(nameChunk(0x01400402, "art/board").data());
    // The case name marks this second string chunk's tag as the one the reader does not know.
    textureStrings.raw(nameChunk(0x01400404, "??").data());
    const Case cases[] = {
        {"empty name chunk", nodeRecord(emptyName)},
        {"wrong volume payload", nodeRecord(wrongVolume)},
        {"volume type 7 with data", nodeRecord(volumeOfSeven)},
        {"unknown node sub-record", nodeRecord(unknownSub)},
        {"unknown texture string", record(0x02402806, textureHeader, textureStrings)},
        {"unknown top-level tag", record(0x02409999, Bytes {}, Bytes {})},
    };
    // Each bad record is the only record in an otherwise sound file, so the refusal comes from
    // that record.
    for (const Case& c : cases)
        EXPECT_EQ(loadBytes(file({c.record}).data()), nullptr) << c.name;

    // A record that claims more bytes than the file holds.
    auto bytes = file({nodeRecord(Node {})}).data();
    // A node with no name is 68 bytes; raising its size field makes it run past the end of the
    // file.
    bytes[26 + 6] += 4;
    EXPECT_EQ(loadBytes(bytes), nullptr);
}

TEST(TX3DFileTest, MeshStreamsAreCheckedAgainstTheVertexCount)
{
    Mesh m;
    m.positions = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    m.normals = {0, 0, 1, 0, 0, 1, 0, 0, 1};
    m.uvs = {0, 0, 1, 0, 0, 1};
    m.faces = {0, 1, 2};
    m.materials = {7};
    auto loaded = loadBytes(file({meshRecord(m)}).data());
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(loaded->getMeshes().size(), 1u);
    const tarnex::TXMeshSource& mesh = *loaded->getMeshes()[0];
    // The mesh keeps its own tag, not the 0x00A01001 of the node nested inside it.
    EXPECT_EQ(mesh.getTag(), 0x02401403u); // kept over the nested node's tag
    EXPECT_EQ(mesh.vertexCount, 3u);
    EXPECT_EQ(mesh.getVertexPosition(1).x, 1.0f);
    EXPECT_EQ(mesh.getVertexNormal(2).z, 1.0f);
    float uv[2];
    mesh.getVertexUV(2, 0, uv);
    EXPECT_EQ(uv[1], 1.0f);
    EXPECT_EQ(mesh.getMaterialLuid(0), 7u);
    // The mesh also counts among the nodes.
    EXPECT_EQ(loaded->getNodes().size(), 1u); // meshes are nodes too

    Mesh shortNormals = m;
    // Six floats are normals for two vertices against a vertex count of three.
    shortNormals.normals.resize(6);
    EXPECT_EQ(loadBytes(file({meshRecord(shortNormals)}).data()), nullptr);
    Mesh badIndex = m;
    // Index 3 points past the three vertices 0 to 2.
    badIndex.faces = {0, 1, 3};
    EXPECT_EQ(loadBytes(file({meshRecord(badIndex)}).data()), nullptr);
}

} // namespace
