/*
 * Encodes a FrameImage as an 8-bit RGBA PNG with libpng into a temporary ".part" file beside the
 * target. The file is renamed over the path only when encoding, flushing and closing all
 * succeeded. Any failure removes the temporary file and reports why.
 */
#include "platform/gl/PngFile.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>

namespace Platform::Gl {
namespace {

// Kept free of objects with destructors: libpng reports errors by longjmp.
bool EncodeRows(std::FILE* file, const FrameImage& image)
{
    // With default error handlers, a libpng error longjmps back to the setjmp below.
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // setjmp returns non-zero when libpng jumps back on an error, and both structs are freed
    // there. The file stays open for the caller to close.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, image.width, image.height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
        PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Rows go out top to bottom, matching PNG row order; each row is width * 4 bytes.
    for (unsigned y = 0; y < image.height; ++y)
        png_write_row(png, image.Pixel(0, y));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

void SetError(std::string* error, const std::string& text)
{
    if (error)
        *error = text;
}

} // namespace

bool WritePngFile(const std::string& path, const FrameImage& image, std::string* error)
{
    // Validates before any file is created. The byte count must equal width * height * 4, and each
    // side must fit PNG's 31-bit dimension limit.
    if (image.IsEmpty() || image.pixels.size() != image.RowBytes() * image.height
        || image.width > 0x7FFFFFFFu || image.height > 0x7FFFFFFFu) {
        SetError(error, "cannot write an empty or malformed picture to " + path);
        return false;
    }
    const std::string temporary = path + ".part";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file) {
        SetError(error, "cannot create " + temporary + ": " + std::strerror(errno));
        return false;
    }
    const bool encoded = EncodeRows(file, image);
    const bool flushed = std::fflush(file) == 0;
    const bool closed = std::fclose(file) == 0;
    // The errno text is appended only when encoding succeeded, so it names a flush, close or
    // rename failure.
    if (!encoded || !flushed || !closed || std::rename(temporary.c_str(), path.c_str()) != 0) {
        SetError(error,
            "cannot write " + path + (encoded ? ": " + std::string(std::strerror(errno)) : ""));
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

} // namespace Platform::Gl
