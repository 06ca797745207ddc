#pragma once
// Speex in its ultra-wideband mode at 32000 Hz: one call decodes one 20 ms
// frame (640 samples) of every channel. For every frame the data holds one
// unit per channel: a length byte L and L bytes of Speex bit stream.

#include "audio/core/decoders/Decoder.h"

namespace Qorv::Audio::Core {

class QorvSpeexDec : public Decoder {
public:
    static constexpr unsigned kFrameSamples = 640;
    static constexpr int kStartUpDrop = 509;

    using Decoder::Decoder;
    static unsigned GetSize(unsigned channels, unsigned* alignment);
    static int CreateInstanceEvent(Decoder* memory);
    static void ReleaseEvent(Decoder* decoder);
    static int DecodeEvent(Decoder* decoder, SampleBuffer* out, int count);
    // Decodes the next unit into 640 floats for one channel.
    void DecodeChannel(unsigned channel, const uint8_t*& data, float* out);

    DecoderInput mInput;
    int32_t mStartUpDrop = kStartUpDrop;
    bool mbReset = true;
    void* mpBits = nullptr; // the library's bit reader
    void** mppStates = nullptr; // one decoder state per channel
};

} // namespace Qorv::Audio::Core
