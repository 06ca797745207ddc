/*
 * Provides the single process-wide application object, constructed on the first call to Shared.
 */
#include "shell/framework/host/PlatformApplication.h"

namespace Qorv::Brisel {

PlatformApplication& PlatformApplication::Shared()
{
    static PlatformApplication application;
    return application;
}

} // namespace Qorv::Brisel
