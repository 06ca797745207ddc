#pragma once
// Mixer timers: callbacks that run inside command execution, before (stage 0)
// or after (stage 1) the frame's commands. Items live in pooled collections
// with a running list (active) and an idle list (inactive).

#include "audio/core/AudioTypes.h"

#include <cstdint>

namespace Qorv::Audio::Core {

enum TimerStage : int32_t {
    kTimerStageBeforeCommands = 0,
    kTimerStageAfterCommands = 1,
    kTimerStageNone = 3,
};

class TimerHandle;
using TimerCallback = void (*)(void* userData, float frameSeconds);

struct CollectionItem {
    CollectionItem* mpNext;
    CollectionItem* mpPrev;
    TimerHandle* mpHandle; // null once removal is pending
    bool mbActive;
};

struct CollectionItemList {
    CollectionItem* mpHead = nullptr;
    CollectionItem* mpTail = nullptr;
    void PushBack(CollectionItem* item);
    void Remove(CollectionItem* item);
};

class Collection {
public:
    struct Block {
        Block* mpNext;
        uint32_t mCount;
        CollectionItem* mpItems;
    };

    void Init(ICoreAllocator* allocator) { mpAllocator = allocator; }
    // Adds a block of n + total items (the pool at least doubles).
    bool AddCapacity(uint32_t n);
    // An item for the handle on the running (active) or idle list; null when
    // no memory is left.
    CollectionItem* AddItem(TimerHandle* handle, bool active);
    // Frees the handle's item and clears the handle's item pointer.
    void RemoveItem(TimerHandle* handle);
    void SetActive(TimerHandle* handle, bool active);
    // Removes every item of both lists.
    void Clear();
    // Frees the first block when the items still in it fit elsewhere; at most
    // one block per call. True when a block was freed.
    bool Defragment();
    // Gives every block back.
    void Release();

    CollectionItemList mFree, mRunning, mIdle;
    Block* mpBlocks = nullptr;
    uint32_t mBlockCount = 0;
    uint32_t mInUse = 0;
    uint32_t mTotal = 0;

private:
    bool InBlock(const Block* block, const CollectionItem* item) const;
    ICoreAllocator* mpAllocator = nullptr;
};

class TimerHandle {
public:
    TimerHandle();
    ~TimerHandle();

    CollectionItem* mpItem;
    TimerCallback mpCallback;
    void* mpUserData;
    const char* mpName;
    uint32_t mCpuTicks;
    uint32_t mReserved;
    TimerStage mStage;
};

class TimerManager {
public:
    bool Init(ICoreAllocator* allocator, uint32_t itemsPerStage);
    void SetFrameDuration(float seconds) { mFrameDuration = seconds; }

    // Registers the handle in the stage's collection; false without memory.
    bool AddTimer(TimerHandle* handle, TimerStage stage, bool active);
    // Unregisters the handle; completed after its callback when it runs now.
    void RemoveTimer(TimerHandle* handle);
    void SetTimerActive(TimerHandle* handle, bool active);

    // Runs the stage's running timers in list order.
    void ExecuteTimers(TimerStage stage);
    // Frees at most one block of each stage's pool.
    void Defragment();
    void Release();

    Collection mCollections[2];
    float mFrameDuration = 0.0f;
    TimerHandle* mpRunning = nullptr;
    TimerStage mRunningStage = kTimerStageNone;

private:
    void SweepRemoved(Collection& collection);
};

} // namespace Qorv::Audio::Core
