#pragma once
// The memory that sends mix into: one block of 256 floats per channel,
// followed by a control word, one tail float per channel and a lock.

#include "audio/core/AudioTypes.h"
#include "core/thread/Futex.h"

#include <cstdint>

namespace Qorv::Audio::Core {

class System;

// Control word: the number of sends that wrote in this frame; the top bit
// asks the submix for a declick.
inline constexpr uint32_t kMixBufferDeclickBit = 0x80000000u;

struct MixBufferExternal {
    uint32_t mControl;
    Thread::Futex mLock {256};
};

class MixBuffer {
public:
    // Gives the buffer its memory (zeroed); false without memory.
    bool Init(System* system, unsigned channels);
    void Release(System* system);
    void Lock();
    void Unlock();

    float* Channel(unsigned c) const { return mpBuffer + c * kFrameSamples; }
    float* Tails() const { return mpBuffer + mChannels * kFrameSamples; }
    MixBufferExternal* External() const
    {
        return reinterpret_cast<MixBufferExternal*>(
            reinterpret_cast<uint8_t*>(mpBuffer) + mFutexOffset);
    }

    float* mpBuffer = nullptr;
    uint32_t mChannelBytes = 0; // channels x 1024
    uint32_t mChannelBytesPlus4 = 0;
    uint32_t mFutexOffset = 0;
    uint8_t mChannels = 0;
    bool mbLocked = false;
};

} // namespace Qorv::Audio::Core
