// Uncompressed true-colour TGA files: an 18-byte header (id length at 0,
// image type at 2, colour-map length at 5 and entry bits at 7, width at 12,
// height at 14, depth at 16), the id, the colour map and the pixels in file
// order. Only 3 and 4 bytes per pixel are read: the upload takes them as RGB
// and RGBA.

#include "core/trace/TracePoint.h"
#include "gfx/lumora/ImageFileReading.h"
#include "gfx/lumora/ImageLoaders.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace Lumora {
namespace {

constexpr size_t kHeaderSize = 18;

// Where each part of a checked TGA file lies, in bytes from the file's start.
struct TgaLayout {
    uint32_t type = 0;
    int width = 0;
    int height = 0;
    int bytesPerPixel = 0;
    size_t mapStart = 0;
    size_t mapBytes = 0;
    size_t pixelStart = 0;
    size_t pixelBytes = 0;
};

bool ReadLayout(const std::vector<uint8_t>& file, TgaLayout& layout)
{
    if (file.size() < kHeaderSize)
        return false;
    const uint8_t* h = file.data();
    // The header's 16-bit fields are read as signed, so a value of 0x8000 or above turns negative
    // and is refused below.
    const int mapLength = int16_t(LittleEndian16At(h + 5));
    layout.type = h[2];
    layout.width = int16_t(LittleEndian16At(h + 12));
    layout.height = int16_t(LittleEndian16At(h + 14));
    // Depth 24 gives 3 and depth 32 gives 4; any other depth fails the check that follows.
    layout.bytesPerPixel = h[16] / 8;
    if (mapLength < 0 || layout.width <= 0 || layout.height <= 0
        || (layout.bytesPerPixel != 3 && layout.bytesPerPixel != 4))
        return false;
    layout.mapStart = kHeaderSize + h[0];
    // Colour map bytes are entries times entry bits over 8; for example, 256 entries of 24 bits
    // give 768 bytes.
    layout.mapBytes = size_t(mapLength) * h[7] / 8;
    layout.pixelStart = layout.mapStart + layout.mapBytes;
    layout.pixelBytes = size_t(layout.width) * size_t(layout.height) * size_t(layout.bytesPerPixel);
    // pixelStart is checked first, so the comparison works by subtraction and never forms a sum
    // that could wrap.
    return layout.pixelStart <= file.size() && layout.pixelBytes <= file.size() - layout.pixelStart;
}

// The caller's flag picks the allocator, and that choice decides how the caller must free the
// buffer.
unsigned char* Allocate(size_t bytes, bool arrayNew)
{
    if (arrayNew)
        return new (std::nothrow) unsigned char[bytes];
    return static_cast<unsigned char*>(std::malloc(bytes));
}

void SwapRedAndBlue(unsigned char* pixels, size_t bytes, int bytesPerPixel)
{
    // Swaps byte 0 and byte 2 of each pixel, stepping 3 or 4 bytes at a time; the i + 2 test
    // leaves a trailing partial pixel untouched.
    for (size_t i = 0; i + 2 < bytes; i += size_t(bytesPerPixel)) {
        const unsigned char red = pixels[i + 2];
        pixels[i + 2] = pixels[i];
        pixels[i] = red;
    }
}

} // namespace

bool TgaLoader(const char* folder, const char* name, unsigned char** pixels, int& width,
    int& height, int& bytesPerPixel, unsigned char** colourMap, signed char useArrayNew)
{
    std::vector<uint8_t> file;
    if (!ReadImageFile(folder, name, file))
        return false;
    TgaLayout layout;
    if (!ReadLayout(file, layout)) {
        QORV_TRACE_ERROR(
            "Gfx", "texture %s refused: not a TGA file of 3 or 4 bytes per pixel that fits", name);
        return false;
    }
    if (colourMap) {
        *colourMap
            = static_cast<unsigned char*>(std::malloc(layout.mapBytes ? layout.mapBytes : 1));
        if (*colourMap && layout.mapBytes)
            std::memcpy(*colourMap, file.data() + layout.mapStart, layout.mapBytes);
    }
    unsigned char* out = Allocate(layout.pixelBytes, useArrayNew != 0);
    if (out == nullptr)
        return false;
    std::memcpy(out, file.data() + layout.pixelStart, layout.pixelBytes);
    // Only image type 2 is turned from BGR(A) into RGB(A); other types keep the file's byte order.
    if (layout.type == 2)
        SwapRedAndBlue(out, layout.pixelBytes, layout.bytesPerPixel);
    *pixels = out;
    width = layout.width;
    height = layout.height;
    bytesPerPixel = layout.bytesPerPixel;
    return true;
}

} // namespace Lumora
