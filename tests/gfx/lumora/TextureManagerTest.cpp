/*
 * Tests texture loading on a live GL context supplied by the LumoraGlTest fixture, which also
 * provides the temp folder, the texture manager and RestartResources. Helper builders write PNG,
 * PVR, TGA and .bin files, which are loaded by name and checked through the resulting ImageData
 * and GL state queries. The manager shares a texture under a key made from its name and counts
 * loads against unloads. cTexture is also driven directly to check format handling, pixel keeping,
 * filters and who owns the GL texture.
 */
#include "gfx/lumora/ImageData.h"
#include "gfx/lumora/cTexture.h"

#include "../ImageFiles.h"
#include "../LumoraGlTest.h"
#include "support/PngFiles.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstring>

namespace {

using Lumora::cTexture;

class TextureManagerTest : public GfxTest::LumoraGlTest {
protected:
    cTexture* Texture(int key) { return Textures().GetTexture(key); }
    bool HasS3tc()
    {
        // A null extension string counts as no S3TC.
        const char* extensions = reinterpret_cast<const char*>(Gl().glGetString(GL_EXTENSIONS));
        return extensions && std::strstr(extensions, "GL_EXT_texture_compression_s3tc");
    }
    GLint BoundTexture()
    {
        // The -1 is kept if the query writes nothing.
        GLint bound = -1;
        Gl().glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        return bound;
    }
};

const uint64_t kDxt5 = 11;

// On a device with S3TC the manager tries name + ".dxt" with its extension
// made ".pvr", then the name's own ".pvr", then the name as given.
TEST_F(TextureManagerTest, LoadTriesThePreferredFileThenPvrThenTheName)
{
    if (!HasS3tc())
        GTEST_SKIP() << "the GL driver has no S3TC";
    struct Case {
        const char* label;
        std::vector<const char*> files;
        uint32_t expectedWidth; // tells which file was loaded
        bool compressed;
    } cases[] = {
        {"all three", {"ui/atlas.png.pvr", "ui/atlas.pvr", "ui/atlas.png"}, 16, true},
        {"pvr and png", {"ui/atlas.pvr", "ui/atlas.png"}, 8, true},
        {"png only", {"ui/atlas.png"}, 4, false},
    };
    for (const Case& c : cases) {
        RestartResources(); // forget the streams of the previous case's files
        for (const char* file : c.files) {
            const std::string name = file;
            // Each candidate is given a different size (16, 8 or a 3 x 3 PNG), so the loaded width
            // tells which file won.
            if (name == "ui/atlas.png.pvr")
                Folder().Write(name, GfxTest::MakePvr(kDxt5, 16, 16, 1, 256));
            else if (name == "ui/atlas.pvr")
                Folder().Write(name, GfxTest::MakePvr(kDxt5, 8, 8, 1, 64));
            else
                Folder().Write(name, PngTest::EncodePng({3, 3, PNG_COLOR_TYPE_RGB, 8}));
        }
        // Loading prints messages to stdout; capturing them keeps the test output quiet.
        testing::internal::CaptureStdout();
        const int key = Textures().LoadTexture("ui/atlas.png", 0);
        testing::internal::GetCapturedStdout();
        ASSERT_NE(key, 0) << c.label;
        EXPECT_STREQ(Lumora::cTextureManager::preferredTexExt(), ".dxt");
        // The 3-pixel-wide PNG yields a width of 4, because the stored size is rounded up; the
        // next test shows a height of 5 becoming 8.
        EXPECT_EQ(Texture(key)->m_image->width, c.expectedWidth) << c.label;
        EXPECT_EQ(Texture(key)->m_image->compressed, c.compressed) << c.label;
        EXPECT_TRUE(Textures().UnloadTexture(key));
        // Removing the folder means the next case finds only its own files.
        std::filesystem::remove_all(Folder().Path() / "ui");
    }
}

TEST_F(TextureManagerTest, SharedByNameUntilTheLastUnload)
{
    Folder().Write("a.png", PngTest::EncodePng({3, 5, PNG_COLOR_TYPE_RGB, 8}));
    const int key = Textures().LoadTexture("a.png", 0);
    // The key is TextureKey of the name, so the same name always maps to the same texture.
    ASSERT_EQ(unsigned(key), Lumora::TextureKey("a.png"));
    std::filesystem::remove(Folder().Path() / "a.png"); // a second load reads no file
    // The file is gone, so this second load can only be served from the texture already held, and
    // it returns the same key.
    EXPECT_EQ(Textures().LoadTexture("a.png", 0), key);
    const GLuint glName = Texture(key)->m_glName;
    // imageWidth keeps the source's 3 pixels, while height is rounded up from 5 to 8.
    EXPECT_EQ(Texture(key)->m_image->imageWidth, 3u);
    EXPECT_EQ(Texture(key)->m_image->height, 8u);
    // Two loads need two unloads: after the first the texture and its GL name remain. After the
    // second both are gone, and a further unload returns false.
    EXPECT_TRUE(Textures().UnloadTexture(key));
    EXPECT_NE(Texture(key), nullptr);
    EXPECT_EQ(Gl().glIsTexture(glName), GL_TRUE);
    EXPECT_TRUE(Textures().UnloadTexture(key));
    EXPECT_EQ(Texture(key), nullptr);
    EXPECT_EQ(Gl().glIsTexture(glName), GL_FALSE);
    EXPECT_FALSE(Textures().UnloadTexture(key));
    EXPECT_EQ(Lumora::TextureKey(""), 2166136261u);
}

TEST_F(TextureManagerTest, SetTextureBindsOnceAndIgnoresUnknownKeys)
{
    Folder().Write("a.png", PngTest::EncodePng({2, 2, PNG_COLOR_TYPE_RGB, 8}));
    const int key = Textures().LoadTexture("a.png", 0);
    ASSERT_NE(key, 0);
    // SetTexture binds the texture's GL name and remembers which key is bound.
    EXPECT_TRUE(Textures().SetTexture(key));
    EXPECT_EQ(GLuint(BoundTexture()), Texture(key)->m_glName);
    // Rebinding 0 directly through GL goes unseen by the manager.
    Gl().glBindTexture(GL_TEXTURE_2D, 0);
    // An unknown key fails without changing the key the manager believes is bound, so the next
    // call for key skips the bind and 0 stays bound.
    EXPECT_FALSE(Textures().SetTexture(12345));
    EXPECT_TRUE(Textures().SetTexture(key)); // still the last bound: no bind
    EXPECT_EQ(BoundTexture(), 0);
}

TEST_F(TextureManagerTest, TgaPixelsBecomeRgbAndFollowTheFlags)
{
    const std::vector<uint8_t> bgr
        = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18};
    Folder().Write("photo", GfxTest::MakeTga(3, 2, 3, bgr));
    cTexture texture(&Gl());
    ASSERT_TRUE(
        texture.Load("", "photo", cTexture::kFlagKeepPixels | cTexture::kFlagMipmapFilter, true));
    ASSERT_NE(texture.m_image->pixels, nullptr);
    // TGA stores blue first; the loader swaps to red first, so the first pixel's bytes 1, 2, 3
    // become 3, 2, 1.
    EXPECT_EQ(texture.m_image->pixels[0], 3);
    EXPECT_EQ(texture.m_image->pixels[2], 1);
    EXPECT_EQ(texture.m_image->pixelFormat, 6u);
    EXPECT_EQ(texture.m_image->bitsPerTexel, 24u);
    GLint filter = 0;
    Gl().glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &filter);
    // The mipmap flag selects trilinear minification, and setting it up raises no GL error.
    EXPECT_EQ(filter, GL_LINEAR_MIPMAP_LINEAR);
    EXPECT_EQ(Gl().glGetError(), GLenum(GL_NO_ERROR));
    // Without keepExtension "photo" asks for "photo.pvr", which is absent.
    EXPECT_FALSE(texture.Load("", "photo", 0, false));
    // A failed load leaves no image behind.
    EXPECT_EQ(texture.m_image, nullptr);
    texture.Delete();

    const std::vector<uint8_t> cut(bgr.begin(), bgr.begin() + 10);
    Folder().Write("cut.tga", GfxTest::MakeTga(3, 2, 3, cut));
    Folder().Write("grey.tga", GfxTest::MakeTga(2, 2, 1, {1, 2, 3, 4}));
    // 10 bytes cannot fill 3 x 2 pixels of 3 bytes (18), and the one-byte-per-pixel grey image is
    // refused as well.
    EXPECT_FALSE(texture.Load("", "cut.tga", 0, true));
    EXPECT_FALSE(texture.Load("", "grey.tga", 0, true));
}

TEST_F(TextureManagerTest, BinImagesAreChosenByTheLeadingDigit)
{
    Folder().Write("faces.bin", GfxTest::MakeBin(3, 2, 5, 3));
    cTexture texture(&Gl());
    // The leading digit picks image 2 of "faces.bin", which holds three images of 3 x 2 that are
    // padded to a width of 4.
    ASSERT_TRUE(texture.Load("", "2faces.bin", cTexture::kFlagKeepPixels, true));
    const Lumora::ImageData& image = *texture.m_image;
    EXPECT_EQ(image.width, 4u);
    EXPECT_EQ(image.height, 2u);
    EXPECT_EQ(image.pixelFormat, 5u);
    uint32_t word = 0;
    // Each row holds 4 texels of 4 bytes, so (x 2, y 1) starts at byte (1 * 4 + 2) * 4 = 24; the
    // word encodes the image, row and column.
    std::memcpy(&word, image.pixels + (1 * 4 + 2) * 4, 4); // (2, 1) of image 2
    EXPECT_EQ(word, 2u << 24 | 1u << 8 | 2u);
    // Byte 12 is texel 3 of row 0, the padding column added when width 3 was rounded up to 4, and
    // it stays zero.
    std::memcpy(&word, image.pixels + 3 * 4, 4); // padding
    EXPECT_EQ(word, 0u);
    texture.Delete();
    EXPECT_FALSE(texture.Load("", "3faces.bin", 0, true)); // only three images
    // A header with a huge first value must be refused rather than loaded.
    Folder().Write("huge.bin", std::vector<uint8_t> {0xFF, 0xFF, 0xFF, 0x7F, 1, 0, 0, 0, 5});
    EXPECT_FALSE(texture.Load("", "huge.bin", 0, true));
}

TEST_F(TextureManagerTest, PvrFilesByPixelFormat)
{
    Folder().Write("seven.pvr", GfxTest::MakePvr(7, 8, 8, 1, 64));
    Folder().Write("dxt.pvr", GfxTest::MakePvr(kDxt5, 5, 3, 3, 32, 12)); // 2x1 blocks
    // 63 bytes of data, one short of what an 8 x 8 image of this format needs, so the load must
    // fail.
    Folder().Write("cut.pvr", GfxTest::MakePvr(kDxt5, 8, 8, 1, 63));
    // A header of 40 zero bytes is refused.
    Folder().Write("header.pvr", std::vector<uint8_t>(40, 0));
    cTexture texture(&Gl());
    ASSERT_TRUE(texture.Load("", "seven.pvr", 0, true));
    EXPECT_EQ(texture.m_image->compressed, 0);
    texture.Delete();

    testing::internal::CaptureStdout();
    const bool loaded = texture.Load("", "dxt.pvr", 0, true);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Trying to load dxt\n");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(texture.m_image->compressed, 1);
    // The file has three mip levels, stored as their count minus one.
    EXPECT_EQ(texture.m_image->mipLevelsMinusOne, 2u);
    EXPECT_EQ(Gl().glGetError(), GLenum(GL_NO_ERROR));
    texture.Delete();

    testing::internal::CaptureStdout();
    EXPECT_FALSE(texture.Load("", "cut.pvr", 0, true));
    testing::internal::GetCapturedStdout();
    EXPECT_FALSE(texture.Load("", "header.pvr", 0, true));
}

TEST_F(TextureManagerTest, CallerOwnedTexturesSurviveDelete)
{
    Folder().Write("art.png", PngTest::EncodePng({4, 4, PNG_COLOR_TYPE_RGBA, 8}));
    GLuint kept = 0;
    {
        cTexture texture(&Gl());
        // With this flag Delete leaves the GL texture alive, so the caller must delete it.
        ASSERT_TRUE(texture.Load("", "art.png", cTexture::kFlagCallerOwnsGLTexture, true));
        kept = texture.m_glName;
        texture.Delete();
    }
    EXPECT_EQ(Gl().glIsTexture(kept), GL_TRUE);
    cTexture external(&Gl());
    // CreateForExternal wraps an existing GL name, and Delete leaves that name alone too; the test
    // deletes it itself.
    ASSERT_TRUE(external.CreateForExternal(kept, 4, 4));
    external.Delete();
    EXPECT_EQ(Gl().glIsTexture(kept), GL_TRUE);
    Gl().glDeleteTextures(1, &kept);
}

TEST_F(TextureManagerTest, CreateTakesTheFiveSizedFormats)
{
    // Each of the five sized formats creates an 8 x 4 texture without a GL error.
    for (unsigned format : {0x8051u, 0x8056u, 0x8057u, 0x8058u, 0x8D62u}) {
        const std::string name = "made" + std::to_string(format);
        const int key = Textures().CreateTexture(name.c_str(), 8, 4, format, 0);
        ASSERT_NE(key, 0) << std::hex << format;
        EXPECT_EQ(Texture(key)->m_image->width, 8u);
        EXPECT_EQ(Gl().glGetError(), GLenum(GL_NO_ERROR)) << std::hex << format;
    }
    // The unsized GL_RGBA is refused with key 0, and nothing is stored under the name's key.
    EXPECT_EQ(Textures().CreateTexture("bad", 8, 4, GL_RGBA, 0), 0);
    EXPECT_EQ(Texture(int(Lumora::TextureKey("bad"))), nullptr);
}

} // namespace
