/*
 * Keeps timer callbacks in two pooled collections, one per stage, and runs the active ones of a
 * stage. Each collection carves CollectionItem records out of allocator blocks and keeps each live
 * item on one of three intrusive lists: free, running or idle. TimerManager links a TimerHandle to
 * its item through handle->mpItem and item->mpHandle. While ExecuteTimers walks a stage, removals
 * and activity changes for that stage only mark the item, and SweepRemoved relinks the marked
 * items after the walk. Init must run before any timer is added, since growth goes through the
 * collection's allocator.
 */
#include "audio/core/Timer.h"

#include "audio/core/CpuCounters.h"

#include <new>

namespace Qorv::Audio::Core {

// Appends at the tail in constant time; on an empty list (null tail) the item also becomes the
// head.
void CollectionItemList::PushBack(CollectionItem* item)
{
    item->mpNext = nullptr;
    item->mpPrev = mpTail;
    if (mpTail) {
        mpTail->mpNext = item;
    } else {
        mpHead = item;
    }
    mpTail = item;
}

// Unlinks in constant time by rewriting either a neighbour's link or the list's head or tail when
// the item is at an end. Nothing checks that the item belongs to this list.
void CollectionItemList::Remove(CollectionItem* item)
{
    (item->mpPrev ? item->mpPrev->mpNext : mpHead) = item->mpNext;
    (item->mpNext ? item->mpNext->mpPrev : mpTail) = item->mpPrev;
    item->mpNext = item->mpPrev = nullptr;
}

// The new block holds n + mTotal items, so once the pool exists each growth at least doubles it.
// Starting from 8, AddItem's growth calls give blocks of 8, 16 and 32, for totals of 16, 32 and
// 64.
bool Collection::AddCapacity(uint32_t n)
{
    uint32_t count = n + mTotal;
    // The extra 16 bytes cover the padding from rounding the block header up to a 16-byte
    // boundary, which is where the item array starts.
    size_t bytes = sizeof(Block) + 16 + sizeof(CollectionItem) * count;
    void* memory = mpAllocator->Alloc(bytes, "Qorv::Audio::Core::Collection: NodeBlock", 0, 16, 0);
    if (!memory) {
        return false;
    }
    Block* block = new (memory) Block {nullptr, count, nullptr};
    block->mpItems = reinterpret_cast<CollectionItem*>(
        reinterpret_cast<uint8_t*>(memory) + RoundUp(sizeof(Block), 16));
    for (uint32_t i = 0; i < count; ++i) {
        CollectionItem* item
            = new (&block->mpItems[i]) CollectionItem {nullptr, nullptr, nullptr, false};
        mFree.PushBack(item);
    }
    // New blocks go at the end of the chain, so mpBlocks stays the oldest block, the one
    // Defragment tries to free.
    Block** link = &mpBlocks;
    while (*link) {
        link = &(*link)->mpNext;
    }
    *link = block;
    mBlockCount++;
    mTotal += count;
    return true;
}

CollectionItem* Collection::AddItem(TimerHandle* handle, bool active)
{
    // Grows only when the free list is empty: by 8 items for a pool that has none yet, otherwise
    // by a block as large as the whole pool.
    if (!mFree.mpHead && !AddCapacity(mTotal ? 0 : 8)) {
        return nullptr;
    }
    CollectionItem* item = mFree.mpHead;
    mFree.Remove(item);
    item->mpHandle = handle;
    item->mbActive = active;
    (active ? mRunning : mIdle).PushBack(item);
    handle->mpItem = item;
    mInUse++;
    return item;
}

void Collection::RemoveItem(TimerHandle* handle)
{
    CollectionItem* item = handle->mpItem;
    if (!item) {
        return;
    }
    (item->mbActive ? mRunning : mIdle).Remove(item);
    item->mpHandle = nullptr;
    item->mbActive = false;
    mFree.PushBack(item);
    handle->mpItem = nullptr;
    mInUse--;
}

void Collection::SetActive(TimerHandle* handle, bool active)
{
    CollectionItem* item = handle->mpItem;
    // Does nothing for an unregistered handle, an unchanged flag, or an item whose handle was
    // cleared for pending removal.
    if (!item || item->mbActive == active || !item->mpHandle) {
        return;
    }
    (item->mbActive ? mRunning : mIdle).Remove(item);
    item->mbActive = active;
    (active ? mRunning : mIdle).PushBack(item);
}

// Both sides of each link are cleared so no handle keeps pointing at a recycled item. The blocks
// stay allocated.
void Collection::Clear()
{
    for (CollectionItemList* list : {&mRunning, &mIdle}) {
        while (CollectionItem* item = list->mpHead) {
            list->Remove(item);
            if (item->mpHandle) {
                item->mpHandle->mpItem = nullptr;
            }
            item->mpHandle = nullptr;
            item->mbActive = false;
            mFree.PushBack(item);
        }
    }
    mInUse = 0;
}

bool Collection::InBlock(const Block* block, const CollectionItem* item) const
{
    return item >= block->mpItems && item < block->mpItems + block->mCount;
}

// Frees the oldest block by moving its occupied items into free slots of later blocks. It needs
// two or more blocks, and no more occupied items in the first block than free items elsewhere. For
// example, with 3 occupied slots in an 8-item first block and 5 free slots later, all 3 move and 8
// items leave the pool.
bool Collection::Defragment()
{
    Block* first = mpBlocks;
    if (!first || mBlockCount < 2) {
        return false;
    }
    uint32_t usedInside = 0;
    uint32_t freeOutside = 0;
    for (CollectionItem* item = mFree.mpHead; item; item = item->mpNext) {
        freeOutside += InBlock(first, item) ? 0 : 1;
    }
    for (uint32_t i = 0; i < first->mCount; ++i) {
        CollectionItem* item = &first->mpItems[i];
        usedInside += item->mpHandle ? 1 : 0;
    }
    if (usedInside > freeOutside) {
        return false;
    }
    for (uint32_t i = 0; i < first->mCount; ++i) {
        CollectionItem* item = &first->mpItems[i];
        if (!item->mpHandle) {
            mFree.Remove(item);
            continue;
        }
        // The count check above guarantees this walk meets a free item outside the first block.
        CollectionItem* target = mFree.mpHead;
        while (InBlock(first, target)) {
            target = target->mpNext;
        }
        mFree.Remove(target);
        CollectionItemList& list = item->mbActive ? mRunning : mIdle;
        list.Remove(item);
        target->mpHandle = item->mpHandle;
        target->mbActive = item->mbActive;
        target->mpHandle->mpItem = target;
        // The copy goes to the tail of the same list, so a moved running timer now runs after the
        // ones that stayed put.
        list.PushBack(target);
    }
    mpBlocks = first->mpNext;
    mBlockCount--;
    mTotal -= first->mCount;
    mpAllocator->Free(first, 0);
    return true;
}

// Handles are detached first, then all blocks are freed. The free list is reset because its items
// lived in the freed memory.
void Collection::Release()
{
    Clear();
    while (Block* block = mpBlocks) {
        mpBlocks = block->mpNext;
        mpAllocator->Free(block, 0);
    }
    mFree = {};
    mBlockCount = 0;
    mTotal = 0;
}

TimerHandle::TimerHandle()
    : mpItem(nullptr)
    , mpCallback(nullptr)
    , mpUserData(nullptr)
    , mpName("Unknown")
    , mCpuTicks(0)
    , mReserved(0)
    , mStage(kTimerStageNone)
{
}

TimerHandle::~TimerHandle() = default;

// Stops at the first allocation failure, leaving any later collection without a block.
bool TimerManager::Init(ICoreAllocator* allocator, uint32_t itemsPerStage)
{
    for (Collection& collection : mCollections) {
        collection.Init(allocator);
        if (!collection.AddCapacity(itemsPerStage)) {
            return false;
        }
    }
    return true;
}

bool TimerManager::AddTimer(TimerHandle* handle, TimerStage stage, bool active)
{
    // Only the two real stages index mCollections; kTimerStageNone and any other value are
    // refused.
    if (stage != kTimerStageBeforeCommands && stage != kTimerStageAfterCommands) {
        return false;
    }
    if (!mCollections[stage].AddItem(handle, active)) {
        return false;
    }
    handle->mStage = stage;
    return true;
}

void TimerManager::RemoveTimer(TimerHandle* handle)
{
    if (handle->mStage == kTimerStageNone || !handle->mpItem) {
        handle->mStage = kTimerStageNone;
        return;
    }
    Collection& collection = mCollections[handle->mStage];
    // Unlinking the current item here would null its mpNext and cut the walk short.
    if (mRunningStage == handle->mStage) {
        // The stage's list is being walked: unlink after the walk.
        handle->mpItem->mpHandle = nullptr;
        handle->mpItem = nullptr;
    } else {
        collection.RemoveItem(handle);
    }
    handle->mStage = kTimerStageNone;
}

void TimerManager::SetTimerActive(TimerHandle* handle, bool active)
{
    if (handle->mStage == kTimerStageNone) {
        return;
    }
    Collection& collection = mCollections[handle->mStage];
    // A running item turned off is skipped by the walk's flag check. An idle item turned on stays
    // on the idle list and does not run until the next walk.
    if (mRunningStage == handle->mStage && handle->mpItem) {
        // Moving an item of the list being walked: only flip the flag, the
        // sweep after the walk moves it.
        handle->mpItem->mbActive = active;
        return;
    }
    collection.SetActive(handle, active);
}

void TimerManager::ExecuteTimers(TimerStage stage)
{
    Collection& collection = mCollections[stage];
    // This marker is what makes RemoveTimer and SetTimerActive defer their list changes for this
    // stage.
    mRunningStage = stage;
    for (CollectionItem* item = collection.mRunning.mpHead; item; item = item->mpNext) {
        TimerHandle* handle = item->mpHandle;
        if (!handle || !item->mbActive) {
            continue;
        }
        mpRunning = handle;
        uint64_t start = CpuCounterManager::ReadTicks(CpuCounterManager::kCounterTimers);
        handle->mpCallback(handle->mpUserData, mFrameDuration);
        // If the callback removed its own timer, the item's handle is null and the handle is not
        // touched. A timer that deactivated itself records 0 ticks. The 64-bit tick difference is
        // truncated to 32 bits.
        if (item->mpHandle) {
            handle->mCpuTicks = item->mbActive
                ? uint32_t(CpuCounterManager::ReadTicks(CpuCounterManager::kCounterTimers) - start)
                : 0;
        }
    }
    mpRunning = nullptr;
    mRunningStage = kTimerStageNone;
    SweepRemoved(collection);
}

// The first pass frees items marked removed and moves deactivated ones to idle. The second moves
// idle items flagged active to the running tail. Each pass reads next before unlinking, because
// Remove clears the item's links.
void TimerManager::SweepRemoved(Collection& collection)
{
    CollectionItem* item = collection.mRunning.mpHead;
    while (item) {
        CollectionItem* next = item->mpNext;
        if (!item->mpHandle) {
            collection.mRunning.Remove(item);
            item->mbActive = false;
            collection.mFree.PushBack(item);
            collection.mInUse--;
        } else if (!item->mbActive) {
            collection.mRunning.Remove(item);
            collection.mIdle.PushBack(item);
        }
        item = next;
    }
    for (item = collection.mIdle.mpHead; item;) {
        CollectionItem* next = item->mpNext;
        // Items moved here by the first pass have a cleared flag, so they are not moved back.
        if (item->mpHandle && item->mbActive) {
            collection.mIdle.Remove(item);
            collection.mRunning.PushBack(item);
        }
        item = next;
    }
}

void TimerManager::Defragment()
{
    for (Collection& collection : mCollections) {
        collection.Defragment();
    }
}

void TimerManager::Release()
{
    for (Collection& collection : mCollections) {
        collection.Release();
    }
    mpRunning = nullptr;
}

} // namespace Qorv::Audio::Core
