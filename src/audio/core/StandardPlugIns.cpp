#include "audio/core/StandardPlugIns.h"

namespace Qorv::Audio::Core {

std::span<PlugInDescRunTime* const> StandardRunTimePlugIns()
{
    return {};
}

} // namespace Qorv::Audio::Core
