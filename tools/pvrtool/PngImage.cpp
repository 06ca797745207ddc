/*
 * Decodes a PNG through libpng's simplified API. begin_read fills in the size, and setting the
 * format to RGBA then asks libpng to convert any colour type. finish_read fills the buffer sized
 * by PNG_IMAGE_SIZE, with a row stride of 0 meaning tightly packed rows.
 */
#include "PngImage.h"

#include <png.h>

#include <cstdio>
#include <memory>

bool ReadPng(const std::string& path, RgbaImage& image, std::string& error)
{
    png_image png {};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) {
        error = path + ": " + png.message;
        return false;
    }
    png.format = PNG_FORMAT_RGBA;
    image.width = png.width;
    image.height = png.height;
    image.pixels.resize(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr)) {
        error = path + ": " + png.message;
        png_image_free(&png);
        return false;
    }
    return true;
}
