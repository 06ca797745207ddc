#pragma once
// A block of planar float samples: channel c starts c x stride samples after
// the start.

#include <cstdint>

namespace Qorv::Audio::Core {

class System;

struct SampleBuffer {
    System* mpSystem = nullptr;
    float* mpData = nullptr;
    uint16_t mCount = 0; // valid samples per channel
    uint16_t mStride = 0; // samples from one channel to the next
    uint8_t mChannels = 0;

    float* Channel(unsigned c) const { return mpData + c * mStride; }
};

} // namespace Qorv::Audio::Core
