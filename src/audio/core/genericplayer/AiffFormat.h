#pragma once
// AIFF: a "FORM" chunk of form type "AIFF" holding a "COMM" chunk (channels,
// frames, bits, rate as an 80-bit extended number) before an "SSND" chunk of
// big-endian signed interleaved samples. Everything before the samples must
// lie within the first 4096 bytes.

#include "audio/core/genericplayer/GenericFormatRegistry.h"

namespace Qorv::Audio::Core {

// The double value of a big-endian IEEE 754 80-bit extended number.
double ConvertFromIeeeExtended(const uint8_t* bytes);

class AiffFormat {
public:
    static constexpr uint32_t kHeaderLimit = 4096;

    // Parser state a reader provides (8 bytes).
    struct State {
        int32_t mFramesLeft;
        uint8_t mStage; // 0 header, 1 sample data, 2 done
        uint8_t mChannels;
        uint8_t mBits;
        uint8_t mFirstHandedOut;
    };

    static int IdentifyFn(const uint8_t* data, uint32_t length);
    // The offset of the first sample (above 0), 0 when more bytes are needed,
    // -1 when the file cannot be played. The outputs are optional.
    static int ParseHeaderChunk(const uint8_t* data, uint32_t length, double* rate, int32_t* frames,
        int32_t* channels, int32_t* bits);
    static int ParseChunkFn(
        void* state, const uint8_t* data, uint32_t length, uint32_t maximum, uint32_t* chunkSize);
    static int ParseDataFn(void* state, const uint8_t* data, uint32_t length, const uint8_t** block,
        uint32_t* blockBytes, uint32_t* blockFrames, uint8_t* isFirst, GenericFileInfo* info);

    static const GenericFormatDesc sGenericFormatDesc;
};

} // namespace Qorv::Audio::Core
