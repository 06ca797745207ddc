#pragma once
// Container formats that readers can recognise and cut up: each registers an
// identify routine, a chunk parser (the sound-asset parsers' contract) and a
// data parser that hands out blocks of sample frames with the file's rate,
// decoder id, channel count and frame count.

#include <atomic>
#include <cstdint>

namespace Qorv::Audio::Core {

class System;

struct GenericFileInfo {
    float mSampleRate;
    uint32_t mDecoderId;
    uint32_t mChannels;
    int32_t mFrames;
};

struct GenericFormatDesc {
    GenericFormatDesc* mpNext;
    // -1 more bytes needed, 0 recognised, -2 not this format.
    int (*mpIdentify)(const uint8_t* data, uint32_t length);
    // 0 more bytes, 1 a chunk of *chunkSize bytes, 2 the last chunk.
    int (*mpParseChunk)(
        void* state, const uint8_t* data, uint32_t length, uint32_t maximum, uint32_t* chunkSize);
    int (*mpParseData)(void* state, const uint8_t* data, uint32_t length, const uint8_t** block,
        uint32_t* blockBytes, uint32_t* blockFrames, uint8_t* isFirst, GenericFileInfo* info);
    uint32_t mId;
    uint32_t mIdentifyBytes;
    uint32_t mStateSize;
};

class GenericFormatRegistry {
public:
    static constexpr uint32_t kSharedId = 0x47465230; // "GFR0"

    // The system's registry, made on first use; null without memory or a
    // free shared slot.
    static GenericFormatRegistry* GetInstance(System* system);
    // Copies the descriptor into the list; a second format of the same id is
    // ignored. 0, or -1 without memory.
    int RegisterFormat(const GenericFormatDesc* desc);
    static void ReleaseFn(System* system, void* registry, uint32_t id);

    System* mpSystem = nullptr;
    GenericFormatDesc* mpFormats = nullptr;
    uint32_t mLargestIdentify = 0;
    uint32_t mLargestState = 0;
    std::atomic<uint32_t> mLock {0};
};

namespace ENDIAN {
// Writes a native value of 1, 2, 4 or 8 bytes big- (PutUB) or little-endian
// (PutUL); other sizes write nothing. Both return the destination.
void* PutUB(void* destination, const void* source, unsigned size);
void* PutUL(void* destination, const void* source, unsigned size);
} // namespace ENDIAN

} // namespace Qorv::Audio::Core
