#pragma once
// The framework's listener list. Adding is duplicate-free; removing empties
// the slot and leaves compaction until the notification in progress ends, so
// listeners may add and remove listeners (themselves included) from inside a
// callback: a removed one is skipped for the rest of the walk, an added one
// is called in the same walk. Not locked: main thread only.

#include "core/allocator/ICoreAllocator.h"

#include <cstring>

namespace Qorv::Brisel {

template <typename T> class ListenerVector {
public:
    ListenerVector() = default;
    virtual ~ListenerVector()
    {
        if (mItems)
            mAllocator->Free(mItems, mCapacity * sizeof(T*));
    }
    ListenerVector(const ListenerVector&) = delete;
    ListenerVector& operator=(const ListenerVector&) = delete;

    // Moves the slots onto `allocator`; null keeps the current one. False
    // (nothing changed) when memory ran out.
    bool SetAllocator(Allocator::ICoreAllocator* allocator)
    {
        if (allocator == nullptr || allocator == mAllocator)
            return true;
        if (mItems == nullptr) {
            mAllocator = allocator;
            return true;
        }
        return Reallocate(allocator, mCapacity);
    }

    // False only when memory ran out.
    bool AddListener(T* listener)
    {
        if (listener == nullptr || Contains(listener))
            return true;
        if (mSize == mCapacity && !Grow())
            return false;
        mItems[mSize++] = listener;
        return true;
    }

    void RemoveListener(T* listener)
    {
        if (listener == nullptr)
            return;
        for (size_t i = 0; i < mSize; ++i) {
            if (mItems[i] == listener) {
                mItems[i] = nullptr;
                ++mRemovalsPending;
                return;
            }
        }
    }

    // Calls `call(listener)` on each listener in order (see the file comment),
    // then compacts when listeners were removed.
    // A notification started from inside a callback leaves the compaction to
    // the outermost walk, whose indices must stay valid.
    template <typename Call> void Notify(Call call)
    {
        ++mWalkDepth;
        for (size_t i = 0; i < mSize; ++i) {
            if (T* listener = mItems[i])
                call(listener);
        }
        --mWalkDepth;
        Compact();
    }

    void Compact()
    {
        if (mRemovalsPending == 0 || mWalkDepth > 0)
            return;
        size_t kept = 0;
        for (size_t i = 0; i < mSize; ++i) {
            if (mItems[i])
                mItems[kept++] = mItems[i];
        }
        mSize = kept;
        mRemovalsPending = 0;
    }

    bool Contains(const T* listener) const
    {
        for (size_t i = 0; i < mSize; ++i) {
            if (mItems[i] == listener)
                return true;
        }
        return false;
    }
    // Slots, empty ones included.
    size_t GetSize() const { return mSize; }
    T* GetAt(size_t index) const { return mItems[index]; }

private:
    bool Grow() { return Reallocate(mAllocator, mCapacity ? mCapacity * 2 : 1); }

    bool Reallocate(Allocator::ICoreAllocator* allocator, size_t capacity)
    {
        void* memory = allocator->Alloc(capacity * sizeof(T*), "QorvMCore/ListenerVector", 0);
        if (memory == nullptr)
            return false;
        if (mItems) {
            std::memcpy(memory, mItems, mSize * sizeof(T*));
            mAllocator->Free(mItems, mCapacity * sizeof(T*));
        }
        mAllocator = allocator;
        mItems = static_cast<T**>(memory);
        mCapacity = capacity;
        return true;
    }

    Allocator::ICoreAllocator* mAllocator = Allocator::ICoreAllocator::GetDefaultAllocator();
    T** mItems = nullptr;
    size_t mSize = 0;
    size_t mCapacity = 0;
    size_t mRemovalsPending = 0;
    int mWalkDepth = 0;
};

} // namespace Qorv::Brisel
