/*
 * Checks PNG output from `FrameImage`s and the golden-image helpers. `WritePngFile` must
 * round-trip pixels exactly and, on refusal, leave neither the file nor a ".part" file.
 * `PngFrameWriter` must be opened on a directory before writing and numbers its frames from 0.
 * `MatchesGolden` compares each channel against a tolerance, reports sizes and counts when they
 * differ, and writes the actual and difference images beside a failing reference. Each fixture
 * test gets a fresh temporary folder that is emptied before the test and removed after it.
 */
#include "platform/gl/PngFile.h"
#include "platform/gl/PngFrameWriter.h"
#include "support/GoldenImage.h"
#include "support/ReadPngFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

using Platform::Gl::FrameImage;
namespace fs = std::filesystem;

// Each channel is derived from the coordinates so that misplaced or swapped bytes show up; for
// example, (3, 2) gives 51, 58, 1, 252.
FrameImage Gradient(unsigned width, unsigned height)
{
    FrameImage image;
    image.Allocate(width, height);
    for (unsigned y = 0; y < height; ++y) {
        for (unsigned x = 0; x < width; ++x) {
            uint8_t* p = image.Pixel(x, y);
            p[0] = uint8_t(x * 17);
            p[1] = uint8_t(y * 29);
            p[2] = uint8_t(x ^ y);
            p[3] = uint8_t(255 - x);
        }
    }
    return image;
}

class PngOutputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id and test name keep concurrent runs and different tests from sharing a
        // folder.
        m_folder = fs::temp_directory_path()
            / ("png-output-" + std::to_string(getpid()) + "-"
                + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears anything a previous run with the same name left behind, before creating the
        // folder.
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
    }
    void TearDown() override { fs::remove_all(m_folder); }

    fs::path m_folder;
};

TEST_F(PngOutputTest, WrittenPictureReadsBackExactly)
{
    // At 13 pixels of 4 bytes, each row is 52 bytes long.
    const FrameImage image = Gradient(13, 7); // odd width: rows are not 8-byte aligned
    const std::string path = (m_folder / "gradient.png").string();
    std::string error;
    ASSERT_TRUE(Platform::Gl::WritePngFile(path, image, &error)) << error;
    FrameImage read;
    ASSERT_TRUE(TestSupport::ReadPngFile(path, read, &error)) << error;
    EXPECT_EQ(read.width, 13u);
    EXPECT_EQ(read.height, 7u);
    EXPECT_EQ(read.pixels, image.pixels);
    // No ".part" file may remain beside a successful write.
    EXPECT_FALSE(fs::exists(path + ".part"));
}

TEST_F(PngOutputTest, RefusedWritesLeaveNoFile)
{
    FrameImage malformed = Gradient(4, 4);
    // Cut to 10 bytes, while a 4 x 4 RGBA image needs 64.
    malformed.pixels.resize(10);
    struct Case {
        const char* name;
        FrameImage image;
        fs::path path;
    } cases[] = {
        {"empty picture", FrameImage {}, m_folder / "empty.png"},
        {"short pixel buffer", malformed, m_folder / "short.png"},
        {"missing folder", Gradient(4, 4), m_folder / "no" / "such.png"},
    };
    // Every refused write must fail with a message and leave neither the target nor its ".part"
    // file.
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Platform::Gl::WritePngFile(c.path.string(), c.image, &error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
        EXPECT_FALSE(fs::exists(c.path)) << c.name;
        EXPECT_FALSE(fs::exists(c.path.string() + ".part")) << c.name;
    }
}

// Writing before `Open` fails. `Open` creates the nested folder even with a trailing slash. The
// refused empty frame is not counted, so frames 0 and 1 exist and `FramePath(2)` does not.
TEST_F(PngOutputTest, FrameWriterNumbersFramesInANewFolder)
{
    Platform::Gl::PngFrameWriter writer;
    std::string error;
    EXPECT_FALSE(writer.WriteImage(Gradient(2, 2), &error));
    ASSERT_TRUE(writer.Open((m_folder / "run" / "frames/").string(), &error)) << error;
    ASSERT_TRUE(writer.WriteImage(Gradient(3, 3), &error)) << error;
    ASSERT_TRUE(writer.WriteImage(Gradient(5, 2), &error)) << error;
    EXPECT_FALSE(writer.WriteImage(FrameImage {}, &error));
    EXPECT_EQ(writer.FramesWritten(), 2u);
    EXPECT_TRUE(fs::exists(m_folder / "run" / "frames" / "frame_000000.png"));
    FrameImage second;
    ASSERT_TRUE(TestSupport::ReadPngFile(writer.FramePath(1), second, &error)) << error;
    EXPECT_EQ(second.width, 5u);
    EXPECT_FALSE(fs::exists(writer.FramePath(2)));
}

// `Open` must refuse both an existing file and a path beneath that file, report the "frame
// directory" error and stay closed.
TEST_F(PngOutputTest, FrameWriterRefusesAFileAsItsFolder)
{
    std::ofstream(m_folder / "taken") << "x";
    Platform::Gl::PngFrameWriter writer;
    std::string error;
    EXPECT_FALSE(writer.Open((m_folder / "taken").string(), &error));
    EXPECT_FALSE(writer.Open((m_folder / "taken" / "below").string(), &error));
    EXPECT_NE(error.find("frame directory"), std::string::npos) << error;
    EXPECT_FALSE(writer.IsOpen());
}

// The golden comparison against the quadrant reference, changed in one pixel.
TEST(GoldenImage, ToleranceIsPerChannelAndFailuresAreWrittenOut)
{
    unsetenv("DAVIVOV_UPDATE_GOLDEN"); // this test's failures must not become references
    FrameImage image;
    std::string error;
    const std::string fixture = "gl/headless_quadrants.png";
    ASSERT_TRUE(TestSupport::ReadPngFile(DAVIVOV_FIXTURES_DIR "/" + fixture, image, &error))
        << error;
    // Deletes outputs from earlier runs, so that the existence checks below see only what this
    // test writes.
    fs::remove(TestSupport::GoldenActualPath(fixture));
    fs::remove(TestSupport::GoldenDifferencePath(fixture));

    // The pixel (5, 6) lies in the blue quadrant, where green is 0, so XOR with 3 moves it to
    // exactly 3.
    image.Pixel(5, 6)[1] = uint8_t(image.Pixel(5, 6)[1] ^ 3); // a channel off by 3
    // A difference of 3 is within a tolerance of 3, so the match passes and no actual image is
    // written.
    EXPECT_TRUE(TestSupport::MatchesGolden(image, fixture, 3));
    EXPECT_FALSE(fs::exists(TestSupport::GoldenActualPath(fixture)));

    // A tolerance of 2 fails. It reports one differing pixel and writes a difference image where
    // that pixel is strongly red and matching pixels are grey, with red equal to green.
    const ::testing::AssertionResult strict = TestSupport::MatchesGolden(image, fixture, 2);
    EXPECT_FALSE(strict);
    EXPECT_NE(
        std::string(strict.message()).find("1 pixels differ by more than 2"), std::string::npos)
        << strict.message();
    FrameImage difference;
    ASSERT_TRUE(
        TestSupport::ReadPngFile(TestSupport::GoldenDifferencePath(fixture), difference, &error));
    EXPECT_GT(difference.Pixel(5, 6)[0], 128);
    EXPECT_EQ(difference.Pixel(4, 6)[0], difference.Pixel(4, 6)[1]); // matching: grey
    EXPECT_TRUE(fs::exists(TestSupport::GoldenActualPath(fixture)));
}

// Each check uses a tolerance of 255, so only the size check, the missing reference and the empty
// image can make them fail.
TEST(GoldenImage, SizeMismatchAndMissingReferenceFail)
{
    unsetenv("DAVIVOV_UPDATE_GOLDEN");
    const FrameImage small = Gradient(3, 3);
    // Not the quadrant reference: the test above checks what is written beside that one.
    const ::testing::AssertionResult sized
        = TestSupport::MatchesGolden(small, "engine/procedural_cube.png", 255);
    EXPECT_FALSE(sized);
    EXPECT_NE(std::string(sized.message()).find("3x3, the reference 96x64"), std::string::npos);
    EXPECT_FALSE(TestSupport::MatchesGolden(small, "gl/no_such_reference.png", 255));
    EXPECT_FALSE(TestSupport::MatchesGolden(FrameImage {}, "gl/headless_quadrants.png", 255));
}

} // namespace
