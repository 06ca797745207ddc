/*
 * Reference-counted records that own or merely wrap a data block. Each record is allocated in the
 * zone-object layout, so `delete this` in Release frees it through the allocator stored in its
 * header. The data block itself is freed through mpAllocator, and only when the record owns it.
 */
#include "files/io/SharedPointer.h"

#include "files/io/IOAllocator.h"

#include <new>

namespace Qorv::IO {

// The count starts at 0 here, so the first Release, seeing a count of at most 1, destroys the
// record.
SharedPointer::SharedPointer(uint32_t size, Allocator::ICoreAllocator* allocator, const char* name)
    : mpAllocator(allocator != nullptr ? allocator : IO::GetAllocator())
    , mpData(nullptr)
    , mnRefCount(0)
    , mbOwnsData(true)
{
    if (mpAllocator != nullptr && size != 0) {
        mpData = mpAllocator->Alloc(size, name != nullptr ? name : kDataName, 0);
    }
}

SharedPointer::SharedPointer(Allocator::ICoreAllocator* allocator, void* data, bool ownsData)
    : mpAllocator(allocator != nullptr ? allocator : IO::GetAllocator())
    , mpData(data)
    , mnRefCount(1)
    , mbOwnsData(ownsData)
{
}

SharedPointer::~SharedPointer()
{
    if (mbOwnsData && mpData != nullptr && mpAllocator != nullptr) {
        mpAllocator->Free(mpData);
    }
}

SharedPointer* SharedPointer::Create(
    Allocator::ICoreAllocator* allocator, void* data, bool ownsData, const char* name)
{
    // The allocator goes both into the header, for freeing the record, and into mpAllocator, for
    // freeing the data.
    void* memory = Allocate(sizeof(SharedPointer), allocator, name != nullptr ? name : kRecordName);
    if (memory == nullptr) {
        return nullptr;
    }
    return ::new (memory) SharedPointer(allocator, data, ownsData);
}

int SharedPointer::Release()
{
    // Any count of 1 or less, including 0, destroys the record.
    if (mnRefCount > 1) {
        return --mnRefCount;
    }
    delete this;
    return 0;
}

} // namespace Qorv::IO
