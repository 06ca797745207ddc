#pragma once
// The MP30 decoder kind: MPEG-1, MPEG-2 and MPEG-2.5 audio layer III frames,
// one whole frame per call (1152 samples per channel, 576 at the lower
// sampling frequencies). A block record carries whole frames back to back
// from its first header; the decoder does not search for sync words, keeps
// the main data of the frames in a 2048-byte reservoir ring and turns every
// frame it cannot decode into silence.

#include "audio/core/decoders/Decoder.h"
#include "audio/core/decoders/layer3/CMpegLayer3Base.h"
#include "audio/core/decoders/layer3/Layer3HeaderDecBase.h"

namespace Qorv::Audio::Core {

class Layer3Dec : public Decoder, public CMpegLayer3Base {
public:
    static constexpr uint32_t kRingBytes = 2048;

    using Decoder::Decoder;
    ~Layer3Dec() override = default;

    static unsigned GetSize(unsigned channels, unsigned* alignment);
    static int CreateInstanceEvent(Decoder* memory);
    // Decodes one frame into the staging rows; answers the samples per frame.
    static int DecodeEvent(Decoder* decoder, SampleBuffer* out, int count);

    // The header at the frame start: 0, or -1 when it is invalid.
    int GetHeader();
    // The same, then moves the frame's bit reader past the header.
    int DecodeHeader();
    // One frame into one row per channel: 0, or -1 when the frame fails.
    int Decode(float** out);

    DecoderInput mInput;
    const uint8_t* mpFrame = nullptr; // the current frame's header
    Layer3Header mHeader;
    uint16_t mFrameLength = 0;
    uint16_t mSamplesPerFrame = 1152;
    Layer3BitReader mBits; // over the current frame
    // The main-data reservoir.
    uint8_t mRing[kRingBytes] = {};
    uint32_t mWriteIndex = 0;
    uint32_t mReadBit = 0; // the reader's position in bits
    uint32_t mAppended = 0; // bytes appended, less 2048 each time the reader passed 2048
    uint32_t mAvailable = 0;

private:
    bool ReadSideInfo(unsigned* mainDataBegin);
    // Appends the frame's main data; false when the frame is too short for it.
    bool AppendMainData(uint32_t sideBytes);
    void ResetReservoir();
};

} // namespace Qorv::Audio::Core
