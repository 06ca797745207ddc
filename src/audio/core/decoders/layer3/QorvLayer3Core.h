#pragma once
// One core of the in-house layer-3 decoder: decodes the coded granules of
// one or two channels (no frame header, no reservoir), keeping the filter
// bank state and the previous granule's scale factors between granules.

#include "audio/core/decoders/layer3/CMpegLayer3Base.h"

namespace Qorv::Audio::Core {

class QorvLayer3Core : public CMpegLayer3Base {
public:
    // Allocates the synthesis state; false on failure.
    bool Init(System* system, unsigned channels);
    // The state of a fresh stream.
    void Reset();
    // Decodes one coded granule from `size` bytes (reads past them see
    // zeros) into 576 samples per row; records the bytes it used.
    void Decode(const uint8_t* data, uint32_t size, float** rows);

    uint32_t mBytesUsed = 0;
    uint16_t mSamplesPerGranule = 576;
};

} // namespace Qorv::Audio::Core
