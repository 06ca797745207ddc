#pragma once
// The in-house layer-3 block decoders (QL31, L32P, L32S): sound cut into
// blocks of one granule (576 samples per channel), each block one sub-block
// per core of one or two channels, decoded straight from the record with no
// reservoir. A fresh stream drops the filter bank's start-up delay (QL31) or
// leaves it to the sub-blocks' modes (L32P, L32S); a start offset skips whole
// blocks through the seek data.

#include "audio/core/decoders/Decoder.h"
#include "audio/core/decoders/layer3/QorvLayer3Core.h"

namespace Qorv::Audio::Core {

class QorvLayer3DecBase : public Decoder {
public:
    static constexpr int32_t kStartUpDelay = 1105;
    static constexpr unsigned kGranule = 576;

    using Decoder::Decoder;

    static unsigned GetSize(unsigned channels, unsigned* alignment);
    // Records the kind and allocates the cores and their synthesis state.
    static int CreateInstance(Decoder* decoder, uint32_t kind);
    static void ReleaseEvent(Decoder* decoder);
    // Decodes blocks until at least one sample results.
    static int DecodeEvent(Decoder* decoder, SampleBuffer* out, int count);

    // One sub-block of one core, of which `available` bytes may be read;
    // answers its length in bytes.
    int DecodeGranule(const uint8_t* data, int32_t available, float** rows, QorvLayer3Core* core,
        int* produced, int* dropped, int* skipped, unsigned channels);
    // Moves the read address over whole blocks for the record's start offset.
    void SkipBlocks(const DecoderInputBlock* block);

    DecoderInput mInput;
    QorvLayer3Core* mpCores = nullptr;
    int32_t mDelay = kStartUpDelay;
    int32_t mStartSkip = 0;
    uint8_t mCoresToReset = 0;
    uint8_t mFresh = 1;
    uint32_t mKind = 0;
    uint8_t mCoreCount = 0;

private:
    const uint8_t* SeekData(const DecoderInputBlock* block) const;
    // Writes a section of 16-bit samples into the rows from `at`.
    static void WriteSection(const uint8_t* samples, int32_t available, unsigned count, unsigned at,
        bool interleaved, float** rows, unsigned channels);
};

} // namespace Qorv::Audio::Core
