/*
 * Creates the L32P decoder kind over QorvLayer3DecBase, passing its FourCc to CreateInstance, and
 * registers its descriptor.
 */
#include "audio/core/decoders/layer3/QorvLayer32PcmDec.h"

#include "audio/core/AudioTypes.h"
#include "audio/core/decoders/DecoderKinds.h"

namespace Qorv::Audio::Core {

int QorvLayer32PcmDec::CreateInstanceEvent(Decoder* memory)
{
    return CreateInstance(Decoder::Construct<QorvLayer32PcmDec>(memory), FourCc("L32P"));
}

DecoderDesc* QorvLayer32PcmDecDesc()
{
    // The size, release and decode events are shared with the other QorvLayer3DecBase kinds.
    static DecoderDesc desc {&QorvLayer3DecBase::GetSize, &QorvLayer32PcmDec::CreateInstanceEvent,
        &QorvLayer3DecBase::ReleaseEvent, &QorvLayer3DecBase::DecodeEvent, nullptr, FourCc("L32P"),
        576, 0};
    return &desc;
}

} // namespace Qorv::Audio::Core
