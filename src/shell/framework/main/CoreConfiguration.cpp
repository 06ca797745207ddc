#include "shell/framework/main/CoreConfiguration.h"

#include <new>

namespace Qorv::Brisel {

void* CoreConfiguration::AsInterface(uint32_t id)
{
    if (id == kIosInterfaceId || id == kBaseInterfaceId || id == kRefCountedInterfaceId)
        return this;
    return nullptr;
}

CoreConfiguration* GetCoreConfiguration()
{
    // Never destroyed: framework objects may ask during static destruction.
    struct Instance : CoreConfiguration { };
    static Instance* instance = new (std::nothrow) Instance;
    return instance;
}

} // namespace Qorv::Brisel
