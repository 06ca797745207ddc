#pragma once
// The L32P decoder kind: version 2 blocks (a length head, an optional extension with a mode, sample
// position and count); a start offset skips plain blocks.

#include "audio/core/decoders/layer3/QorvLayer3DecBase.h"

namespace Qorv::Audio::Core {

class QorvLayer32PcmDec : public QorvLayer3DecBase {
public:
    using QorvLayer3DecBase::QorvLayer3DecBase;
    static int CreateInstanceEvent(Decoder* memory);
};

} // namespace Qorv::Audio::Core
