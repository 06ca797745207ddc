#pragma once
// The process-wide socket manager that makes socket objects. The application
// installs one at start (SetManager) and removes it at the end; any thread
// may read the current one.

#include "platform/net/SocketTypes.h"

namespace Qorv::Sockets {

class Socket;

class Manager {
public:
    Manager() = default;
    virtual ~Manager() = default;
    Manager(const Manager&) = delete;
    Manager& operator=(const Manager&) = delete;

    virtual bool Init();
    virtual bool Shutdown();
    virtual int GetMaxSockets() { return 65535; }
    virtual int GetLastError() { return 0; }
    virtual bool IsNetworkConnected(const char*, bool) { return true; }
    // A new StreamSocket (3) or DatagramSocket (2) with a reference count of
    // 1; null for another type or when memory runs out.
    virtual Socket* CreateSocket(SocketType type);

    bool IsInitialized() const { return m_bInitialized; }

private:
    bool m_bInitialized = false;
};

Manager* GetManager();
// Installs `manager` (may be null) and returns the previous one.
Manager* SetManager(Manager* manager);

} // namespace Qorv::Sockets
