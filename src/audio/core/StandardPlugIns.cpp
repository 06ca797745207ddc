#include "audio/core/StandardPlugIns.h"

#include "audio/core/Dac.h"
#include "audio/core/plugins/Send.h"
#include "audio/core/plugins/SubMix.h"

namespace Qorv::Audio::Core {

std::span<PlugInDescRunTime* const> StandardRunTimePlugIns()
{
    static PlugInDescRunTime* const sKinds[] = {
        Dac::GetPlugInDescRunTime(),
        Send::GetPlugInDescRunTime(),
        SubMix::GetPlugInDescRunTime(),
    };
    return sKinds;
}

} // namespace Qorv::Audio::Core
