// Off-screen runs write the first presented frame and every Nth after it
// as numbered PNG files of the window's size.
#include "LaunchedGame.h"

#include "support/ReadPngFile.h"

#include <set>

namespace {

using namespace GameTest;

class FrameFiles : public LaunchedGame { };

TEST_F(FrameFiles, EveryNthFrameIsWritten)
{
    const std::filesystem::path directory = mData / "frames";
    mOptions.framesDirectory = directory.string();
    mOptions.frameInterval = 10;
    LAUNCH_OR_SKIP(160, 90);
    Frames(21);
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory))
        names.insert(entry.path().filename().string());
    EXPECT_EQ(
        names, (std::set<std::string> {"frame_000000.png", "frame_000001.png", "frame_000002.png"}))
        << "frames 0, 10 and 20 of 21";
    Platform::Gl::FrameImage image;
    std::string error;
    ASSERT_TRUE(TestSupport::ReadPngFile((directory / "frame_000002.png").string(), image, &error))
        << error;
    EXPECT_EQ(image.width, 160u);
    EXPECT_EQ(image.height, 90u);
}

} // namespace
