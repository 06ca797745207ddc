/*
 * A single file-scope table, filled the first time Get is called and reset by Clear.
 */
#include "audio/core/OutputCapabilities.h"

#include "platform/audio/AudioSink.h"

namespace Qorv::Audio::Core {

namespace {

OutputCapabilities sCapabilities;

} // namespace

OutputCapabilities& OutputCapabilities::Get()
{
    if (!sCapabilities.mbDetermined) {
        float rate = Platform::Audio::QueryHardwareSampleRate();
        sCapabilities.mRates[0] = rate > 0.0f ? rate : 44100.0f;
        sCapabilities.mRateCount = 1;
        sCapabilities.mbResampling = true;
        sCapabilities.mbDetermined = true;
    }
    return sCapabilities;
}

void OutputCapabilities::Clear()
{
    // Clear resets mbDetermined, so the next Get queries the hardware again.
    sCapabilities = OutputCapabilities();
}

} // namespace Qorv::Audio::Core
