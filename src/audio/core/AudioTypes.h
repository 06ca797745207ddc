#pragma once
// Shared constants and small helpers of the audio engine.

#include "core/allocator/ICoreAllocator.h"

#include <cstdint>

namespace Qorv::Audio::Core {

using Allocator::ICoreAllocator;

// Samples per channel in one mixer frame.
inline constexpr unsigned kFrameSamples = 256;
// Samples over which gain, pan, pause and silence changes ramp.
inline constexpr unsigned kRampSamples = 64;
// Channel buffers of one mixer pool; a voice carries at most this many channels.
inline constexpr unsigned kMixerBufferCount = 64;
// Most channels a kernel maps, pans or mixes into a submix.
inline constexpr unsigned kMaxKernelChannels = 8;

// A four-character code: the first character is the most significant byte.
constexpr uint32_t FourCc(const char (&text)[5])
{
    return (uint32_t(uint8_t(text[0])) << 24) | (uint32_t(uint8_t(text[1])) << 16)
        | (uint32_t(uint8_t(text[2])) << 8) | uint32_t(uint8_t(text[3]));
}

constexpr uint32_t RoundUp(uint32_t value, uint32_t multiple)
{
    return (value + multiple - 1) / multiple * multiple;
}

} // namespace Qorv::Audio::Core
