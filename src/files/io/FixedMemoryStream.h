#pragma once
// A stream over a caller's fixed block; never grows, never frees the block.

#include "files/io/IStream.h"

namespace Qorv::IO {

class FixedMemoryStream : public IStream {
public:
    static constexpr uint32_t kTypeFixedMemoryStream = 0x02F2F470;

    // Size and capacity `size`, position 0. The block must outlive the stream.
    FixedMemoryStream(void* data = nullptr, uint32_t size = 0);
    FixedMemoryStream(const FixedMemoryStream&) = delete;
    FixedMemoryStream& operator=(const FixedMemoryStream&) = delete;

    int AddRef() override { return ++mnRefCount; }
    // Deletes the stream when the count is below 2 (and returns 0).
    int Release() override;
    uint32_t GetType() const override { return kTypeFixedMemoryStream; }
    int GetAccessFlags() const override { return kAccessReadWrite; }
    int GetState() const override { return kStateSuccess; }
    bool Close() override { return true; }
    uint32_t GetSize() const override { return mnSize; }
    // False above the capacity; else sets the size and clamps the position.
    bool SetSize(uint32_t size) override;
    int32_t GetPosition(PositionType type = kPositionBegin) const override;
    // Beyond the size: the position becomes the size and the result is false.
    bool SetPosition(int32_t offset, PositionType type = kPositionBegin) override;
    uint32_t GetAvailable() const override;
    uint32_t Read(void* buffer, uint32_t size) override;
    bool Flush() override { return true; }
    // Past the capacity only the bytes up to the current size are written
    // and the result is false.
    bool Write(const void* data, uint32_t size) override;

    void* GetData() const { return mpData; }
    uint32_t GetCapacity() const { return mnCapacity; }

private:
    unsigned char* mpData;
    int mnRefCount = 0;
    uint32_t mnSize;
    uint32_t mnCapacity;
    uint32_t mnPosition = 0;
};

} // namespace Qorv::IO
