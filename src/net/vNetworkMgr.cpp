/*
 * Runs the transport's life cycle. The public constructor starts the update thread. createServer
 * or createClient makes a listening or connected record and hands it to its own thread. killServer
 * and killClient set stop flags and signal each record's wake event. stopThreads then joins every
 * thread. Records come from newConnection and go to destroyConnection, which only moves a record's
 * thread object onto the dead list; waitForThreads later joins and destroys those objects.
 * Received packets form a singly linked queue under s_tCmdQueueMutex.
 */
#include "net/vNetworkMgr.h"

#include "core/thread/Thread.h"
#include "core/thread/ThreadFactory.h"
#include "core/trace/TracePoint.h"
#include "net/NetBrowser.h"
#include "net/NetService.h"
#include "net/NetworkConnection.h"
#include "net/vNetworkMgrThreads.h"
#include "platform/net/StreamSocket.h"
#include "platform/net/WakeEvent.h"
#include "platform/os/Clock.h"

#include <new>

Qorv::Thread::Mutex vNetworkMgr::s_tTxQueueMutex;
Qorv::Thread::Mutex vNetworkMgr::s_tCmdQueueMutex;
Qorv::Thread::Mutex vNetworkMgr::s_tConnectionMutex;
Qorv::Thread::Mutex vNetworkMgr::s_tBaseSetMutex;
std::atomic<uint32_t> vNetworkMgr::s_uiClientIdCounter {0};
std::atomic<bool> vNetworkMgr::s_lowMemoryDevice {false};

namespace {

// Shared by every manager in the process, so one test setting speeds up all of their clocks.
std::atomic<float> g_clockScale {1.0f};

} // namespace

void vNetworkMgr::setClockScale(float factor)
{
    // Factors below 1 are raised to 1, so 0.5 gives 1 and the clock never runs slower than real
    // time.
    g_clockScale = factor < 1.0f ? 1.0f : factor;
}

float vNetworkMgr::getClockScale()
{
    return g_clockScale.load();
}

vNetworkMgr::vNetworkMgr()
{
    // The last host reads as address 0, port 0 until updateLastHost stores a connection's address.
    vNetFuns::makeAddr(&m_LastHost, 0, 0);
    resetClock();
}

void vNetworkMgr::resetClock()
{
    m_uClockOrigin = Platform::Os::MonotonicNanoseconds();
}

float vNetworkMgr::getClock() const
{
    const uint64_t elapsed = Platform::Os::MonotonicNanoseconds() - m_uClockOrigin.load();
    // The difference is taken in whole nanoseconds before converting. For example, 2.5e9 ns
    // elapsed at scale 4 reads as 10.0 seconds.
    return float(double(elapsed) / 1e9) * getClockScale();
}

vNetworkMgr::vNetworkMgr(BrowserCallback callback, void*)
    : vNetworkMgr()
{
    m_pBrowserCallback = callback;
    // The flag is set before the thread begins, so its first check already finds it set; if the
    // start fails, it is cleared again.
    m_bUpdateTime = true;
    if (!startThread(&vNetworkMgrThreads::s_Update, this, nullptr)) {
        m_bUpdateTime = false;
        QORV_TRACE_ERROR("Net", "transport clock thread could not start");
    }
}

vNetworkMgr::~vNetworkMgr()
{
    // Threads are stopped first, so no thread still uses the browser or service while they are
    // deleted.
    stopThreads();
    delete m_pBrowser;
    delete m_pService;
}

void vNetworkMgr::stopThreads()
{
    // This flush runs before the threads stop, and a second one runs after they end. The second
    // catches packets the connection threads appended while finishing. Calling stopThreads again
    // finds no thread and an empty dead list, so it only flushes.
    flushReceived();
    // The threads' own stop flags: the kill operations of a subclass may be
    // gone already.
    if (m_bHosting)
        vNetworkMgr::killServer();
    else
        vNetworkMgr::killClient();
    // Clearing the flag lets the update thread's loop end, so the wait below returns.
    m_bUpdateTime = false;
    if (m_pUpdateThread != nullptr) {
        m_pUpdateThread->WaitForEnd(Qorv::Thread::kTimeoutNone);
        Qorv::Thread::ThreadFactory::DestroyThread(m_pUpdateThread);
        m_pUpdateThread = nullptr;
    }
    waitForThreads();
    flushReceived();
}

void vNetworkMgr::waitForThreads()
{
    // Connection threads end within one pass once told to stop; each puts
    // its thread object on the dead list as it goes.
    while (m_iConnectionThreads.load() > 0)
        vNetworkMgrThreads::sleepMs(10);
    // Joined outside the list's lock: a thread takes that lock while it runs.
    m_DeadThreadMutex.Lock();
    // The swap empties the shared list under the lock, so threads that finish later start a fresh
    // list.
    std::vector<Qorv::Thread::Thread*> dead;
    dead.swap(m_DeadThreads);
    m_DeadThreadMutex.Unlock();
    for (Qorv::Thread::Thread* t : dead) {
        t->WaitForEnd(Qorv::Thread::kTimeoutNone);
        Qorv::Thread::ThreadFactory::DestroyThread(t);
    }
}

void vNetworkMgr::flushReceived()
{
    // Packets still queued belong to the manager and are deleted; only a popped packet passes to
    // its caller.
    s_tCmdQueueMutex.Lock();
    while (m_pReceivedHead != nullptr) {
        vPacket* next = m_pReceivedHead->m_pNext;
        delete m_pReceivedHead;
        m_pReceivedHead = next;
    }
    m_pReceivedTail = nullptr;
    s_tCmdQueueMutex.Unlock();
}

bool vNetworkMgr::startThread(
    Qorv::Thread::IRunnable* runnable, void* argument, NetworkConnection* connection)
{
    // The thread object is stored in its owner before Begin, so the field is already set when the
    // new thread runs. On failure it is destroyed and the field is cleared again.
    Qorv::Thread::Thread* thread = Qorv::Thread::ThreadFactory::CreateThread();
    if (thread == nullptr)
        return false;
    if (connection != nullptr)
        connection->m_pThread = thread;
    else
        m_pUpdateThread = thread;
    if (thread->Begin(
            runnable, argument, nullptr, Qorv::Thread::Thread::GetGlobalRunnableClassUserWrapper())
        != Qorv::Thread::kThreadIdInvalid)
        return true;
    Qorv::Thread::ThreadFactory::DestroyThread(thread);
    if (connection != nullptr)
        connection->m_pThread = nullptr;
    else
        m_pUpdateThread = nullptr;
    return false;
}

NetworkConnection* vNetworkMgr::newConnection(uint32_t id)
{
    auto* connection = new (std::nothrow) NetworkConnection;
    if (connection == nullptr)
        return nullptr;
    vNetFuns::initConn(connection);
    connection->m_uId = id;
    connection->m_pWake = new (std::nothrow) Qorv::Sockets::WakeEvent();
    connection->m_pReceive = new (std::nothrow) NetworkConnection::ReceiveBuffer();
    // If either allocation failed, destroyConnection frees whichever one succeeded; deleting a
    // null pointer does nothing.
    if (connection->m_pWake == nullptr || connection->m_pReceive == nullptr) {
        destroyConnection(connection);
        return nullptr;
    }
    return connection;
}

void vNetworkMgr::destroyConnection(NetworkConnection* connection)
{
    if (connection == nullptr)
        return;
    if (connection->m_pSocket != nullptr)
        vNetFuns::releaseConn(connection);
    // The thread is not joined here; waitForThreads joins and destroys it later.
    if (connection->m_pThread != nullptr) {
        m_DeadThreadMutex.Lock();
        m_DeadThreads.push_back(connection->m_pThread);
        m_DeadThreadMutex.Unlock();
    }
    delete connection->m_pWake;
    delete connection->m_pReceive;
    delete connection;
}

int vNetworkMgr::createServer(int&, const char16_t* hostName, const std::string& ruleSetName)
{
    resetClock();
    int result = kSocketFailed;
    NetworkConnection* listening = nullptr;
    // Each port gets a fresh record, and a failed one is destroyed. result keeps the code of the
    // last failure, so if all 16 ports fail, the code from port 5016 is returned.
    for (uint16_t port = kFirstPort; port <= kLastPort && listening == nullptr; ++port) {
        // The id counter advances once per port tried, although the listening record's id stays 0.
        ++s_uiClientIdCounter;
        NetworkConnection* record = newConnection(0);
        if (record == nullptr)
            return kSocketFailed;
        record->setFlag(NetworkConnection::kFlagOpen);
        vNetFuns::makeAddr(&record->m_Address, 0, port);
        result = vNetFuns::vSocket(&record->m_pSocket, 0, 0);
        if (result == 0)
            result = vNetFuns::vBind(record->m_pSocket, record->m_Address);
        if (result == 0)
            result = vNetFuns::vListen(record->m_pSocket, 0);
        if (result == 0)
            listening = record;
        else
            destroyConnection(record);
    }
    if (listening == nullptr)
        return result;
    m_usListeningPort = listening->m_Address.GetPortHost();
    // A failed announcement does not stop hosting.
    startNetService(listening->m_pSocket, hostName, ruleSetName);
    s_tConnectionMutex.Lock();
    m_cAdmitted = 0;
    s_tConnectionMutex.Unlock();
    m_bHosting = true;
    // Both flags are set before the listen thread starts, so it never sees a stale stop request.
    m_bStopHosting = false;
    if (!vNetworkMgrThreads::start(this, &vNetworkMgrThreads::s_Listen, listening)) {
        destroyConnection(listening);
        m_bHosting = false;
        return kNoThread;
    }
    return kResultOk;
}

int vNetworkMgr::createClient(int& connectionId, const Qorv::Sockets::IPAddress& host,
    unsigned char mode, const std::atomic<bool>* stop)
{
    s_tConnectionMutex.Lock();
    // Only one client connection may exist. The check and the later enqueue are separate locked
    // sections.
    const bool exists = m_pActive != nullptr;
    s_tConnectionMutex.Unlock();
    if (exists)
        return kConnectionExists;
    m_cClientMode = mode;
    resetClock();
    // The pre-increment makes the first client id 1 while the counter is still at 0.
    NetworkConnection* record = newConnection(++s_uiClientIdCounter);
    if (record == nullptr)
        return kSocketFailed;
    connectionId = int(record->m_uId);
    record->setFlag(NetworkConnection::kFlagOpen);
    record->m_Address = host;
    int result = vNetFuns::vSocket(&record->m_pSocket, 0, 0);
    // The connect runs on the caller's thread and can take up to kConnectTimeoutMs.
    if (result == 0)
        result = vNetFuns::vConnect(record->m_pSocket, record->m_Address, stop);
    if (result != 0) {
        destroyConnection(record);
        return result;
    }
    s_tConnectionMutex.Lock();
    m_pActive = vNetFuns::enqueueConnection(record, m_pActive);
    s_tConnectionMutex.Unlock();
    m_bHosting = false;
    m_bStopClient = false;
    if (!vNetworkMgrThreads::start(this, &vNetworkMgrThreads::s_Client, record)) {
        s_tConnectionMutex.Lock();
        // The head is cleared outright, because the check above found no other active record.
        m_pActive = nullptr;
        s_tConnectionMutex.Unlock();
        destroyConnection(record);
        return kNoThread;
    }
    return kResultOk;
}

int vNetworkMgr::killServer()
{
    // The announcement ends before the stop flag is set and the threads are woken.
    delete m_pService;
    m_pService = nullptr;
    m_bStopHosting = true;
    wakeAll();
    return 0;
}

int vNetworkMgr::killClient()
{
    m_bStopClient = true;
    wakeAll();
    return 0;
}

// Threads sleeping in their poll notice a stop at once.
void vNetworkMgr::wakeAll()
{
    s_tConnectionMutex.Lock();
    // Pending records are woken as well as active ones, so threads still waiting for admission
    // also see the stop.
    for (NetworkConnection* head : {m_pActive, m_pPending}) {
        for (NetworkConnection* c = head; c != nullptr; c = c->m_pNext)
            c->m_pWake->Signal();
    }
    s_tConnectionMutex.Unlock();
}

bool vNetworkMgr::startNetService(
    Qorv::Sockets::StreamSocket* socket, const char16_t* hostName, const std::string& ruleSetName)
{
    delete m_pService;
    m_pService = new (std::nothrow) NetService(hostName, ruleSetName);
    // Up to six attempts are made; a nonzero result from init counts as success. After six
    // failures the service is deleted and left null.
    for (int attempt = 0; m_pService != nullptr && attempt < 6; ++attempt) {
        if (m_pService->init(socket) != 0)
            return true;
    }
    delete m_pService;
    m_pService = nullptr;
    return false;
}

bool vNetworkMgr::startNetBrowser(const std::string& ruleSetName)
{
    delete m_pBrowser;
    m_pBrowser = new (std::nothrow) NetBrowser(ruleSetName);
    if (m_pBrowser != nullptr)
        m_pBrowser->setConnectionCallback(m_pBrowserCallback, this);
    for (int attempt = 0; m_pBrowser != nullptr && attempt < 6; ++attempt) {
        if (m_pBrowser->init() != 0)
            return true;
    }
    delete m_pBrowser;
    m_pBrowser = nullptr;
    return false;
}

void vNetworkMgr::stopNetBrowser()
{
    delete m_pBrowser;
    m_pBrowser = nullptr;
}
