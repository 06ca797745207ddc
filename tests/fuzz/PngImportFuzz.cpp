// Reads the input through the image import library's PNG importer at each
// delivered depth; any input must end in a result, never a crash.
#include "files/io/FixedMemoryStream.h"
#include "objects/imvar/Reader.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Qorv::Imvar::AddPNGImport();
    std::vector<uint8_t> bytes(data, data + size);
    Qorv::IO::FixedMemoryStream stream(bytes.data(), static_cast<uint32_t>(bytes.size()));
    stream.AddRef();
    for (uint32_t bitsPerPixel : {8u, 16u, 32u, 64u}) {
        Qorv::Imvar::Reader reader;
        unsigned frames = 0;
        if (!reader.SetInput(&stream)
            || reader.BeginRead(Qorv::Imvar::Reader::kChooseByProbe, frames) != 1) {
            continue;
        }
        Qorv::Imvar::Info* info = reader.GetFrameInfo(0);
        if (info == nullptr || info->width > 512 || info->height > 512) {
            reader.FreeGInfo(info);
            continue;
        }
        info->bitsPerPixel = bitsPerPixel;
        const unsigned pitch = info->width * bitsPerPixel / 8;
        std::vector<uint8_t> pixels(static_cast<size_t>(pitch) * info->height + 1);
        reader.GetFramePixels(info, pixels.data(), pitch);
        reader.FreeGInfo(info);
    }
    return 0;
}
