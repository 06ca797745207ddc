/*
 * Checks a rendered picture against a reference PNG and, on failure, leaves files to inspect.
 * MatchesGolden reads the reference from the fixtures folder and handles a missing reference or a
 * size difference before any pixel work. Otherwise it runs Compare, which counts the pixels beyond
 * the tolerance and paints a difference picture in the same pass. Each failure writes the actual
 * picture under the build output's golden-output folder, and also the difference picture when the
 * sizes agree, and the message names those files. When DAVIVOV_UPDATE_GOLDEN is exactly "1", each
 * failing branch overwrites the reference with the actual picture instead, and the check passes.
 */
#include "support/GoldenImage.h"

#include "platform/gl/PngFile.h"
#include "support/ReadPngFile.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace TestSupport {
namespace {

using Platform::Gl::FrameImage;

// mismatched counts the pixels over the tolerance, and firstX and firstY hold the first of them in
// scanning order, row by row.
struct Comparison {
    size_t mismatched = 0;
    unsigned largest = 0; // the largest channel difference seen
    unsigned firstX = 0;
    unsigned firstY = 0;
};

// The largest absolute difference over all four channels, alpha included: one channel off by 5
// gives 5, whatever the others are.
unsigned ChannelDifference(const uint8_t* a, const uint8_t* b)
{
    unsigned largest = 0;
    for (int c = 0; c < 4; ++c)
        largest = std::max(largest, unsigned(std::abs(int(a[c]) - int(b[c]))));
    return largest;
}

// Compares pictures of equal size and paints the difference picture.
Comparison Compare(const FrameImage& actual, const FrameImage& reference, unsigned tolerance,
    FrameImage& difference)
{
    Comparison result;
    // The difference picture takes the actual picture's size; MatchesGolden calls this only after
    // checking that both sizes are equal.
    difference.Allocate(actual.width, actual.height);
    for (unsigned y = 0; y < actual.height; ++y) {
        for (unsigned x = 0; x < actual.width; ++x) {
            const uint8_t* a = actual.Pixel(x, y);
            const unsigned d = ChannelDifference(a, reference.Pixel(x, y));
            uint8_t* out = difference.Pixel(x, y);
            // Every difference pixel is opaque.
            out[3] = 255;
            if (d <= tolerance) {
                // Matching pixels become a grey at a third of their mean: (90, 120, 150) sums to
                // 360 and gives 40.
                out[0] = out[1] = out[2] = uint8_t((a[0] + a[1] + a[2]) / 9);
                continue;
            }
            // The post-increment tests the count from before this pixel, so only the first
            // mismatch in scan order sets firstX and firstY.
            if (result.mismatched++ == 0) {
                result.firstX = x;
                result.firstY = y;
            }
            result.largest = std::max(result.largest, d);
            // Red grows with the difference: d = 10 gives 133, and the largest d, 255, gives 255,
            // so the value never wraps.
            out[0] = uint8_t(128 + d / 2);
            out[1] = out[2] = 0;
        }
    }
    return result;
}

// Mirrors the fixture's subfolders under golden-output and puts the suffix before .png, so
// "gfx/x.png" with ".diff" becomes golden-output/gfx/x.diff.png.
std::filesystem::path OutputPath(const std::string& fixture, const char* suffix)
{
    std::filesystem::path path
        = std::filesystem::path(DAVIVOV_TEST_OUTPUT_DIR) / "golden-output" / fixture;
    path.replace_extension(std::string(suffix) + ".png");
    return path;
}

// Folder or write failures do not fail the check here; the message gains either the written path
// or the writer's error.
void WriteBeside(const std::filesystem::path& path, const FrameImage& image, std::ostream& note)
{
    std::error_code ignored;
    std::filesystem::create_directories(path.parent_path(), ignored);
    std::string error;
    if (Platform::Gl::WritePngFile(path.string(), image, &error))
        note << "\n  written: " << path.string();
    else
        note << "\n  " << error;
}

// Only the exact value "1" asks for an update; any other value leaves references alone.
bool UpdateRequested()
{
    const char* update = std::getenv("DAVIVOV_UPDATE_GOLDEN");
    return update && std::string(update) == "1";
}

::testing::AssertionResult Replace(const std::string& path, const FrameImage& actual)
{
    // Unlike WriteBeside, a write failure here fails the check, because the caller returns this
    // result directly.
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    std::string error;
    if (!Platform::Gl::WritePngFile(path, actual, &error))
        return ::testing::AssertionFailure() << error;
    return ::testing::AssertionSuccess() << "reference replaced: " << path;
}

} // namespace

std::string GoldenActualPath(const std::string& fixture)
{
    return OutputPath(fixture, ".actual").string();
}

std::string GoldenDifferencePath(const std::string& fixture)
{
    return OutputPath(fixture, ".diff").string();
}

::testing::AssertionResult MatchesGolden(
    const FrameImage& actual, const std::string& fixture, unsigned channelTolerance)
{
    const std::string referencePath = std::string(DAVIVOV_FIXTURES_DIR) + "/" + fixture;
    // An empty picture fails at once and is never written as a reference, even in update mode.
    if (actual.IsEmpty())
        return ::testing::AssertionFailure() << "nothing to compare with " << referencePath;
    FrameImage reference;
    std::string error;
    std::ostringstream note;
    // For a missing or unreadable reference, the reader's error goes into the message, and only
    // the actual picture is written.
    if (!ReadPngFile(referencePath, reference, &error)) {
        if (UpdateRequested())
            return Replace(referencePath, actual);
        note << error;
    } else if (reference.width != actual.width || reference.height != actual.height) {
        if (UpdateRequested())
            return Replace(referencePath, actual);
        note << fixture << ": the picture is " << actual.width << "x" << actual.height
             << ", the reference " << reference.width << "x" << reference.height;
    } else {
        FrameImage difference;
        const Comparison result = Compare(actual, reference, channelTolerance, difference);
        // Zero mismatches pass without writing any file.
        if (result.mismatched == 0)
            return ::testing::AssertionSuccess();
        if (UpdateRequested())
            return Replace(referencePath, actual);
        note << fixture << ": " << result.mismatched << " pixels differ by more than "
             << channelTolerance << " (largest " << result.largest << ", first at " << result.firstX
             << "," << result.firstY << ")";
        WriteBeside(OutputPath(fixture, ".diff"), difference, note);
    }
    // All three failing branches reach this line, so the actual picture is written for each of
    // them.
    WriteBeside(OutputPath(fixture, ".actual"), actual, note);
    return ::testing::AssertionFailure() << note.str();
}

} // namespace TestSupport
