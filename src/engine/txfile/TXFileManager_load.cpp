/*
 * Reads whole files, from disk or through the package manager, as a new array, into a caller-grown
 * buffer or as a file stream. The name-based loaders first resolve the location, which leaves the
 * joined disk path in the manager's scratch path. Disk locations then load that path, and package
 * locations go to the package manager. Static-buffer loads reuse one manager-owned array, which
 * grows as needed and backs every stream they return.
 */
#include "engine/txfile/TXFileManager.h"

#include "engine/txfile/TXStream.h"
#include "engine/txfile/TXTambletPackageManager.h"
#include "files/io/AssetStream.h"
#include "files/io/File.h"
#include "files/io/FileStream.h"

#include <cstddef>

namespace tarnex {

namespace {
void setSize(int32_t* size, int32_t value)
{
    if (size != nullptr)
        *size = value;
}

// Size of an opened stream, or -1 when it is unknown or beyond 2 GB.
int32_t sizeOf(const Qorv::IO::IStream& stream)
{
    const uint32_t size = stream.GetSize();
    // A failed size query and any size above INT32_MAX both give -1, so a valid length always fits
    // the int32_t sizes used here.
    return size == Qorv::IO::kSizeTypeError || size > INT32_MAX ? -1 : static_cast<int32_t>(size);
}
} // namespace

uint8_t* TXFileManager::loadFileFromSystem(const char* path, int32_t* size)
{
    setSize(size, 0);
    if (path == nullptr || !Qorv::IO::File::Exists(path))
        return nullptr;
    Qorv::IO::AssetStream stream(path, Qorv::IO::AssetStream::kModeFile);
    if (!stream.Open())
        return nullptr;
    const int32_t length = sizeOf(stream);
    if (length < 0)
        return nullptr;
    // An empty file still gets a one-byte array, so a non-null result means success, with size 0.
    auto* bytes = new uint8_t[length > 0 ? static_cast<size_t>(length) : 1];
    if (bytes == nullptr)
        return nullptr;
    // A short read counts as failure. The array is freed and the size stays 0.
    if (length > 0
        && stream.Read(bytes, static_cast<uint32_t>(length)) != static_cast<uint32_t>(length)) {
        delete[] bytes;
        return nullptr;
    }
    setSize(size, length);
    return bytes;
}

TXFileStream* TXFileManager::loadFileStreamFromSystem(const char* path, int32_t* size)
{
    setSize(size, 0);
    if (path == nullptr || !Qorv::IO::File::Exists(path))
        return nullptr;
    auto* file = new Qorv::IO::FileStream(path);
    if (file == nullptr)
        return nullptr;
    const int32_t length
        = file->Open(Qorv::IO::kAccessRead, Qorv::IO::kCreateDefault, 1, 0) ? sizeOf(*file) : -1;
    if (length < 0) {
        delete file;
        return nullptr;
    }
    // The stream takes over the opened file as a window from offset 0 over its whole length.
    return new TXFileStream(file, 0, static_cast<uint32_t>(length));
}

int TXFileManager::loadFileFromSystemIntoBufferExpandAsRequired(
    const char* path, uint8_t** buffer, int32_t* capacity, int32_t* size)
{
    setSize(size, 0);
    if (buffer == nullptr || capacity == nullptr || path == nullptr
        || !Qorv::IO::File::Exists(path))
        return 0;
    Qorv::IO::AssetStream stream(path, Qorv::IO::AssetStream::kModeFile);
    if (!stream.Open())
        return 0;
    const int32_t length = sizeOf(stream);
    if (length < 0)
        return 0;
    // Only a missing or too-small buffer is replaced, and its old contents are not copied. With
    // capacity 100, a 40-byte file reuses the buffer, while a 150-byte file gets a new 150-byte
    // array and capacity 150.
    if (*capacity < length || *buffer == nullptr) {
        auto* bigger = new uint8_t[length > 0 ? static_cast<size_t>(length) : 1];
        if (bigger == nullptr)
            return 0;
        delete[] * buffer;
        *buffer = bigger;
        *capacity = length;
    }
    // A failed read returns 0 but leaves any new array in *buffer, still the caller's to free.
    if (length > 0
        && stream.Read(*buffer, static_cast<uint32_t>(length)) != static_cast<uint32_t>(length))
        return 0;
    setSize(size, length);
    return 1;
}

const TXFileManager::FileLocation* TXFileManager::resolve(
    const char* name, const FileLocation* location)
{
    if (location == nullptr)
        location = findLocationForFile(name);
    // existsIn runs even after a search, so it is the last call to write m_szLastPath. For a given
    // location it is also the only existence check.
    return location != nullptr && existsIn(*location, name) ? location : nullptr;
}

uint8_t* TXFileManager::loadFile(const char* name, int32_t* size)
{
    return loadFileFromLocation(name, size, nullptr);
}

uint8_t* TXFileManager::loadFileFromLocation(
    const char* name, int32_t* size, const FileLocation* location)
{
    setSize(size, 0);
    location = resolve(name, location);
    if (location == nullptr)
        return nullptr;
    if (location->type == kLocationPackage)
        return m_pPackageManager->loadFile(name, size);
    return loadFileFromSystem(m_szLastPath, size);
}

TXFileStream* TXFileManager::loadFileAsStream(const char* name, int32_t* size)
{
    return loadFileAsStreamFromLocation(name, size, nullptr);
}

TXFileStream* TXFileManager::loadFileAsStreamFromLocation(
    const char* name, int32_t* size, const FileLocation* location)
{
    setSize(size, 0);
    location = resolve(name, location);
    if (location == nullptr)
        return nullptr;
    if (location->type == kLocationPackage)
        return nullptr; // packages serve whole files only
    return loadFileStreamFromSystem(m_szLastPath, size);
}

TXByteStream* TXFileManager::loadFileAsByteStream(const char* name, int32_t* size)
{
    int32_t length = 0;
    uint8_t* bytes = loadFile(name, &length);
    setSize(size, length);
    if (bytes == nullptr)
        return nullptr;
    // The stream owns the array and frees it when deleted.
    auto* stream = new TXByteStream(bytes, length, true);
    if (stream == nullptr)
        delete[] bytes;
    return stream;
}

TXByteStream* TXFileManager::loadFileIntoStaticBuffer(const char* name, int32_t* size)
{
    return loadFileIntoStaticBufferFromLocation(name, size, nullptr);
}

TXByteStream* TXFileManager::loadFileIntoStaticBufferFromLocation(
    const char* name, int32_t* size, const FileLocation* location)
{
    setSize(size, 0);
    location = resolve(name, location);
    if (location == nullptr)
        return nullptr;
    int32_t length = 0;
    // Either loader may replace m_pStaticBuffer with a larger array and delete the old one.
    // Streams from earlier static loads must therefore be finished before this call.
    const int ok = location->type == kLocationPackage
        ? m_pPackageManager->loadFileIntoBufferExpandAsRequired(
            name, &m_pStaticBuffer, &m_iStaticBufferCapacity, &length)
        : loadFileFromSystemIntoBufferExpandAsRequired(
            m_szLastPath, &m_pStaticBuffer, &m_iStaticBufferCapacity, &length);
    if (ok == 0)
        return nullptr;
    setSize(size, length);
    // The stream does not own the buffer. Deleting it leaves the buffer to the manager, whose
    // destructor frees it.
    return new TXByteStream(m_pStaticBuffer, length, false);
}

} // namespace tarnex
