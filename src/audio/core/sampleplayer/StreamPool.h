#pragma once
// A fixed set of streaming file readers that sound players acquire by
// priority. A player that loses its stream to a higher-priority player is
// told through its loss callback. Pools are registered in a process-wide
// list that starts empty; this engine makes none itself.

#include <cstdint>

namespace tq::core::filesys {
class Stream;
}

namespace Qorv::Audio::Core {

class PlugIn;

struct StreamPoolEntry {
    double mAcquired;
    PlugIn* mpOwner;
    void (*mpLossCallback)(void* owner);
    float mPriority;
    uint16_t mUsers;
    bool mbInUse;
    tq::core::filesys::Stream* mpStream;
};

class StreamPool {
public:
    // `entries` stays owned by the caller; each holds its stream.
    StreamPool(uint32_t id, StreamPoolEntry* entries, uint32_t count);
    ~StreamPool();

    // An entry for the owner, or null: shared with the same owner, else a
    // free one, else the lowest-priority one below `priority` (and below
    // 100) taken over after its owner's loss callback.
    StreamPoolEntry* AcquireStream(float priority, void (*lossCallback)(void*), PlugIn* owner);
    // One use fewer; the last one kills the stream and frees the entry.
    void GiveBack(StreamPoolEntry* entry);
    static StreamPool* Find(uint32_t id);
    void Register();
    void Unregister();

    double mClock = 0.0;
    StreamPoolEntry* mpEntries;
    uint32_t mCount;
    uint32_t mFree;
    bool mbDisabled = false;
    uint32_t mId;
    StreamPool* mpNext = nullptr;

    static StreamPool* sInstanceList;
};

} // namespace Qorv::Audio::Core
