#pragma once
// Header-only pieces that the XML tests and the XML fuzz target share: a
// plain malloc allocator and a read-only stream over bytes in memory.

#include "core/allocator/ICoreAllocator.h"
#include "files/io/IStream.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace XmlTest {

class MallocAllocator : public Qorv::Allocator::ICoreAllocator {
public:
    void* Alloc(size_t size, const char*, unsigned) override { return std::malloc(size); }
    void* Alloc(size_t size, const char*, unsigned, unsigned, unsigned) override
    {
        return std::malloc(size);
    }
    void Free(void* block, size_t) override { std::free(block); }
};

// Reads bytes the caller keeps alive, at most `chunk` per read (0: no limit).
// Lives on the caller's stack: Release never deletes it.
class MemoryInput : public Qorv::IO::IStream {
public:
    MemoryInput(const void* data, size_t size, uint32_t chunk = 0)
        : mpData(static_cast<const uint8_t*>(data))
        , mnSize(size)
        , mnChunk(chunk)
    {
    }

    int AddRef() override { return ++mnRefs; }
    int Release() override { return --mnRefs; }
    uint32_t GetType() const override { return 0x584D4C54; }
    int GetAccessFlags() const override { return Qorv::IO::kAccessRead; }
    int GetState() const override { return 0; }
    bool Close() override { return true; }
    uint32_t GetSize() const override { return uint32_t(mnSize); }
    bool SetSize(uint32_t) override { return false; }
    int32_t GetPosition(Qorv::IO::PositionType) const override { return int32_t(mnPos); }
    bool SetPosition(int32_t, Qorv::IO::PositionType) override { return false; }
    uint32_t GetAvailable() const override { return uint32_t(mnSize - mnPos); }
    uint32_t Read(void* buffer, uint32_t size) override
    {
        size_t n = mnSize - mnPos < size ? mnSize - mnPos : size;
        if (mnChunk && n > mnChunk)
            n = mnChunk;
        if (n)
            std::memcpy(buffer, mpData + mnPos, n);
        mnPos += n;
        return uint32_t(n);
    }
    bool Flush() override { return true; }
    bool Write(const void*, uint32_t) override { return false; }

    int mnRefs = 0;

protected:
    // For a subclass that owns the bytes and can only point at them once built.
    void SetBytes(const void* data, size_t size)
    {
        mpData = static_cast<const uint8_t*>(data);
        mnSize = size;
    }

private:
    const uint8_t* mpData;
    size_t mnSize;
    uint32_t mnChunk;
    size_t mnPos = 0;
};

} // namespace XmlTest
