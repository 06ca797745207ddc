#pragma once
// Wraps a heap class to give it a virtual destructor; the shared heap is a
// GeneralAllocatorT<GeneralAllocator> built in static storage.

namespace Qorv::Brisel {

template <class Heap> class GeneralAllocatorT : public Heap {
public:
    using Heap::Heap;
    virtual ~GeneralAllocatorT() { }
};

} // namespace Qorv::Brisel
