#pragma once
// Shared pieces of the audio decoders' fuzz targets.

#include "audio/core/System.h"
#include "audio/core/decoders/Decoder.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace FuzzAudio {

using namespace Qorv::Audio::Core;

// One engine for every input of a run.
inline System* TheSystem()
{
    static System* system
        = System::CreateInstance(Qorv::Allocator::ICoreAllocator::GetDefaultAllocator(), 0x1000);
    return system;
}

// Pulls the decoder's samples `stride` at a time (at most `pulls` times);
// aborts on a sample that is not finite.
inline void PullFinite(Decoder* decoder, unsigned channels, unsigned stride, int pulls)
{
    std::vector<float> rows(size_t(channels) * stride);
    SampleBuffer out {TheSystem(), rows.data(), 0, uint16_t(stride), uint8_t(channels)};
    for (int guard = 0; guard < pulls; ++guard) {
        if (DecoderBaseModule::DecodeImpl(decoder, &out, int(stride)) == 0) {
            break;
        }
        for (float v : rows) {
            if (!std::isfinite(v)) {
                std::abort();
            }
        }
    }
}

} // namespace FuzzAudio
