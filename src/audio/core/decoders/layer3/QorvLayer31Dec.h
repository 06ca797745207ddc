#pragma once
// The QL31 decoder kind: version 1 blocks (a marker byte, the coded granule, an optional section of
// 16-bit samples); a fresh stream drops the first 1105 samples.

#include "audio/core/decoders/layer3/QorvLayer3DecBase.h"

namespace Qorv::Audio::Core {

class QorvLayer31Dec : public QorvLayer3DecBase {
public:
    using QorvLayer3DecBase::QorvLayer3DecBase;
    static int CreateInstanceEvent(Decoder* memory);
};

} // namespace Qorv::Audio::Core
