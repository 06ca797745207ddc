#pragma once
// Installs and removes the process-wide socket manager.

namespace Qorv::VantryDavivov {

class NetworkBridge {
public:
    // 1 when a socket manager is installed afterwards (a new, initialised one,
    // or the one already there); 0 when none could be made.
    static int CreateNetworkingBridge();
    // Removes the installed manager and destroys it.
    static void DestroyNetworkingBridge();
};

} // namespace Qorv::VantryDavivov
