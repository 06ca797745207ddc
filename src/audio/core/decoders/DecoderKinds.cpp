/*
 * The engine's decoder descriptors, built once on the first call. RegisterAllDecoders walks them
 * in this order, so the last entry ends up at the head of the registry list.
 */
#include "audio/core/decoders/DecoderKinds.h"

namespace Qorv::Audio::Core {

std::span<DecoderDesc* const> AllDecoderKinds()
{
    static DecoderDesc* const sKinds[] = {
        QorvLayer31DecDesc(),
        QorvLayer32PcmDecDesc(),
        QorvLayer32SpikeDecDesc(),
        Layer3DecDesc(),
        Float32BigDesc(),
        Float32LittleDesc(),
        Pcm16BigDesc(),
        Pcm16LittleDesc(),
        Pcm24BigDesc(),
        Pcm24LittleDesc(),
        Pcm8SignedDesc(),
        Pcm8UnsignedDesc(),
        Xas1DecDesc(),
        PcmFloatNativeDesc(),
        QorvSpeexDecDesc(),
    };
    return sKinds;
}

} // namespace Qorv::Audio::Core
