// The PNG loader of UImageIO, over the image import library.
#include "objects/views/UImageIO.h"

#include "core/trace/TracePoint.h"
#include "files/io/FileStream.h"
#include "files/io/FixedMemoryStream.h"
#include "objects/imvar/Reader.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Larger images are refused: their buffers would not be worth making.
constexpr uint64_t kMaxPixels = uint64_t(1) << 26;

// The decoded frame at 32 bits per pixel (B, G, R, A, top row first), or
// an empty buffer.
std::vector<unsigned char> Decode(Qorv::IO::IStream* input, int& width, int& height)
{
    Qorv::Imvar::AddPNGImport();
    Qorv::Imvar::Reader reader;
    unsigned frames = 0;
    if (!reader.SetInput(input) || reader.BeginRead(Qorv::Imvar::kPngImporterId, frames) != 1) {
        return {};
    }
    Qorv::Imvar::Info* info = reader.GetFrameInfo(0);
    if (info == nullptr) {
        return {};
    }
    std::vector<unsigned char> pixels;
    const uint64_t count = static_cast<uint64_t>(info->width) * info->height;
    if (count > 0 && count <= kMaxPixels) {
        info->bitsPerPixel = 32;
        pixels.resize(count * 4);
        if (reader.GetFramePixels(info, pixels.data(), info->width * 4) != 1) {
            pixels.clear();
        }
        width = static_cast<int>(info->width);
        height = static_cast<int>(info->height);
    }
    reader.FreeGInfo(info);
    reader.EndRead();
    return pixels;
}

} // namespace

unsigned char* PNGLoader(UImageIO*, Qorv::IO::FileStream* stream, const char* path, int* width,
    int* height, int* components)
{
    const uint32_t size = stream->GetSize();
    if (size == Qorv::IO::kSizeTypeError || size == 0) {
        return nullptr;
    }
    std::vector<unsigned char> file(size);
    if (stream->Read(file.data(), size) != size) {
        return nullptr;
    }
    Qorv::IO::FixedMemoryStream memory(file.data(), size);
    memory.AddRef(); // the reader's release must not delete it
    int w = 0;
    int h = 0;
    const std::vector<unsigned char> decoded = Decode(&memory, w, h);
    if (decoded.empty()) {
        QORV_TRACE_ERROR("Objects", "%s is not a PNG image this loader reads", path);
        return nullptr;
    }
    // Last row first, and R, G, B, A in each pixel.
    auto* result = new unsigned char[decoded.size()];
    const size_t rowBytes = static_cast<size_t>(w) * 4;
    for (int row = 0; row < h; ++row) {
        const unsigned char* from = decoded.data() + static_cast<size_t>(h - 1 - row) * rowBytes;
        unsigned char* to = result + static_cast<size_t>(row) * rowBytes;
        for (size_t i = 0; i < rowBytes; i += 4) {
            to[i] = from[i + 2];
            to[i + 1] = from[i + 1];
            to[i + 2] = from[i];
            to[i + 3] = from[i + 3];
        }
    }
    *width = w;
    *height = h;
    *components = 4;
    return result;
}
