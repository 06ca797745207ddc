#pragma once
// Reads a PNG file through libpng into 8-bit RGBA, whatever its colour type
// and depth: the tests' reference decoder.

#include "platform/gl/FrameImage.h"

#include <string>

namespace TestSupport {

// False with the reason in `error` (optional) when the file cannot be read.
bool ReadPngFile(const std::string& path, Platform::Gl::FrameImage& image, std::string* error);

} // namespace TestSupport
