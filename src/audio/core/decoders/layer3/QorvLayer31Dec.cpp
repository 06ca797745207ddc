/*
 * Creates the QL31 decoder kind over QorvLayer3DecBase and registers its descriptor.
 */
#include "audio/core/decoders/layer3/QorvLayer31Dec.h"

#include "audio/core/AudioTypes.h"
#include "audio/core/decoders/DecoderKinds.h"

namespace Qorv::Audio::Core {

int QorvLayer31Dec::CreateInstanceEvent(Decoder* memory)
{
    return CreateInstance(Decoder::Construct<QorvLayer31Dec>(memory), FourCc("QL31"));
}

DecoderDesc* QorvLayer31DecDesc()
{
    // Size, release and decode come from the base; only creation, through its FourCc, differs.
    static DecoderDesc desc {&QorvLayer3DecBase::GetSize, &QorvLayer31Dec::CreateInstanceEvent,
        &QorvLayer3DecBase::ReleaseEvent, &QorvLayer3DecBase::DecodeEvent, nullptr, FourCc("QL31"),
        576, 0};
    return &desc;
}

} // namespace Qorv::Audio::Core
