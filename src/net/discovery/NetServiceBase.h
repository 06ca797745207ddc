#pragma once
// Shared part of the discovery responder (NetService) and browser
// (NetServiceBrowser): a datagram socket, one worker thread, a mutex held
// for each cycle of that thread, and this device's address and name.
//
// Discovery speaks fixed 128-byte datagrams on the multicast group
// 224.0.1.255, port 3007: a query holds a service type, an answer the record
// "type|name|port|host name". Text is padded with zero bytes.

#include "core/thread/IRunnable.h"
#include "core/thread/Mutex.h"
#include "platform/net/IPAddress.h"

#include <atomic>
#include <string>

namespace Qorv::Sockets {
class DatagramSocket;
}
namespace Qorv::Thread {
class Thread;
}

namespace Qorv::Bonjour {

inline constexpr int kDatagramSize = 128;
inline constexpr uint32_t kGroupAddress = 0xE00001FF; // 224.0.1.255
inline constexpr uint16_t kGroupPort = 3007;
inline constexpr char kSeparator = '|';

class NetServiceBase {
public:
    enum State { kStateBuilt = 0, kStateIdle = 1, kStatePublishing = 2, kStateBrowsing = 3 };

    NetServiceBase();
    virtual ~NetServiceBase();
    NetServiceBase(const NetServiceBase&) = delete;
    NetServiceBase& operator=(const NetServiceBase&) = delete;

    // Ends the worker thread (waiting until it has), then closes the socket.
    // Owners call it before deleting the object.
    virtual void stop();

    // The worker's loop; runs on the worker thread.
    virtual void _threadFunc() = 0;

    State getState() const { return m_eState; }
    // This device's local-network address (port 0; 0.0.0.0 when it has none)
    // and name, found when the object was built.
    const Sockets::IPAddress& getHostAddress() const { return m_AddressHost; }
    const std::string& getHostName() const { return m_HostNameBase; }
    // The group and port every query goes to.
    static Sockets::IPAddress groupAddress();

protected:
    // Starts the worker on `runnable` with this object; false when no thread.
    bool _ThreadStart(Thread::IRunnable* runnable, void* argument);
    // Sleeps `ms` on the discovery clock.
    static void _ThreadWait(int ms);
    // A datagram socket from the socket manager, created; null when none.
    static Sockets::DatagramSocket* makeSocket();
    static void releaseSocket(Sockets::DatagramSocket*& socket);
    // Reads one waiting datagram; its length, or -1 when none is waiting.
    int receive(char (&buffer)[kDatagramSize + 1], Sockets::Address& from);

    Sockets::DatagramSocket* m_pSocket = nullptr;
    Thread::Thread* m_pThread = nullptr;
    Thread::Mutex m_Mutex;
    State m_eState = kStateBuilt;
    std::string m_Record; // the responder's record; the browser's service type
    std::atomic<bool> m_bRunning {false};
    bool m_bLocal = false;
    bool m_bReported = false;
    bool m_bResolved = false;
    // This device's, computed per object: every object of one device gets
    // the same values, so nothing is shared between threads.
    Sockets::IPAddress m_AddressHost;
    std::string m_HostNameBase;
};

// Runs the discovery object given as the argument.
class NetBonjour_Serv : public Thread::IRunnable {
public:
    long Run(void* argument) override;
};

extern NetBonjour_Serv netService;
extern NetBonjour_Serv browseService;

} // namespace Qorv::Bonjour
