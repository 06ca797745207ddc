#pragma once
// A reference-counted memory block shared by memory streams. Records live on
// an allocator in the zone-object layout, so `delete` frees them through it.

#include "files/io/QorvIOZoneObject.h"

#include <cstdint>

namespace Qorv::IO {

class SharedPointer : public Allocator::QorvIOZoneObject {
public:
    static constexpr const char* kDataName = "QorvIO/QorvStreamMemory/data";
    static constexpr const char* kRecordName = "QorvIO/QorvStreamMemory/ptr";

    // Allocates `size` bytes (data null on failure) from `allocator` (the
    // library's when null) under `name` (kDataName when null); count 0; owns
    // its data.
    SharedPointer(
        uint32_t size, Allocator::ICoreAllocator* allocator = nullptr, const char* name = nullptr);
    // Wraps existing memory; the count starts at 1.
    SharedPointer(Allocator::ICoreAllocator* allocator, void* data, bool ownsData);
    virtual ~SharedPointer();
    SharedPointer(const SharedPointer&) = delete;
    SharedPointer& operator=(const SharedPointer&) = delete;

    // Creates a record on `allocator` (zone layout) wrapping `data`; null on failure.
    static SharedPointer* Create(Allocator::ICoreAllocator* allocator, void* data, bool ownsData,
        const char* name = nullptr);

    int AddRef() { return ++mnRefCount; }
    // Above 1: decrements and returns the count; else frees the data when it
    // owns it, destroys the record and returns 0.
    int Release();

    void* GetPointer() const { return mpData; }
    Allocator::ICoreAllocator* GetAllocator() const { return mpAllocator; }
    int GetRefCount() const { return mnRefCount; }

private:
    Allocator::ICoreAllocator* mpAllocator;
    void* mpData;
    int mnRefCount;
    bool mbOwnsData;
};

} // namespace Qorv::IO
