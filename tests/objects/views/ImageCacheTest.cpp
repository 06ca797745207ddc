/*
 * Tests image caching by file path and by name, texture padding, and initialisers that have no
 * support. The fixture points the bundle directory at a fresh temporary folder that contains the
 * resource path imageNamed searches. On teardown it clears that setting, so later tests see no
 * bundle. Images are written as small encoded PNGs.
 */
#include "ViewFixture.h"

#include "objects/imvar/PngEncoder.h"
#include "objects/runtime/dString.h"
#include "objects/views/CGLImage.h"
#include "objects/views/UIImage.h"
#include "objects/views/UImageIO.h"
#include "platform/os/StoragePaths.h"

#include <filesystem>
#include <fstream>
#include <random>

namespace {

class ImageCacheTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        UImageIO::init();
        m_Dir = std::filesystem::temp_directory_path()
            / ("davivov-bundle-" + std::to_string(std::random_device {}()));
        std::filesystem::create_directories(
            m_Dir / "Vantry" / "content_full_davivov" / "ui_davivov" / "ui.bundle");
        Platform::Os::StoragePaths::SetBundleDirectory(m_Dir.c_str());
    }
    void TearDown() override
    {
        Platform::Os::StoragePaths::SetBundleDirectory(nullptr);
        std::filesystem::remove_all(m_Dir);
        ViewTest::TearDown();
    }

    std::string WritePng(const std::filesystem::path& relative)
    {
        PngSpec spec;
        spec.width = 3;
        spec.height = 2;
        // 18 bytes for 3 by 2 = 6 pixels is three bytes per pixel, each set to 100.
        spec.pixels.assign(18, 100);
        const std::vector<uint8_t> bytes = EncodePng(spec);
        const std::filesystem::path path = m_Dir / relative;
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
        return path.string();
    }

    std::filesystem::path m_Dir;
};

TEST_F(ImageCacheTest, OnePathGivesOneImage)
{
    const std::string path = WritePng("token.png");
    dCocoa::dString* text = dCocoa::dString::stringWithUTF8String(path.c_str());
    UIImage* first = UIImage::_alloc_impl()->initWithContentsOfFile(text);
    // The same path is already cached, so the second init returns the cached image with one more
    // reference, which gives a retain count of two.
    UIImage* second = UIImage::_alloc_impl()->initWithContentsOfFile(text); // receiver released
    EXPECT_EQ(second, first);
    EXPECT_EQ(first->_get_retainCount(), 2);
    EXPECT_EQ(first->GetSize().width, 3); // read at once, even without a texture
    second->release();
    first->release();
    // The last release removes the path from the file cache.
    EXPECT_EQ(UIImage::g_ImageFromFileCache.count(path), 0u);
}

TEST_F(ImageCacheTest, NamedImagesAreFoundInTheResourceFoldersAndCached)
{
    WritePng("Vantry/content_full_davivov/ui_davivov/ui.bundle/button.png");
    dCocoa::dString* name = dCocoa::dString::stringWithUTF8String("button.png");
    UIImage* image = UIImage::imageNamed(name);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetSize().width, 3);
    EXPECT_EQ(image->cacheName(), "button.png");
    // A second lookup by the same name returns the cached object.
    EXPECT_EQ(UIImage::imageNamed(name), image);
    UIImage* missing = UIImage::imageNamed(dCocoa::dString::stringWithUTF8String("none.png"));
    ASSERT_NE(missing, nullptr); // made without a texture
    EXPECT_EQ(missing->GetSize().width, 0);
}

TEST(ImageTextureTest, APaddedTextureKeepsTheImageInItsLastRows)
{
    std::vector<unsigned char> pixels(100 * 60 * 4, 7);
    // 100 by 60 is padded up to 128 by 64. The image fills the first 100 columns of the last 60
    // rows (rows 4 to 63), and the rest is zero.
    const std::vector<unsigned char> padded = CGLImage::PaddedPixels(pixels.data(), 100, 60, 4);
    ASSERT_EQ(padded.size(), 128u * 64 * 4);
    auto at = [&](int x, int y) { return padded[(static_cast<size_t>(y) * 128 + x) * 4]; };
    EXPECT_EQ(at(0, 3), 0);
    EXPECT_EQ(at(0, 4), 7);
    EXPECT_EQ(at(99, 63), 7);
    EXPECT_EQ(at(100, 63), 0);
}

TEST(UnsupportedImageTest, InitialisersWithoutSupportGiveBackTheAllocation)
{
    // Both unsupported initialisers return null instead of an image.
    EXPECT_EQ(UIImage::_alloc_impl()->initWithData(static_cast<dCocoa::dData*>(nullptr)), nullptr);
    EXPECT_EQ(UIImage::_alloc_impl()->initWithCGImage(nullptr), nullptr);
}

} // namespace
