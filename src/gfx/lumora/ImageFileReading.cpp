/*
 * Reads image files whole from the resource manager into a byte vector, and reads little-endian
 * integers from raw bytes. ReadImageFile opens the stream by name through OpenImageFile.
 * ReadWholeStream then rewinds that stream and copies all of it, refusing files larger than
 * kMaxImageFileSize.
 */
#include "gfx/lumora/ImageFileReading.h"

#include "gfx/lumora/cResourceManager.h"

namespace Lumora {

Qorv::IO::IStream* OpenImageFile(const char* folder, const char* name)
{
    cResourceManager* resources = cResourceManager::GetInstance();
    if (resources == nullptr || name == nullptr)
        return nullptr;
    // getVFile takes non-const char pointers, hence the casts.
    return resources->getVFile(const_cast<char*>(folder), const_cast<char*>(name));
}

bool ReadWholeStream(Qorv::IO::IStream& stream, std::vector<uint8_t>& bytes)
{
    const uint32_t size = stream.GetSize();
    if (size == Qorv::IO::kSizeTypeError || size > kMaxImageFileSize
        || !stream.SetPosition(0, Qorv::IO::kPositionBegin))
        return false;
    bytes.resize(size);
    // An empty file succeeds with an empty vector and makes no Read call; otherwise a short read
    // fails.
    return size == 0 || stream.Read(bytes.data(), size) == size;
}

bool ReadImageFile(const char* folder, const char* name, std::vector<uint8_t>& bytes)
{
    Qorv::IO::IStream* stream = OpenImageFile(folder, name);
    return stream != nullptr && ReadWholeStream(*stream, bytes);
}

uint32_t LittleEndian32At(const uint8_t* bytes)
{
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16
        | uint32_t(bytes[3]) << 24;
}

uint16_t LittleEndian16At(const uint8_t* bytes)
{
    return uint16_t(bytes[0] | bytes[1] << 8);
}

} // namespace Lumora
