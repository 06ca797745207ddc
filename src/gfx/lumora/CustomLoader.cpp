// The framework's own ".BIN" images: width and height (32-bit), a pixel-format
// index (one byte), then one or more images of width x height x 4 bytes. The
// pixels are placed in a buffer padded to powers of two; the padding is 0.

#include "core/trace/TracePoint.h"
#include "files/io/IStream.h"
#include "gfx/lumora/ImageData.h"
#include "gfx/lumora/ImageFileReading.h"
#include "gfx/lumora/ImageLoaders.h"

#include <cctype>
#include <cstring>
#include <new>

namespace Lumora {
namespace {

// 4 bytes of width, 4 bytes of height and 1 format byte.
constexpr uint64_t kHeaderSize = 9;

bool CopyImage(const std::vector<uint8_t>& file, uint32_t imageIndex, ImageData* image)
{
    const uint32_t width = LittleEndian32At(file.data());
    const uint32_t height = LittleEndian32At(file.data() + 4);
    // Sides are checked before the product, which keeps width * height * 4 within kMaxImageSide
    // limits.
    if (width == 0 || height == 0 || width > kMaxImageSide || height > kMaxImageSide)
        return false;
    const uint64_t imageBytes = uint64_t(width) * height * 4;
    // Images lie back to back: for 3 x 2, imageBytes is 24, so image 1 starts at 9 + 24 = 33 and
    // needs a file of at least 57 bytes.
    const uint64_t start = kHeaderSize + imageIndex * imageBytes;
    if (start + imageBytes > file.size())
        return false;
    const uint32_t paddedWidth = RoundUpToPowerOfTwo(width);
    const uint32_t paddedHeight = RoundUpToPowerOfTwo(height);
    // The trailing () zero-fills the buffer, so padding texels are 0; a 3 x 2 image becomes 4 x 2,
    // which is 32 bytes.
    auto* pixels = new (std::nothrow) uint8_t[size_t(paddedWidth) * paddedHeight * 4]();
    if (pixels == nullptr)
        return false;
    // Each source row of width * 4 bytes goes to the start of a padded row paddedWidth * 4 bytes
    // long.
    for (uint32_t y = 0; y < height; ++y)
        std::memcpy(pixels + size_t(y) * paddedWidth * 4,
            file.data() + start + uint64_t(y) * width * 4, size_t(width) * 4);
    // Old pixels are freed only after the new buffer exists, so a refused file leaves `image`
    // unchanged.
    image->FreePixels();
    image->pixels = pixels;
    image->width = paddedWidth;
    image->height = paddedHeight;
    image->bitsPerTexel = 32;
    image->pixelFormat = file[8];
    return true;
}

} // namespace

bool CustomLoader(const char*, const char* name, ImageData* image)
{
    if (name == nullptr)
        return false;
    uint32_t imageIndex = 0;
    // One leading digit selects image 0 to 9 and is stripped: "2menu.BIN" opens "menu.BIN" and
    // takes image 2.
    if (std::isdigit(uint8_t(name[0]))) {
        imageIndex = uint32_t(name[0] - '0');
        ++name;
    }
    Qorv::IO::IStream* stream = OpenImageFile(nullptr, name);
    std::vector<uint8_t> file;
    if (stream == nullptr)
        return false;
    const bool read = ReadWholeStream(*stream, file);
    // The stream is closed whether or not the read succeeded.
    stream->Close();
    // The size check comes first so that CopyImage's header reads stay inside the file.
    if (!read || file.size() < kHeaderSize || !CopyImage(file, imageIndex, image)) {
        QORV_TRACE_ERROR(
            "Gfx", "image %s refused: the size or image index does not fit the file", name);
        return false;
    }
    return true;
}

} // namespace Lumora
