/*
 * Discovery base that the browser shares: the constructor records this device's local address
 * (with port 0) and its machine name. _ThreadStart runs a worker thread on a NetBonjour_Serv,
 * whose Run casts the argument back and calls the object's _threadFunc. That loop reads the socket
 * from makeSocket through receive, which polls without waiting. stop is the only way down: it
 * clears m_bRunning, waits for the worker, destroys the thread, and only then releases the socket.
 */
#include "net/discovery/NetServiceBase.h"

#include "core/thread/Thread.h"
#include "core/thread/ThreadFactory.h"
#include "net/discovery/DiscoveryClock.h"
#include "net/vNetFuns.h"
#include "platform/net/DatagramSocket.h"
#include "platform/net/Manager.h"

namespace Qorv::Bonjour {

// Stateless runnables: the argument given to Begin picks the object, so one instance can serve any
// number of objects; the browser starts its thread on browseService.
NetBonjour_Serv netService;
NetBonjour_Serv browseService;

long NetBonjour_Serv::Run(void* argument)
{
    static_cast<NetServiceBase*>(argument)->_threadFunc();
    return 0;
}

NetServiceBase::NetServiceBase()
{
    const std::string interfaceName = vNetFuns::getInterfaceName();
    // When the interface has no local address, the default IPAddress is kept instead of a partly
    // filled one.
    if (!Sockets::IPAddress::GetLocalNetworkAddress(interfaceName.c_str(), m_AddressHost))
        m_AddressHost = Sockets::IPAddress();
    // Port 0 lets a Bind to this address take any free port.
    m_AddressHost.mPort = 0;
    // Zero-filled, so the name is empty if the call writes nothing.
    char name[kDatagramSize] = {};
    Sockets::IPAddress::GetCurrentMachineName(name, sizeof name);
    m_HostNameBase = name;
}

NetServiceBase::~NetServiceBase()
{
    // Inside a destructor, virtual calls resolve to this class, so this runs NetServiceBase::stop
    // even for a derived object.
    stop();
}

Sockets::IPAddress NetServiceBase::groupAddress()
{
    Sockets::IPAddress group;
    group.SetIPv4Host(kGroupAddress);
    group.SetPortHost(kGroupPort);
    return group;
}

void NetServiceBase::stop()
{
    // No thread means nothing runs. A socket made before a failed start is released by the caller.
    if (m_pThread == nullptr)
        return;
    // Must come before the wait: the worker loop ends only once it sees this flag cleared.
    m_bRunning = false;
    // Each cycle ends within tens of milliseconds; the socket stays open
    // until the thread that uses it has ended.
    m_pThread->WaitForEnd(Thread::kTimeoutNone);
    m_eState = kStateIdle;
    // The thread is destroyed only after it has ended, and the socket after that, because the
    // worker reads it until its last cycle.
    Thread::ThreadFactory::DestroyThread(m_pThread);
    m_pThread = nullptr;
    releaseSocket(m_pSocket);
}

bool NetServiceBase::_ThreadStart(Thread::IRunnable* runnable, void* argument)
{
    // On every failure m_pThread is left null, so a later stop treats the object as not running.
    m_pThread = Thread::ThreadFactory::CreateThread();
    if (m_pThread == nullptr)
        return false;
    if (m_pThread->Begin(
            runnable, argument, nullptr, Thread::Thread::GetGlobalRunnableClassUserWrapper())
        == Thread::kThreadIdInvalid) {
        Thread::ThreadFactory::DestroyThread(m_pThread);
        m_pThread = nullptr;
        return false;
    }
    return true;
}

void NetServiceBase::_ThreadWait(int ms)
{
    DiscoveryClock::WaitMs(ms);
}

Sockets::DatagramSocket* NetServiceBase::makeSocket()
{
    Sockets::Manager* manager = Sockets::GetManager();
    auto* socket = static_cast<Sockets::DatagramSocket*>(
        manager != nullptr ? manager->CreateSocket(Sockets::kSocketTypeDatagram) : nullptr);
    // A socket whose Create fails is released, and releaseSocket nulls the local pointer, so the
    // caller gets null.
    if (socket != nullptr && !socket->Create())
        releaseSocket(socket);
    return socket;
}

// Takes the pointer by reference and nulls it, so a second call, or one on a member already
// released, returns at once.
void NetServiceBase::releaseSocket(Sockets::DatagramSocket*& socket)
{
    if (socket == nullptr)
        return;
    socket->Close();
    socket->Release();
    socket = nullptr;
}

int NetServiceBase::receive(char (&buffer)[kDatagramSize + 1], Sockets::Address& from)
{
    // Zero wait: a cycle never blocks here, and -1 tells the caller to stop reading for this
    // cycle.
    if (m_pSocket == nullptr || !m_pSocket->IsWaitingDataAvailable(0))
        return -1;
    // At most kDatagramSize bytes are read, so index kDatagramSize stays free for the terminator.
    // A full 128-byte datagram ends at buffer[128]; a failed read leaves an empty string.
    const int n = m_pSocket->Read(buffer, kDatagramSize, from, 0);
    buffer[n > 0 ? n : 0] = '\0';
    return n;
}

} // namespace Qorv::Bonjour
