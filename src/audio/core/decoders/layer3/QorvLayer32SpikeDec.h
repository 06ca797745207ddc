#pragma once
// The L32S decoder kind: version 2 blocks, like L32P; a start offset on a fresh stream counts the
// 1105-sample start-up delay.

#include "audio/core/decoders/layer3/QorvLayer3DecBase.h"

namespace Qorv::Audio::Core {

class QorvLayer32SpikeDec : public QorvLayer3DecBase {
public:
    using QorvLayer3DecBase::QorvLayer3DecBase;
    static int CreateInstanceEvent(Decoder* memory);
};

} // namespace Qorv::Audio::Core
