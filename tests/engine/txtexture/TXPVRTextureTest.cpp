/*
 * Builds PVR containers byte by byte, loads them into a RecordingTexture through
 * PVRTLoadTextureFromPointer, and checks format, width, mip count and the upload log. Pixel bytes
 * count up from 0 in file order, so the first byte of each upload shows the offset it was read
 * from. Damaged or unsupported containers must return 0 and upload nothing. Containers produced by
 * the writer tool are read back as well.
 */
#include "engine/txtexture/TXPVRTexture.h"
#include "engine/txtexture/RecordingTexture.h"

#include "engine/EngineTestSupport.h"

#include "PvrWriter.h"

#include <gtest/gtest.h>

namespace {

using EngineTest::Bytes;
using EngineTest::RecordingTexture;
using tarnex::TXPVRHeader;
using tarnex::TXTexture;

// The defaults describe one 2 x 2 RGBA8888 image with no metadata; each case changes only the
// fields it varies. bytesPerPixel sizes the generated pixel data and should agree with format.
struct Spec {
    uint64_t format = TXPVRHeader::kRGBA8888;
    uint32_t width = 2;
    uint32_t height = 2;
    uint32_t faces = 1;
    uint32_t levels = 1;
    uint32_t depth = 1;
    uint32_t metadata = 0;
    uint32_t flags = 0;
    int bytesPerPixel = 4;
};

// A container whose pixel bytes count up from 0, so uploads show where they read.
std::vector<uint8_t> container(const Spec& s, int cut = 0)
{
    Bytes b;
    // Thirteen 32-bit words: version, flags, the 64-bit format as low then high word, two zeros,
    // height, width, depth, a 1, faces, levels and metadata size. The header is therefore 52
    // bytes, and the metadata size is the word at byte 48.
    b.u32(TXPVRHeader::kVersion)
        .u32(s.flags)
        .u32(static_cast<uint32_t>(s.format))
        .u32(static_cast<uint32_t>(s.format >> 32))
        .u32(0)
        .u32(0)
        .u32(s.height)
        .u32(s.width)
        .u32(s.depth)
        .u32(1)
        .u32(s.faces)
        .u32(s.levels)
        .u32(s.metadata);
    for (uint32_t i = 0; i < s.metadata; ++i)
        b.u8(0xEE);
    // next is a uint8_t, so it wraps after 255 and larger images repeat values.
    uint8_t next = 0;
    for (uint32_t level = 0; level < s.levels; ++level) {
        // Each level halves both sides with a floor of 1, and all faces of a level are written
        // before the next level.
        const uint32_t w = std::max(s.width >> level, 1u), h = std::max(s.height >> level, 1u);
        for (uint32_t f = 0; f < s.faces; ++f) {
            for (uint32_t i = 0; i < w * h * s.bytesPerPixel; ++i)
                b.u8(next++);
        }
    }
    auto out = b.data();
    // cut removes bytes from the end to make truncated containers.
    out.resize(out.size() - static_cast<size_t>(cut));
    return out;
}

int load(const std::vector<uint8_t>& bytes, RecordingTexture& t)
{
    // Returns the loader's result, which these tests expect to be 1 on success and 0 on failure;
    // the sampler state is default.
    return tarnex::PVRTLoadTextureFromPointer(
        bytes.data(), static_cast<uint32_t>(bytes.size()), &t, TXTexture::TextureState {}, nullptr);
}

TEST(TXPVRTextureTest, UncompressedLevelsAndFacesAreUploadedInOrder)
{
    struct Case {
        const char* name;
        Spec spec;
        TXTexture::TextureFormat format;
        TXTexture::PixelDataType dataType;
        size_t uploads;
    };
    Spec mips;
    mips.width = 4;
    mips.height = 2;
    mips.levels = 3;
    Spec rgb;
    rgb.format = TXPVRHeader::kRGB888;
    rgb.width = 3; // rows of 9 bytes: no padding may be assumed
    rgb.height = 1;
    rgb.bytesPerPixel = 3;
    Spec packed;
    packed.format = TXPVRHeader::kRGB565;
    packed.bytesPerPixel = 2;
    packed.metadata = 5;
    Spec cube;
    cube.faces = 6;
    const Case cases[] = {
        {"mip levels", mips, TXTexture::kFormatRGBA, TXTexture::kPixelUnsignedByte, 3},
        {"rgb 888", rgb, TXTexture::kFormatRGB, TXTexture::kPixelUnsignedByte, 1},
        {"rgb 565 after metadata", packed, TXTexture::kFormatRGB, TXTexture::kPixel565, 1},
        {"cube", cube, TXTexture::kFormatRGBA, TXTexture::kPixelUnsignedByte, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingTexture t;
        ASSERT_EQ(load(container(c.spec), t), 1);
        EXPECT_EQ(t.getFormat(), c.format);
        EXPECT_EQ(t.getWidth(), static_cast<int>(c.spec.width));
        // The mip count excludes the base level, so 3 levels give 2.
        EXPECT_EQ(t.getMipmapCount(), static_cast<int>(c.spec.levels) - 1);
        ASSERT_EQ(t.uploads.size(), c.uploads);
        EXPECT_EQ(t.uploads[0].first[0], 0); // metadata skipped
    }
    RecordingTexture t;
    load(container(mips), t);
    // Level 1 (2 x 1) starts after the 4 x 2 level's 32 bytes.
    EXPECT_EQ(t.uploads[1].level, 1);
    EXPECT_EQ(t.uploads[1].width, 2);
    EXPECT_EQ(t.uploads[1].first[0], 32);
    RecordingTexture c;
    load(container(cube), c);
    // Container faces +X, -X, +Y, -Y, +Z, -Z onto the texture's image types.
    const int images[6]
        = {TXTexture::kImageCubePosX, TXTexture::kImageCubeNegX, TXTexture::kImageCubePosY,
            TXTexture::kImageCubeNegY, TXTexture::kImageCubePosZ, TXTexture::kImageCubeNegZ};
    for (int f = 0; f < 6; ++f) {
        EXPECT_EQ(c.uploads[static_cast<size_t>(f)].image, images[f]);
        // Each 2 x 2 RGBA face is 16 bytes, so face f starts at byte 16 * f.
        EXPECT_EQ(c.uploads[static_cast<size_t>(f)].first[0], 16 * f);
    }
}

TEST(TXPVRTextureTest, DamagedOrUnsupportedContainersUploadNothing)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    Spec compressed;
    compressed.format = TXPVRHeader::kPVRTC4RGBA; // no renderer announces it here
    Spec deep;
    // A depth of 2, and a cube whose faces are 2 x 1 rather than square, must both be refused.
    deep.depth = 2;
    Spec oblong;
    oblong.faces = 6;
    oblong.height = 1;
    Spec hugeMetadata;
    // The metadata size starts at 0 and is overwritten below at bytes 48 and 49, announcing far
    // more metadata than the container holds.
    hugeMetadata.metadata = 0;
    auto badMetadata = container(hugeMetadata);
    badMetadata[48] = 0xFF;
    badMetadata[49] = 0xFF;
    auto badVersion = container(Spec {});
    // Changes one byte of the version word so it no longer matches.
    badVersion[3] = 4;
    const auto whole = container(Spec {});
    // Forty bytes stop short of the 52-byte header.
    const std::vector<uint8_t> shortHeader(whole.begin(), whole.begin() + 40);
    const Case cases[] = {
        {"truncated data", container(Spec {}, 1)},
        {"truncated header", shortHeader},
        {"version", badVersion},
        {"metadata past the end", badMetadata},
        {"compressed without support", container(compressed)},
        {"depth", container(deep)},
        {"oblong cube", container(oblong)},
    };
    for (const Case& c : cases) {
        RecordingTexture t;
        EXPECT_EQ(load(c.bytes, t), 0) << c.name;
        EXPECT_TRUE(t.uploads.empty()) << c.name;
    }
}

// What the PVR writer tool makes, read back: formats, levels, flags.
TEST(TXPVRTextureTest, ContainersOfTheWriterToolAreRead)
{
    // Eight pixels, each red with alpha 128 and blue rising by 32, so the first pixel is (255, 0,
    // 0, 128).
    RgbaImage image;
    image.width = 4;
    image.height = 2;
    for (int i = 0; i < 8; ++i)
        image.pixels.insert(image.pixels.end(), {255, 0, static_cast<uint8_t>(i * 32), 128});
    PvrOptions options;
    options.mipmaps = true;
    options.premultiplied = true;
    RecordingTexture t;
    ASSERT_EQ(load(BuildPvr({image}, options), t), 1);
    EXPECT_EQ(t.getFormat(), TXTexture::kFormatRGBA);
    EXPECT_EQ(t.getMipmapCount(), 2); // 4 x 2, 2 x 1, 1 x 1
    EXPECT_TRUE(t.hasPremultipliedAlpha());
    ASSERT_EQ(t.uploads.size(), 3u);
    EXPECT_EQ(t.uploads[0].first, (std::vector<uint8_t> {255, 0, 0, 128}));
    EXPECT_EQ(t.uploads[2].width, 1);

    // Options are reset, so the 565 container is read without premultiplied alpha.
    options = PvrOptions {};
    options.format = PvrFormat::kRGB565;
    RecordingTexture packed;
    ASSERT_EQ(load(BuildPvr({image}, options), packed), 1);
    EXPECT_EQ(packed.getFormat(), TXTexture::kFormatRGB);
    EXPECT_FALSE(packed.hasPremultipliedAlpha());
    // Pure red: 0xF800, little-endian.
    EXPECT_EQ(packed.uploads[0].first[0], 0x00);
    EXPECT_EQ(packed.uploads[0].first[1], 0xF8);
}

} // namespace
