/*
 * Creates, initialises and installs the process-wide socket manager, and later uninstalls and
 * deletes it. An allocation or Init that fails leaves nothing installed.
 */
#include "net/NetworkBridge.h"

#include "platform/net/Manager.h"

#include <new>

namespace Qorv::VantryDavivov {

int NetworkBridge::CreateNetworkingBridge()
{
    if (Sockets::GetManager() != nullptr)
        return 1;
    auto* manager = new (std::nothrow) Sockets::Manager();
    if (manager == nullptr)
        return 0;
    if (!manager->Init()) {
        delete manager;
        return 0;
    }
    Sockets::SetManager(manager);
    return 1;
}

void NetworkBridge::DestroyNetworkingBridge()
{
    // SetManager hands back the manager it replaces, so this deletes the installed one; with none
    // installed, deleting null does nothing.
    delete Sockets::SetManager(nullptr);
}

} // namespace Qorv::VantryDavivov
