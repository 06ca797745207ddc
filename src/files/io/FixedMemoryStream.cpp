#include "files/io/FixedMemoryStream.h"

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
    mnPosition = mnPosition < size ? mnPosition : size;
    return true;
}

int32_t FixedMemoryStream::GetPosition(PositionType type) const
{
    if (type == kPositionCurrent) {
        return 0;
    }
    return static_cast<int32_t>(type == kPositionEnd ? mnPosition - mnSize : mnPosition);
}

bool FixedMemoryStream::SetPosition(int32_t offset, PositionType type)
{
    int64_t target = mnPosition; // an unknown type keeps the position
    if (type == kPositionBegin || type == kPositionCurrent || type == kPositionEnd) {
        const int64_t base = type == kPositionBegin ? 0
            : type == kPositionEnd                  ? mnSize
                                                    : mnPosition;
        target = base + offset;
    }
    if (target < 0) {
        return false;
    }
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
    if (size == 0 || mnPosition >= mnSize) {
        return 0;
    }
    const uint32_t count = mnSize - mnPosition < size ? mnSize - mnPosition : size;
    std::memcpy(buffer, mpData + mnPosition, count);
    mnPosition += count;
    return count;
}

bool FixedMemoryStream::Write(const void* data, uint32_t size)
{
    if (size == 0) {
        return true;
    }
    if (size > mnCapacity - mnPosition) {
        if (mnPosition < mnSize) {
            const uint32_t count = mnSize - mnPosition < size ? mnSize - mnPosition : size;
            std::memcpy(mpData + mnPosition, data, count);
            mnPosition += count;
        }
        return false;
    }
    std::memcpy(mpData + mnPosition, data, size);
    mnPosition += size;
    mnSize = mnPosition > mnSize ? mnPosition : mnSize;
    return true;
}

} // namespace Qorv::IO
