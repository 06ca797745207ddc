#pragma once
// Uncompressed interleaved samples to planar floats: 8-, 16- and 24-bit
// integer PCM in the byte orders and signedness that sound files use, and
// 32-bit float. Unframed: each call decodes exactly the count asked for.

#include "audio/core/decoders/Decoder.h"

namespace Qorv::Audio::Core {

enum class PcmFormat {
    kPcm16Big, // P6B0
    kPcm16Little, // P6L0
    kPcm24Big, // P2B0
    kPcm24Little, // P2L0
    kPcm8Signed, // P8S0
    kPcm8Unsigned, // P8U0
    kFloat32Big, // F3B0
    kFloat32Little, // F3L0
    kFloatNative, // PFN0
};

template <PcmFormat F> class PcmDecoder : public Decoder {
public:
    using Decoder::Decoder;
    static int CreateInstanceEvent(Decoder* memory);
    static int DecodeEvent(Decoder* decoder, SampleBuffer* out, int count);
    static unsigned GetSize(unsigned, unsigned* alignment);

    DecoderInput mInput;
};

using Pcm16BigDec = PcmDecoder<PcmFormat::kPcm16Big>;
using Pcm16LittleDec = PcmDecoder<PcmFormat::kPcm16Little>;
using Pcm24BigDec = PcmDecoder<PcmFormat::kPcm24Big>;
using Pcm24LittleDec = PcmDecoder<PcmFormat::kPcm24Little>;
using Pcm8SignedDec = PcmDecoder<PcmFormat::kPcm8Signed>;
using Pcm8UnsignedDec = PcmDecoder<PcmFormat::kPcm8Unsigned>;
using Float32BigDec = PcmDecoder<PcmFormat::kFloat32Big>;
using Float32LittleDec = PcmDecoder<PcmFormat::kFloat32Little>;
using PcmFloatNativeDec = PcmDecoder<PcmFormat::kFloatNative>;

} // namespace Qorv::Audio::Core
