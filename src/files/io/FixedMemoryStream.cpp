/*
 * Implements a stream over a caller's buffer of fixed capacity. The size is the written length, at
 * most the capacity, and the position stays within the size. Reading and position arithmetic go
 * through the shared block helpers. A null buffer gives capacity 0, so any non-empty write fails.
 */
#include "files/io/FixedMemoryStream.h"

#include "files/io/MemoryBlockAccess.h"

#include <cstring>

namespace Qorv::IO {

FixedMemoryStream::FixedMemoryStream(void* data, uint32_t size)
    : mpData(static_cast<unsigned char*>(data))
    , mnSize(data != nullptr ? size : 0)
    , mnCapacity(data != nullptr ? size : 0)
{
}

int FixedMemoryStream::Release()
{
    if (mnRefCount < 2) {
        delete this;
        return 0;
    }
    return --mnRefCount;
}

bool FixedMemoryStream::SetSize(uint32_t size)
{
    if (size > mnCapacity) {
        return false;
    }
    mnSize = size;
    // Shrinking pulls the position back to the new end.
    mnPosition = mnPosition < size ? mnPosition : size;
    return true;
}

int32_t FixedMemoryStream::GetPosition(PositionType type) const
{
    return Detail::BlockPosition(mnPosition, mnSize, type);
}

bool FixedMemoryStream::SetPosition(int32_t offset, PositionType type)
{
    const int64_t target = Detail::BlockSeekTarget(mnPosition, mnSize, offset, type);
    if (target < 0) {
        return false;
    }
    // A target past the end moves the position to the end yet reports failure; a negative target
    // changes nothing.
    if (target > int64_t(mnSize)) {
        mnPosition = mnSize;
        return false;
    }
    mnPosition = static_cast<uint32_t>(target);
    return true;
}

uint32_t FixedMemoryStream::GetAvailable() const
{
    return mnPosition < mnSize ? mnSize - mnPosition : 0;
}

uint32_t FixedMemoryStream::Read(void* buffer, uint32_t size)
{
    return Detail::BlockRead(mpData, mnSize, mnPosition, buffer, size);
}

bool FixedMemoryStream::Write(const void* data, uint32_t size)
{
    if (size == 0) {
        return true;
    }
    // Example: capacity 8 at position 6 cannot take 3 bytes, so the write goes to BlockOverwrite
    // and reports false.
    if (size > mnCapacity - mnPosition) {
        Detail::BlockOverwrite(mpData, mnSize, mnPosition, data, size);
        return false;
    }
    std::memcpy(mpData + mnPosition, data, size);
    mnPosition += size;
    mnSize = mnPosition > mnSize ? mnPosition : mnSize;
    return true;
}

} // namespace Qorv::IO
