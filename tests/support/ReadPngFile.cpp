/*
 * Decodes a PNG file into the caller's FrameImage with libpng's simplified API: the header is read
 * first to learn the size, the image is allocated to match, and the pixels are then decoded as
 * 8-bit RGBA.
 */
#include "support/ReadPngFile.h"

#include <png.h>

#include <cstdio>
#include <cstring>

namespace TestSupport {

bool ReadPngFile(const std::string& path, Platform::Gl::FrameImage& image, std::string* error)
{
    png_image reader;
    std::memset(&reader, 0, sizeof reader);
    reader.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&reader, path.c_str())) {
        if (error)
            *error = "cannot read " + path + ": " + reader.message;
        return false;
    }
    reader.format = PNG_FORMAT_RGBA;
    if (!image.Allocate(reader.width, reader.height)
        || !png_image_finish_read(&reader, nullptr, image.pixels.data(), 0, nullptr)) {
        if (error)
            *error = "cannot decode " + path + ": " + reader.message;
        png_image_free(&reader);
        // Emptied so that a failure never leaves an image sized for pixels that were not decoded.
        image.Allocate(0, 0);
        return false;
    }
    return true;
}

} // namespace TestSupport
