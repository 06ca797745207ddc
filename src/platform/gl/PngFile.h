#pragma once
// Writing RGBA pictures as PNG files through libpng.

#include "platform/gl/FrameImage.h"

#include <string>

namespace Platform::Gl {

// Writes `image` as an 8-bit RGBA PNG to `path`, through a temporary file
// renamed into place, so a failed write leaves no partial file. False with
// the reason in `error` (optional).
bool WritePngFile(const std::string& path, const FrameImage& image, std::string* error);

} // namespace Platform::Gl
