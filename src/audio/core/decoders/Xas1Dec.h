#pragma once
// XAS ADPCM: four-bit codes with a second-order predictor. A block covers 128
// samples of every channel: one 76-byte channel block per channel, each four
// columns of 32 samples (a 4-byte column header, then 15 rows of one byte
// per column, high nibble first).

#include "audio/core/decoders/Decoder.h"

namespace Qorv::Audio::Core {

class Xas1Dec : public Decoder {
public:
    static constexpr unsigned kChannelBlockBytes = 76;
    static constexpr unsigned kBlockSamples = 128;
    static const float sFilterPairs[4][2];
    static const float sShiftMulLut[13];

    using Decoder::Decoder;
    static unsigned GetSize(unsigned channels, unsigned* alignment);
    static int CreateInstanceEvent(Decoder* memory);
    // Decodes exactly one block; `count` is ignored.
    static int DecodeEvent(Decoder* decoder, SampleBuffer* out, int count);
    // One channel block into 128 floats.
    static void DecodeChannel(const uint8_t* in, float* out);

    DecoderInput mInput;
};

} // namespace Qorv::Audio::Core
