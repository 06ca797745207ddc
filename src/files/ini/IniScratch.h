#pragma once
// A byte buffer for conversions and file tails: small sizes stay inline,
// larger ones are allocated under the INI file's allocation name. Reserve
// reports a failed allocation instead of ending the process.

#include "core/allocator/ICoreAllocator.h"

#include <cstddef>
#include <cstdint>

namespace Qorv::IO {

class IniScratch {
public:
    static constexpr size_t kInlineSize = 1024;

    explicit IniScratch(Allocator::ICoreAllocator* allocator)
        : mpAllocator(allocator)
    {
    }
    ~IniScratch()
    {
        if (mpData != mInline) {
            mpAllocator->Free(mpData, mnCapacity);
        }
    }
    IniScratch(const IniScratch&) = delete;
    IniScratch& operator=(const IniScratch&) = delete;

    // Makes room for `size` bytes (content not kept); false when it cannot.
    bool Reserve(size_t size)
    {
        if (size <= mnCapacity) {
            return true;
        }
        void* block = mpAllocator->Alloc(size, "QorvIO/QorvIniFile", 0);
        if (block == nullptr) {
            return false;
        }
        if (mpData != mInline) {
            mpAllocator->Free(mpData, mnCapacity);
        }
        mpData = static_cast<uint8_t*>(block);
        mnCapacity = size;
        return true;
    }
    uint8_t* Data() { return mpData; }

private:
    Allocator::ICoreAllocator* mpAllocator;
    uint8_t mInline[kInlineSize];
    uint8_t* mpData = mInline;
    size_t mnCapacity = kInlineSize;
};

} // namespace Qorv::IO
