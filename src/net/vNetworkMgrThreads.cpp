#include "net/vNetworkMgrThreads.h"

#include "core/trace/TracePoint.h"
#include "net/NetworkConnection.h"
#include "net/SystemPacket.h"
#include "net/TimeoutPacket.h"
#include "net/vNetworkMgr.h"
#include "platform/net/SocketPoller.h"
#include "platform/net/SocketTypes.h"
#include "platform/net/StreamSocket.h"
#include "platform/net/WakeEvent.h"
#include "platform/os/Clock.h"
#include "platform/os/Sleep.h"

#include <cstring>
#include <new>

vNetworkMgrThreads::Runnable vNetworkMgrThreads::s_Update(&vNetworkMgrThreads::updateThread);
vNetworkMgrThreads::Runnable vNetworkMgrThreads::s_Listen(&vNetworkMgrThreads::serverListen);
vNetworkMgrThreads::Runnable vNetworkMgrThreads::s_ServerClient(
    &vNetworkMgrThreads::serverClientListen);
vNetworkMgrThreads::Runnable vNetworkMgrThreads::s_Client(&vNetworkMgrThreads::clientListen);

using Qorv::Sockets::kIOTypeRead;
using Qorv::Sockets::kIOTypeWrite;

namespace {

using Conn = NetworkConnection;

// How long a connection thread sleeps when nothing happens: short enough
// for keep-alive answers and time-outs, long enough to cost nothing.
constexpr int kPassMs = 100;
// The update thread's tick: the countdowns it keeps are read once a frame.
constexpr int kTickMs = 30;
constexpr int kMostReads = 999;
constexpr int kMostReadsLowMemory = 5;
// A client whose host is lost waits this many passes for the session to
// take the packets still queued before it reports the loss.
constexpr int kDrainPasses = 100;

struct Pair {
    vNetworkMgr* m_pManager;
    Conn* m_pConnection;
};

int passMs()
{
    const int ms = int(float(kPassMs) / vNetworkMgr::getClockScale());
    return ms < 1 ? 1 : ms;
}

bool ringHolds(const Conn* c)
{
    vNetworkMgr::s_tTxQueueMutex.Lock();
    const bool holds = c->m_usUsedSlots > 0;
    vNetworkMgr::s_tTxQueueMutex.Unlock();
    return holds;
}

} // namespace

// The parts of a connection's pass that every loop shares.
class ConnectionPass {
public:
    ConnectionPass(vNetworkMgr& manager, Conn* c, bool pending)
        : m_Manager(manager)
        , m_pConn(c)
        , m_bPending(pending)
    {
    }

    // Answers a keep-alive a second after it arrived; marks a connection
    // whose deadline passed.
    void keepAliveAndDeadline()
    {
        const float clock = m_Manager.getClock();
        const float deadline = m_pConn->deadline();
        if (m_pConn->hasFlag(Conn::kFlagKeepAliveDue)
            && deadline - vNetworkMgr::kTimeoutSeconds + vNetworkMgr::kKeepAliveSeconds < clock) {
            m_Manager.txPacket(&m_KeepAlive, m_pConn);
            m_pConn->clearFlag(Conn::kFlagKeepAliveDue);
        }
        if (deadline < clock)
            m_pConn->setFlag(Conn::kFlagTimedOut);
    }

    // Reads what is waiting and cuts it into packets. False when the
    // connection has ended (end of stream, read error, or bytes that cannot
    // be a packet).
    bool receive()
    {
        Conn::ReceiveBuffer& in = *m_pConn->m_pReceive;
        const int most = vNetworkMgr::s_lowMemoryDevice ? kMostReadsLowMemory : kMostReads;
        int count = 0;
        bool ended = false;
        for (int reads = 0; reads < most && in.m_iFill + count < Conn::kReceiveSize; ++reads) {
            const int n = m_pConn->m_pSocket->Read(
                in.m_Data + in.m_iFill + count, Conn::kReceiveSize - in.m_iFill - count, 0);
            // A socket with nothing to give yet is not at its end.
            const int error = *m_pConn->m_pSocket->GetLastError();
            ended = n == 0
                || (n < 0 && error != Qorv::Sockets::kErrorWouldBlock
                    && error != Qorv::Sockets::kErrorInterrupted);
            if (n <= 0)
                break;
            count += n;
            if (!m_pConn->m_pSocket->IsWaitingDataAvailable(0))
                break;
        }
        if (count == 0)
            return !ended;
        in.m_iFill += count;
        if (m_bPending && m_pConn->m_uRemoteNetId == 0 && in.m_iFill >= 9) {
            // The sender of the first header names the peer.
            uint32_t id = 0;
            for (int b = 0; b < 4; ++b)
                id |= uint32_t(uint8_t(in.m_Data[5 + b])) << (8 * b);
            m_pConn->m_uRemoteNetId = id;
        }
        return parse();
    }

    // Writes the queued packets, oldest first, as far as the socket takes
    // them (a burst of packets leaves the ring in one pass). False when the
    // connection failed.
    bool write()
    {
        vNetworkMgr::s_tConnectionMutex.Lock();
        vNetworkMgr::s_tTxQueueMutex.Lock();
        int n = 0;
        for (int before = -1;
             n >= 0 && m_pConn->m_usUsedSlots > 0 && m_pConn->m_usUsedSlots != before;) {
            before = m_pConn->m_usUsedSlots;
            n = m_Manager.connectionWrite(m_pConn);
        }
        vNetworkMgr::s_tTxQueueMutex.Unlock();
        vNetworkMgr::s_tConnectionMutex.Unlock();
        return n >= 0;
    }

    // Waits for the socket (and the wake event) up to one pass; the IOType
    // bits found.
    int wait(bool wantRead)
    {
        m_Poller.Clear();
        const int types = (wantRead ? kIOTypeRead : 0) | (ringHolds(m_pConn) ? kIOTypeWrite : 0);
        const size_t socket = m_Poller.Add(m_pConn->m_pSocket, types);
        m_Poller.Add(m_pConn->m_pWake);
        if (m_Poller.Wait(passMs()) <= 0)
            return 0;
        m_pConn->m_pWake->Drain();
        return m_Poller.Ready(socket) & types;
    }

private:
    bool parse()
    {
        Conn::ReceiveBuffer& in = *m_pConn->m_pReceive;
        const unsigned version = m_bPending ? vPacket::kNetVersion : m_pConn->peerNetVersion();
        int position = 0;
        while (position < in.m_iFill) {
            int used = 0;
            const int r = m_Manager.enqueuePacket(
                in.m_Data + position, in.m_iFill - position, used, version, m_pConn->m_uId);
            if (r < 0)
                return false;
            if (r != 1 || used <= 0)
                break;
            position += used;
        }
        if (position > 0) {
            std::memmove(in.m_Data, in.m_Data + position, size_t(in.m_iFill - position));
            in.m_iFill -= position;
        }
        return true;
    }

    vNetworkMgr& m_Manager;
    Conn* m_pConn;
    bool m_bPending;
    TimeoutPacket m_KeepAlive;
    Qorv::Sockets::SocketPoller m_Poller;
};

bool vNetworkMgrThreads::start(
    vNetworkMgr* manager, Runnable* runnable, NetworkConnection* connection)
{
    auto* pair = new (std::nothrow) Pair {manager, connection};
    if (pair == nullptr)
        return false;
    // Counted before it starts, so the destructor never misses it.
    ++manager->m_iConnectionThreads;
    if (manager->startThread(runnable, pair, connection))
        return true;
    --manager->m_iConnectionThreads;
    delete pair;
    return false;
}

void vNetworkMgrThreads::sleepMs(int ms)
{
    const float scaled = float(ms) / vNetworkMgr::getClockScale();
    Platform::Os::SleepNanoseconds(int64_t(scaled * 1e6f));
}

long vNetworkMgrThreads::updateThread(void* argument)
{
    auto& manager = *static_cast<vNetworkMgr*>(argument);
    uint64_t last = Platform::Os::MonotonicNanoseconds();
    while (manager.m_bUpdateTime) {
        const uint64_t now = Platform::Os::MonotonicNanoseconds();
        const float elapsed = float(double(now - last) / 1e9) * vNetworkMgr::getClockScale();
        last = now;
        for (std::atomic<float>* countdown :
            {&manager.m_fLostHostCountdown, &manager.m_fAdmissionHoldCountdown}) {
            const float value = countdown->load();
            if (value > 0.0f)
                countdown->store(value - elapsed < 0.0f ? 0.0f : value - elapsed);
        }
        Platform::Os::SleepNanoseconds(int64_t(kTickMs) * 1000000);
    }
    return 0;
}

namespace {

// Ends a pending connection the listener served.
void discardPending(vNetworkMgr& manager, Conn*& head, Conn* c)
{
    head = vNetFuns::removeConnection(c, head);
    vNetworkMgr::s_tBaseSetMutex.Lock();
    vNetworkMgr::s_tBaseSetMutex.Unlock();
    manager.destroyConnection(c);
}

} // namespace

long vNetworkMgrThreads::serverListen(void* argument)
{
    const Pair pair = *static_cast<Pair*>(argument);
    delete static_cast<Pair*>(argument);
    vNetworkMgr& manager = *pair.m_pManager;
    Conn* listening = pair.m_pConnection;
    vNetworkMgr::s_tConnectionMutex.Lock();
    manager.m_pActive = vNetFuns::enqueueConnection(listening, manager.m_pActive);
    vNetworkMgr::s_tConnectionMutex.Unlock();
    Qorv::Sockets::SocketPoller poller;
    // Each pending connection keeps its own pass state (and receive buffer).
    while (listening->hasFlag(Conn::kFlagOpen) && !manager.m_bStopHosting) {
        vNetworkMgr::s_tBaseSetMutex.Lock();
        vNetworkMgr::s_tBaseSetMutex.Unlock();
        // One wait for the listening socket, every pending connection and
        // every pending connection's wake event.
        poller.Clear();
        poller.Add(listening->m_pSocket, kIOTypeRead);
        poller.Add(listening->m_pWake);
        vNetworkMgr::s_tConnectionMutex.Lock();
        for (Conn* c = manager.m_pPending; c != nullptr; c = c->m_pNext) {
            const bool room = c->m_pReceive->m_iFill < Conn::kReceiveSize;
            poller.Add(c->m_pSocket, (room ? kIOTypeRead : 0) | (ringHolds(c) ? kIOTypeWrite : 0));
            poller.Add(c->m_pWake);
        }
        vNetworkMgr::s_tConnectionMutex.Unlock();
        poller.Wait(passMs());
        listening->m_pWake->Drain();
        if ((poller.Ready(0) & kIOTypeRead) != 0)
            acceptOne(manager);
        servePending(manager);
    }
    vNetworkMgr::s_tConnectionMutex.Lock();
    manager.m_pActive = vNetFuns::removeConnection(listening, manager.m_pActive);
    // Connections never admitted end with the listener.
    while (manager.m_pPending != nullptr)
        discardPending(manager, manager.m_pPending, manager.m_pPending);
    vNetworkMgr::s_tConnectionMutex.Unlock();
    manager.destroyConnection(listening);
    manager.flushReceived();
    --manager.m_iConnectionThreads;
    return 0;
}

void vNetworkMgrThreads::acceptOne(vNetworkMgr& manager)
{
    Conn* listening = nullptr;
    vNetworkMgr::s_tConnectionMutex.Lock();
    listening = vNetFuns::findConnection(0, manager.m_pActive);
    vNetworkMgr::s_tConnectionMutex.Unlock();
    Conn* c = manager.newConnection(++vNetworkMgr::s_uiClientIdCounter);
    if (c == nullptr || listening == nullptr) {
        manager.destroyConnection(c);
        return;
    }
    if (vNetFuns::vAccept(&c->m_pSocket, listening->m_pSocket, c->m_Address) != 0) {
        manager.destroyConnection(c);
        return;
    }
    // Accepted sockets get the transport's options too: a write never blocks
    // the thread that holds the rings' lock.
    c->m_pSocket->SetNonBlockingOption(true);
    c->m_pSocket->SetSendDelayOption(true);
    c->setDeadline(manager.getClock() + vNetworkMgr::kTimeoutSeconds);
    vNetworkMgr::s_tConnectionMutex.Lock();
    manager.m_pPending = vNetFuns::enqueueConnection(c, manager.m_pPending);
    vNetworkMgr::s_tBaseSetMutex.Lock();
    vNetworkMgr::s_tBaseSetMutex.Unlock();
    vNetworkMgr::s_tConnectionMutex.Unlock();
}

void vNetworkMgrThreads::servePending(vNetworkMgr& manager)
{
    vNetworkMgr::s_tConnectionMutex.Lock();
    Conn* next = nullptr;
    for (Conn* c = manager.m_pPending; c != nullptr; c = next) {
        next = c->m_pNext;
        c->m_pWake->Drain();
        ConnectionPass pass(manager, c, true);
        pass.keepAliveAndDeadline();
        const int ready = c->m_pSocket->IsReadableAndOrWritable(
            (c->m_pReceive->m_iFill < Conn::kReceiveSize ? kIOTypeRead : 0)
                | (ringHolds(c) ? kIOTypeWrite : 0),
            0);
        bool ended = (ready & kIOTypeRead) != 0 && !pass.receive();
        if (!ended && (ready & kIOTypeWrite) != 0)
            ended = !pass.write();
        // A connection the host turned away ends once its answer is out.
        const bool refused = c->hasFlag(Conn::kFlagRemovalQueued) && !ringHolds(c);
        if (ended || refused || c->hasFlag(Conn::kFlagTimedOut))
            discardPending(manager, manager.m_pPending, c);
    }
    vNetworkMgr::s_tConnectionMutex.Unlock();
}

long vNetworkMgrThreads::serverClientListen(void* argument)
{
    const Pair pair = *static_cast<Pair*>(argument);
    delete static_cast<Pair*>(argument);
    vNetworkMgr& manager = *pair.m_pManager;
    Conn* c = pair.m_pConnection;
    {
        TimeoutPacket first;
        manager.txPacket(&first, c->m_uId, vNetworkMgr::kTxOnly);
    }
    c->setDeadline(manager.getClock() + vNetworkMgr::kTimeoutSeconds);
    ConnectionPass pass(manager, c, false);
    while (c->hasFlag(Conn::kFlagOpen)) {
        if (c->hasFlag(Conn::kFlagRemovalQueued) && !ringHolds(c))
            break;
        pass.keepAliveAndDeadline();
        if (c->hasFlag(Conn::kFlagTimedOut) || manager.m_bStopHosting)
            break;
        const int ready = pass.wait(c->m_pReceive->m_iFill < Conn::kReceiveSize);
        if ((ready & kIOTypeRead) != 0 && !pass.receive())
            break;
        if ((ready & kIOTypeWrite) != 0 && !pass.write())
            break;
    }
    vNetworkMgr::s_tConnectionMutex.Lock();
    if (!c->hasFlag(Conn::kFlagRemovalQueued) && c->hasFlag(Conn::kFlagOpen))
        manager.serverDropClient(c, 0);
    manager.m_pActive = vNetFuns::removeConnection(c, manager.m_pActive);
    vNetworkMgr::s_tConnectionMutex.Unlock();
    manager.destroyConnection(c);
    --manager.m_iConnectionThreads;
    return 0;
}

long vNetworkMgrThreads::clientListen(void* argument)
{
    const Pair pair = *static_cast<Pair*>(argument);
    delete static_cast<Pair*>(argument);
    vNetworkMgr& manager = *pair.m_pManager;
    Conn* c = pair.m_pConnection;
    c->setDeadline(manager.getClock() + vNetworkMgr::kTimeoutSeconds);
    ConnectionPass pass(manager, c, false);
    while (c->hasFlag(Conn::kFlagOpen)) {
        pass.keepAliveAndDeadline();
        if (c->hasFlag(Conn::kFlagTimedOut) || manager.m_bStopClient)
            break;
        const int ready = pass.wait(true);
        if ((ready & kIOTypeRead) != 0 && !pass.receive())
            break;
        if ((ready & kIOTypeWrite) != 0 && !pass.write())
            break;
    }
    // The session takes what arrived before it hears the host is lost
    // (unless the client was told to stop: then nobody is taking them).
    for (int i = 0; i < kDrainPasses && !manager.m_bStopClient && manager.hasReceived(); ++i)
        sleepMs(kPassMs);
    vNetworkMgr::s_tConnectionMutex.Lock();
    vNetFuns::releaseConn(c);
    manager.m_pActive = vNetFuns::removeConnection(c, manager.m_pActive);
    vNetworkMgr::s_tConnectionMutex.Unlock();
    auto* lost = new (std::nothrow) SystemPacket(kSysLostHost);
    if (lost != nullptr && manager.enqueuePacket(lost, 0) == 0)
        delete lost;
    manager.destroyConnection(c);
    --manager.m_iConnectionThreads;
    return 0;
}
