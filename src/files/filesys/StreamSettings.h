#pragma once
// What a SharedStream is made with.

#include "files/filesys/StreamRecords.h"

#include <cstdint>

namespace tq::core::filesys {

struct StreamSettings {
    uint32_t mBufferSize = 0x10000; // ring buffer bytes (rounded down to 16)
    uint32_t mRequestCount = 16; // 1 to 256 request slots
    uint32_t mReadSize = 0x1000; // every file read (rounded down to 4)
    int mNormalPriority = 0;
    int mUrgentPriority = 10;
    uint32_t mLowWaterBytes = 0;
    bool mbUsageLimitOn = false;
    uint32_t mUsageLimit = 0;
    uint32_t mParseStartBytes = 0; // parse once this many unparsed bytes are buffered
    uint32_t mParseStopBytes = 0; // and pause parsing below this many
    Stream::Parser mDefaultParser = nullptr;
    void* mpDefaultUserData = nullptr;
    uint32_t mDefaultFlags = 0;
    Stream::DrainedCallback mDrainedCallback = nullptr;
    void* mpDrainedData = nullptr;
    uint32_t mDrainedPercent = 0;
    int mChannelCount = 1;
    const StreamChannelPredicate* mpPredicates = nullptr; // in the order tried
    int mPredicateCount = 0;
};

} // namespace tq::core::filesys
