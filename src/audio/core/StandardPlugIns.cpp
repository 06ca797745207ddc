/*
 * Builds the fixed list of standard run-time plug-in descriptors and returns it as a span over one
 * function-local static array. The header says RegisterStandardRunTimePlugIns registers these
 * kinds in this order.
 */
#include "audio/core/StandardPlugIns.h"

#include "audio/core/Dac.h"
#include "audio/core/plugins/Gain.h"
#include "audio/core/plugins/Send.h"
#include "audio/core/plugins/ShapePlugIns.h"
#include "audio/core/plugins/SubMix.h"
#include "audio/core/sampleplayer/SamplePlayer.h"
#include "audio/core/sndplayer/SndPlayer1.h"

namespace Qorv::Audio::Core {

std::span<PlugInDescRunTime* const> StandardRunTimePlugIns()
{
    // The array is filled once, on the first call. Every later call returns a span over that same
    // array.
    static PlugInDescRunTime* const sKinds[] = {
        Dac::GetPlugInDescRunTime(),
        Gain::GetPlugInDescRunTime(),
        HighPassIir2::GetPlugInDescRunTime(),
        LowPassIir2::GetPlugInDescRunTime(),
        Pan2D1::GetPlugInDescRunTime(),
        Rechannel::GetPlugInDescRunTime(),
        Resample::GetPlugInDescRunTime(),
        SamplePlayer::GetPlugInDescRunTime(),
        Send::GetPlugInDescRunTime(),
        SndPlayer1::GetPlugInDescRunTime(),
        SubMix::GetPlugInDescRunTime(),
    };
    return sKinds;
}

} // namespace Qorv::Audio::Core
