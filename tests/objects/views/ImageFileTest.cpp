/*
 * Tests the image file loader against files written into a fresh temporary folder. It checks how
 * extensions are found, that RGBA rows come out last row first, and that palette images expand to
 * RGBA with full alpha. It also checks that missing, unregistered, extensionless, truncated and
 * non-image files load no pixels.
 */
#include "objects/imvar/PngEncoder.h"
#include "objects/views/UImageIO.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

namespace {

class ImageFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The loaders are set up before each test, before any load.
        UImageIO::init();
        m_Dir = std::filesystem::temp_directory_path()
            / ("davivov-images-" + std::to_string(std::random_device {}()));
        std::filesystem::create_directories(m_Dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_Dir); }

    std::string Write(const char* name, const std::vector<uint8_t>& bytes)
    {
        const std::filesystem::path path = m_Dir / name;
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
        return path.string();
    }

    std::filesystem::path m_Dir;
};

TEST(FileExtensionTest, IsEverythingFromTheLastDot)
{
    // The extension starts at the last dot anywhere in the path, even one before a slash, and is
    // empty when there is no dot.
    EXPECT_EQ(getFileExtension("a.b/c"), ".b/c");
    EXPECT_EQ(getFileExtension("dir/image.png"), ".png");
    EXPECT_EQ(getFileExtension("noextension"), "");
}

TEST_F(ImageFileTest, LoadsPngAsRgbaWithTheLastRowFirst)
{
    PngSpec spec;
    spec.width = 2;
    spec.height = 2;
    spec.colourType = PNG_COLOR_TYPE_RGB_ALPHA;
    // The rows are stored top first and come back swapped, so row 2's bytes lead the output.
    spec.pixels = {1, 2, 3, 4, 5, 6, 7, 8, /* row 2 */ 9, 10, 11, 12, 13, 14, 15, 16};
    UImageIO image(Write("square.png", EncodePng(spec)).c_str());
    ASSERT_NE(image.getPixels(), nullptr);
    EXPECT_EQ(image.getSize()[0], 2);
    EXPECT_EQ(image.getSize()[1], 2);
    EXPECT_EQ(image.getImageComponents(), 4);
    const std::vector<uint8_t> pixels(image.getPixels(), image.getPixels() + 16);
    EXPECT_EQ(
        pixels, (std::vector<uint8_t> {9, 10, 11, 12, 13, 14, 15, 16, 1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(ImageFileTest, PaletteImagesComeOutAsColours)
{
    PngSpec spec;
    spec.colourType = PNG_COLOR_TYPE_PALETTE;
    spec.palette = {{200, 100, 50}};
    spec.pixels = {0};
    // The upper-case .PNG extension still loads.
    UImageIO image(Write("one.PNG", EncodePng(spec)).c_str());
    ASSERT_NE(image.getPixels(), nullptr);
    const std::vector<uint8_t> pixel(image.getPixels(), image.getPixels() + 4);
    // Palette index 0 maps to the single entry, with alpha 255 added.
    EXPECT_EQ(pixel, (std::vector<uint8_t> {200, 100, 50, 255}));
}

TEST_F(ImageFileTest, MissingUnknownAndDamagedFilesLoadNothing)
{
    PngSpec spec;
    spec.pixels = {1, 2, 3};
    const std::vector<uint8_t> png = EncodePng(spec);
    // Keeping only the first 20 bytes leaves a cut-off file.
    const std::vector<uint8_t> damaged(png.begin(), png.begin() + 20);
    struct Case {
        const char* name;
        std::string path;
    };
    const Case cases[] = {
        {"missing", (m_Dir / "missing.png").string()},
        {"unregistered extension", Write("image.tga", png)},
        {"no extension", Write("image", png)},
        {"damaged", Write("damaged.png", damaged)},
        {"text", Write("text.png", {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'})},
    };
    for (const Case& c : cases) {
        // A fresh loader is made for each case, so one case cannot leave pixels behind for the
        // next.
        UImageIO image;
        EXPECT_FALSE(image.load(c.path.c_str())) << c.name;
        EXPECT_EQ(image.getPixels(), nullptr) << c.name;
    }
}

} // namespace
