#pragma once
// The packet transport of a network game over TCP: a host listens on the
// first free port from 5001 to 5016, admits up to four clients and announces
// the game on the local network; a client connects to one host. Each
// connection has a ring of serialised packets that its own thread writes
// (woken when a packet is queued; it polls for writing only while the ring
// holds something) while it reads and cuts incoming bytes into the received
// queue, answers keep-alives and times the connection out after 30 s of
// silence. The session layer sends with txPacket and drains the received
// queue with popPacket, one packet type at a time, on the game thread.
//
// Locks are class-wide: s_tConnectionMutex is always taken before
// s_tTxQueueMutex and s_tCmdQueueMutex.
//
// A subclass that carries packets in process (no sockets, no threads) builds
// on the protected default constructor and overrides txPacket and popPacket.

#include "core/thread/IRunnable.h"
#include "core/thread/Mutex.h"
#include "net/vNetFuns.h"
#include "net/vPacket.h"
#include "platform/net/IPAddress.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

struct NetworkConnection;
class NetBrowser;
class NetService;
namespace Qorv::Thread {
class Thread;
}

class vNetworkMgr {
public:
    // Which connections txPacket queues on.
    enum PacketTxExc { kTxAll = 0, kTxAllBut = 1, kTxOnly = 2 };
    enum Result {
        kResultOk = 0,
        kConnectionExists = 1,
        kSocketFailed = 2,
        kBindFailed = 3,
        kListenFailed = 4,
        kAcceptFailed = 5,
        kConnectFailed = 6,
        kNoThread = 8,
        kTxNoSlot = 10, // 10 packets already queued
        kTxNoRoom = 11, // the packet's bytes do not fit
    };
    static constexpr int kTxQueued = kResultOk;

    static constexpr uint16_t kFirstPort = 5001;
    static constexpr uint16_t kLastPort = 5016;
    static constexpr int kMaxClients = 4;
    // Seconds of silence after which a connection is dropped.
    static constexpr float kTimeoutSeconds = 30.0f;
    // A keep-alive is answered this long after it arrived.
    static constexpr float kKeepAliveSeconds = 1.0f;
    // Longest wait of txPacket for room in a full transmit ring.
    static constexpr float kTxWaitSeconds = 2.0f;

    // Told of each host the session browser finds or loses: IPv4 address as
    // stored (network order), port in host order.
    using BrowserCallback = void (*)(void* context, uint32_t ipv4, uint32_t port, bool found);

    // Starts the update thread; `context` is not kept (the manager itself is
    // the browser callback's context).
    vNetworkMgr(BrowserCallback callback, void* context);
    virtual ~vNetworkMgr();
    vNetworkMgr(const vNetworkMgr&) = delete;
    vNetworkMgr& operator=(const vNetworkMgr&) = delete;

    virtual int getConnectionType() { return 0; }
    // Serialises the packet into the ring of each connection `mode` chooses,
    // waiting (up to kTxWaitSeconds) for room in a full ring; the caller
    // keeps the packet. The first refusal (10 or 11), else 0.
    virtual int txPacket(vPacket* packet, unsigned connectionId, int mode);
    // The oldest received packet of `type`, which the caller then owns; null
    // when none is queued.
    virtual vPacket* popPacket(int type);
    // Ask the client's (host's) threads to end; they notice on their next pass.
    virtual int killClient();
    virtual int killServer();
    // Received bytes of a connection: cuts one packet off the front (the
    // factory subclass builds it); 1 and the bytes used when one was
    // recognised, 0 when more bytes are needed, -1 when the bytes cannot be a
    // packet (the connection is then dropped). This class recognises none.
    virtual int enqueuePacket(
        char* bytes, int length, int& used, unsigned version, unsigned connectionId);
    // Appends a locally made packet to the received queue; 1 when taken.
    virtual int enqueuePacket(vPacket* packet, unsigned connectionId);
    // Records the connection's address as the last host, for reconnection.
    virtual void updateLastHost(unsigned connectionId);
    // This device's network id as the transport knows it.
    virtual unsigned getMyNetId() { return vNetFuns::getMyNetId(); }

    // Host: listens on the first free port from kFirstPort and publishes the
    // game under `hostName`; 0, or the code of the last port's failure, or 8.
    int createServer(int& unused, const char16_t* hostName, const std::string& ruleSetName);
    // Client: connects (up to 20 s, on the caller's thread; a set `stop`
    // gives up within a slice of the wait) and starts the connection's
    // thread; writes the connection id. 0, 1, 2, 6 or 8.
    int createClient(int& connectionId, const Qorv::Sockets::IPAddress& host, unsigned char mode,
        const std::atomic<bool>* stop = nullptr);

    // Admits a pending connection (a fifth is denied with reason 0 and stays
    // pending); with sendAccepted, queues System 3 with `value` on it.
    void serverAcceptClient(unsigned connectionId, int value, unsigned char sendAccepted);
    // Queues System 4 with `reason` (5: waiting) on a pending or active connection.
    void serverDenyClient(unsigned connectionId, int reason);
    void serverWaitingClient(unsigned connectionId);
    // Queues a packet on a pending or active connection (a peer is answered
    // before it is admitted); 0, 10 or 11, and 0 for an unknown id.
    int serverSendClient(unsigned connectionId, vPacket* packet);
    // Ends an active connection (reported as dropped) or a pending one, each
    // once what is queued on it has been written.
    void serverBootClient(unsigned connectionId);
    // Reports the connection as dropped (System 8 in the received queue) when
    // it is admitted, and queues it for removal once its ring is empty.
    void serverDropClient(NetworkConnection* connection, unsigned char takeLock);

    // The last host's IPv4 address and port, as stored (network order).
    void getLastHostData(unsigned& address, unsigned short& port);
    // Whether the connection is admitted (active).
    bool isConnectionAvailable(unsigned connectionId);
    // Whether the connection is admitted or still pending.
    bool isConnectionKnown(unsigned connectionId);
    void setClientVersion(unsigned version, unsigned connectionId);
    void setServerVersion(unsigned version);

    bool startNetBrowser(const std::string& ruleSetName);
    void stopNetBrowser();
    bool startNetService(Qorv::Sockets::StreamSocket* socket, const char16_t* hostName,
        const std::string& ruleSetName);
    NetBrowser* getNetBrowser() { return m_pBrowser; }

    // Serialises one packet into one connection's ring (under s_tTxQueueMutex)
    // and wakes its thread; 0, 10 or 11.
    int txPacket(vPacket* packet, NetworkConnection* connection);
    // txPacket on the connection with that id, waiting for room; the caller
    // holds s_tConnectionMutex (released while it waits).
    int txPacketWhenRoom(vPacket* packet, unsigned connectionId);
    // Writes as much of the oldest queued packet as the socket takes (two
    // writes when it crosses the ring's end); the slot is freed once all of it
    // is out. Bytes written, 0 when the socket takes none now, -1 on error.
    // The caller holds s_tTxQueueMutex.
    int connectionWrite(NetworkConnection* connection);
    // Frees a record whose socket is released (its thread object goes to the
    // dead-thread list).
    void destroyConnection(NetworkConnection* connection);

    // Seconds on the transport's clock since createServer or createClient
    // (or construction): monotonic time, times the clock scale.
    float getClock() const;
    // Countdowns (seconds, -1 idle) the update thread counts down to 0.
    float getLostHostCountdown() const { return m_fLostHostCountdown.load(); }
    void setLostHostCountdown(float seconds) { m_fLostHostCountdown = seconds; }
    float getAdmissionHoldCountdown() const { return m_fAdmissionHoldCountdown.load(); }
    void setAdmissionHoldCountdown(float seconds) { m_fAdmissionHoldCountdown = seconds; }
    bool isHosting() const { return m_bHosting; }
    // The host's listening port (host order), 0 before createServer succeeds.
    uint16_t getListeningPort() const { return m_usListeningPort; }
    unsigned char getClientMode() const { return m_cClientMode; }
    int getAdmittedClients();
    // Whether any received packet waits in the queue.
    bool hasReceived();
    // A received packet of `type` from `connectionId` waits in the queue.
    bool holdsReceived(int type, unsigned connectionId);
    // A packet of `type` that arrived before the one with `serial` waits.
    bool holdsReceivedBefore(int type, uint32_t serial);

    // Test hook: the clock (and every wait of the threads) runs `factor`
    // times faster than real time.
    static void setClockScale(float factor);
    static float getClockScale();

    static Qorv::Thread::Mutex s_tTxQueueMutex;
    static Qorv::Thread::Mutex s_tCmdQueueMutex;
    static Qorv::Thread::Mutex s_tConnectionMutex;
    static Qorv::Thread::Mutex s_tBaseSetMutex;
    static std::atomic<uint32_t> s_uiClientIdCounter;
    // Reads at most 5 times per pass instead of 999.
    static std::atomic<bool> s_lowMemoryDevice;

protected:
    // For transports that carry packets in process: no sockets, no threads.
    vNetworkMgr();
    // Ends every thread of the manager and waits for them, and empties the
    // received queue; nothing runs on the manager afterwards. The threads
    // call the manager's virtual operations, so a subclass that overrides
    // one calls this first in its own destructor; the base destructor calls
    // it again, which does nothing more.
    void stopThreads();

    // Appends a packet to the tail of the received queue (caller holds s_tCmdQueueMutex).
    void appendReceived(vPacket* packet);
    // Finds an active connection (caller holds s_tConnectionMutex).
    NetworkConnection* findActive(unsigned connectionId);

private:
    friend class vNetworkMgrThreads;

    NetworkConnection* newConnection(uint32_t id);
    int queueSystem(NetworkConnection* connection, uint8_t command, const int32_t* value);
    void flushReceived();
    void wakeAll();
    bool startThread(
        Qorv::Thread::IRunnable* runnable, void* argument, NetworkConnection* connection);
    void waitForThreads();

    Qorv::Sockets::Address m_LastHost;
    NetworkConnection* m_pActive = nullptr;
    NetworkConnection* m_pPending = nullptr;
    vPacket* m_pReceivedHead = nullptr;
    vPacket* m_pReceivedTail = nullptr;
    // Serial of the last received packet (under s_tCmdQueueMutex).
    uint32_t m_uReceivedSerial = 0;
    uint8_t m_cAdmitted = 0;
    std::atomic<bool> m_bHosting {false};
    uint16_t m_usListeningPort = 0;
    NetService* m_pService = nullptr;
    NetBrowser* m_pBrowser = nullptr;
    std::atomic<bool> m_bStopHosting {false};
    std::atomic<bool> m_bStopClient {false};
    unsigned char m_cClientMode = 0;
    std::atomic<float> m_fLostHostCountdown {-1.0f};
    std::atomic<float> m_fAdmissionHoldCountdown {-1.0f};
    // Monotonic nanoseconds at which the clock read 0.
    std::atomic<uint64_t> m_uClockOrigin {0};
    void resetClock();
    Qorv::Thread::Thread* m_pUpdateThread = nullptr;
    BrowserCallback m_pBrowserCallback = nullptr;
    // Per manager (several run in one process in tests): the update thread's
    // flag, the running connection threads and the finished threads.
    std::atomic<bool> m_bUpdateTime {false};
    std::atomic<int> m_iConnectionThreads {0};
    Qorv::Thread::Mutex m_DeadThreadMutex;
    std::vector<Qorv::Thread::Thread*> m_DeadThreads;
};
