/*
 * Creates the L32S decoder kind over QorvLayer3DecBase, passing its FourCc to CreateInstance, and
 * registers its descriptor.
 */
#include "audio/core/decoders/layer3/QorvLayer32SpikeDec.h"

#include "audio/core/AudioTypes.h"
#include "audio/core/decoders/DecoderKinds.h"

namespace Qorv::Audio::Core {

int QorvLayer32SpikeDec::CreateInstanceEvent(Decoder* memory)
{
    return CreateInstance(Decoder::Construct<QorvLayer32SpikeDec>(memory), FourCc("L32S"));
}

DecoderDesc* QorvLayer32SpikeDecDesc()
{
    // Only the creation event and the FourCc set this descriptor apart from the other base kinds.
    static DecoderDesc desc {&QorvLayer3DecBase::GetSize, &QorvLayer32SpikeDec::CreateInstanceEvent,
        &QorvLayer3DecBase::ReleaseEvent, &QorvLayer3DecBase::DecodeEvent, nullptr, FourCc("L32S"),
        576, 0};
    return &desc;
}

} // namespace Qorv::Audio::Core
