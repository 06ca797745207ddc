#pragma once
// Descriptors of the engine's decoder kinds.

#include "audio/core/decoders/Decoder.h"

#include <span>

namespace Qorv::Audio::Core {

DecoderDesc* Float32BigDesc();
DecoderDesc* Float32LittleDesc();
DecoderDesc* Pcm16BigDesc();
DecoderDesc* Pcm16LittleDesc();
DecoderDesc* Pcm24BigDesc();
DecoderDesc* Pcm24LittleDesc();
DecoderDesc* Pcm8SignedDesc();
DecoderDesc* Pcm8UnsignedDesc();
DecoderDesc* PcmFloatNativeDesc();
DecoderDesc* Xas1DecDesc();
DecoderDesc* QorvSpeexDecDesc();
DecoderDesc* QorvLayer31DecDesc();
DecoderDesc* QorvLayer32PcmDecDesc();
DecoderDesc* QorvLayer32SpikeDecDesc();
DecoderDesc* Layer3DecDesc();

// QL31, L32P, L32S, MP30, F3B0, F3L0, P6B0, P6L0, P2B0, P2L0, P8S0, P8U0,
// Xas1, PFN0, Qsp0: the order in which they are registered.
std::span<DecoderDesc* const> AllDecoderKinds();

} // namespace Qorv::Audio::Core
