#pragma once
// Comparing a rendered picture against a reference PNG under tests/fixtures.
//
// `fixture` names the reference relative to the fixtures folder, by area:
// "gfx/batch_rectangles.png". A pixel matches when each of its four channels
// differs from the reference by at most `channelTolerance`. On a mismatch, a
// size difference or a missing reference, the actual picture and (when the
// sizes agree) a difference picture are written under the build folder's
// "golden-output/<area>/", and the message names them: mismatched pixels are
// red (brighter for a larger difference), matching ones a dimmed grey.
//
// With DAVIVOV_UPDATE_GOLDEN=1 in the environment a failing or missing
// reference is replaced by the actual picture and the check passes; review
// the new file before committing it.

#include "platform/gl/FrameImage.h"

#include <gtest/gtest.h>

#include <string>

namespace TestSupport {

::testing::AssertionResult MatchesGolden(
    const Platform::Gl::FrameImage& actual, const std::string& fixture, unsigned channelTolerance);

// Where MatchesGolden writes the actual and difference pictures of `fixture`.
std::string GoldenActualPath(const std::string& fixture);
std::string GoldenDifferencePath(const std::string& fixture);

} // namespace TestSupport
