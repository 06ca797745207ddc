/*
 * Hands out entries of a fixed, caller-owned array to owners by priority, and links each
 * registered pool into a process-wide singly linked list that Find searches by id. AcquireStream
 * gives an owner its existing entry, else a free one, else takes over the lowest-priority entry
 * below the request. GiveBack counts the uses down and frees the entry at zero. A pool is only
 * found after Register; the destructor unlinks it, and Unregister does nothing for a pool not in
 * the list.
 */
#include "audio/core/sampleplayer/StreamPool.h"

#include "files/filesys/Stream.h"

namespace Qorv::Audio::Core {

StreamPool* StreamPool::sInstanceList = nullptr;

// mFree starts equal to count, so the caller's entries are expected to arrive with mbInUse false.
StreamPool::StreamPool(uint32_t id, StreamPoolEntry* entries, uint32_t count)
    : mpEntries(entries)
    , mCount(count)
    , mFree(count)
    , mId(id)
{
}

StreamPool::~StreamPool()
{
    Unregister();
}

void StreamPool::Register()
{
    // Pushes onto the head, so when two pools share an id Find returns the one registered last.
    mpNext = sInstanceList;
    sInstanceList = this;
}

void StreamPool::Unregister()
{
    // Walking the address of each link lets removal at the head and in the middle share one path.
    for (StreamPool** link = &sInstanceList; *link; link = &(*link)->mpNext) {
        if (*link == this) {
            *link = mpNext;
            return;
        }
    }
}

StreamPool* StreamPool::Find(uint32_t id)
{
    for (StreamPool* pool = sInstanceList; pool; pool = pool->mpNext) {
        if (pool->mId == id) {
            return pool;
        }
    }
    return nullptr;
}

StreamPoolEntry* StreamPool::AcquireStream(
    float priority, void (*lossCallback)(void*), PlugIn* owner)
{
    if (mbDisabled || mCount == 0) {
        return nullptr;
    }
    for (uint32_t i = 0; i < mCount; ++i) {
        StreamPoolEntry& e = mpEntries[i];
        // A repeat acquire by the same owner only adds a use; the priority and callback given the
        // first time are kept.
        if (e.mbInUse && e.mpOwner == owner) {
            e.mUsers++;
            return &e;
        }
    }
    auto take = [&](StreamPoolEntry& e) {
        e.mbInUse = true;
        e.mUsers++;
        e.mPriority = priority;
        e.mpLossCallback = lossCallback;
        e.mpOwner = owner;
        e.mAcquired = mClock;
        mFree--;
        return &e;
    };
    for (uint32_t i = 0; i < mCount; ++i) {
        if (!mpEntries[i].mbInUse) {
            return take(mpEntries[i]);
        }
    }
    StreamPoolEntry* victim = nullptr;
    for (uint32_t i = 0; i < mCount; ++i) {
        StreamPoolEntry& e = mpEntries[i];
        // Only strictly lower priorities can be taken over. Example: asking at 5 against entries
        // at 3, 3 and 7 picks the 3 with the smaller mAcquired.
        if (e.mPriority >= priority) {
            continue;
        }
        if (!victim || e.mPriority < victim->mPriority
            || (e.mPriority == victim->mPriority && e.mAcquired < victim->mAcquired)) {
            victim = &e;
        }
    }
    if (!victim || victim->mPriority >= 100.0f) {
        return nullptr;
    }
    if (victim->mpLossCallback) {
        victim->mpLossCallback(victim->mpOwner); // the owner gives the entry back
    }
    // If the entry is still held after the callback, its use count is forced to 1 so that this
    // single GiveBack frees it and kills its stream.
    if (victim->mbInUse) {
        victim->mUsers = 1;
        GiveBack(victim);
    }
    return take(*victim);
}

void StreamPool::GiveBack(StreamPoolEntry* entry)
{
    if (!entry || !entry->mbInUse) {
        return;
    }
    // Keeps the count from wrapping below zero.
    if (entry->mUsers > 0) {
        entry->mUsers--;
    }
    if (entry->mUsers == 0) {
        if (entry->mpStream) {
            entry->mpStream->Kill();
        }
        entry->mbInUse = false;
        entry->mpOwner = nullptr;
        mFree++;
    }
}

} // namespace Qorv::Audio::Core
