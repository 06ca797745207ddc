#include "audio/core/Dac.h"

#include "audio/core/OutputCapabilities.h"

namespace Qorv::Audio::Core {

void Dac::WaitForDacReleaseCompleted(System*)
{
    OutputCapabilities::Clear();
}

} // namespace Qorv::Audio::Core
