#pragma once
// Reading an image file whole through the 2-D resource manager.

#include <cstdint>
#include <vector>

namespace Qorv::IO {
class IStream;
}

namespace Lumora {

// Largest image file a loader reads.
constexpr uint32_t kMaxImageFileSize = 64u << 20;

// The stream of `name` from the resource manager, or null (no manager, no file).
Qorv::IO::IStream* OpenImageFile(const char* folder, const char* name);
// Reads the whole stream from its start; false on a read error or a file
// larger than kMaxImageFileSize.
bool ReadWholeStream(Qorv::IO::IStream& stream, std::vector<uint8_t>& bytes);

// OpenImageFile and ReadWholeStream together; false when either fails.
bool ReadImageFile(const char* folder, const char* name, std::vector<uint8_t>& bytes);

uint32_t LittleEndian32At(const uint8_t* bytes);
uint16_t LittleEndian16At(const uint8_t* bytes);

} // namespace Lumora
