/*
 * Frees an image's owned pixel array, on request or at destruction.
 */
#include "gfx/lumora/ImageData.h"

namespace Lumora {

ImageData::~ImageData()
{
    FreePixels();
}

void ImageData::FreePixels()
{
    delete[] pixels;
    pixels = nullptr;
}

} // namespace Lumora
