#pragma once
// The image loaders of the 2-D framework. Each opens its file through the
// resource manager (by name; the folder is not used for the lookup), checks
// every size and offset against the file before use, and returns true on
// success. PngLoader and PvrLoader upload through `gl`; TgaLoader and
// CustomLoader only read.

#include <cstdint>

namespace Qorv::Graphics {
class IOpenGLES20;
}

namespace Lumora {

class ImageData;

// Longest side of a decoded or padded picture.
constexpr uint32_t kMaxImageSide = 4096;

bool PngLoader(const char* folder, const char* name, ImageData* image, unsigned& glName,
    Qorv::Graphics::IOpenGLES20* gl);
bool PvrLoader(const char* folder, const char* name, ImageData* image, unsigned& glName,
    Qorv::Graphics::IOpenGLES20* gl);
// Uncompressed TGA of 3 or 4 bytes per pixel; type 2 is turned from BGR(A)
// into RGB(A). `colourMap` (optional) receives the colour map (C heap);
// `useArrayNew` picks array new (else the C heap) for `*pixels`.
bool TgaLoader(const char* folder, const char* name, unsigned char** pixels, int& width,
    int& height, int& bytesPerPixel, unsigned char** colourMap, signed char useArrayNew);
// The framework's ".BIN" images; a leading digit d in the name selects image d.
bool CustomLoader(const char* folder, const char* name, ImageData* image);

// Decodes a PNG held in memory into words A<<24|R<<16|G<<8|B, padded to
// powers of two (array new; the caller deletes). 0 on success; -1 when the
// data is no PNG, has no usable header, is interlaced or too large.
int png2native(unsigned char* data, int size, unsigned** pixels, unsigned* paddedWidth,
    unsigned* paddedHeight, unsigned* width, unsigned* height, unsigned* bitsPerPixel);

// The smallest power of two not below `value` (1 for 0).
uint32_t RoundUpToPowerOfTwo(uint32_t value);

} // namespace Lumora
