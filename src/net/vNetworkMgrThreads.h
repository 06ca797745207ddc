#pragma once
// The transport's threads: the update thread (clock and countdowns), the
// host's listener (accepts connections and serves those not yet admitted),
// one thread per admitted client on the host, and the client's thread. A
// connection thread sleeps in one poll on its socket and its wake event:
// readable always, writable only while its ring holds packets.

#include "core/thread/IRunnable.h"

class vNetworkMgr;
struct NetworkConnection;

class vNetworkMgrThreads {
public:
    struct Runnable : Qorv::Thread::IRunnable {
        explicit Runnable(long (*body)(void*))
            : m_pBody(body)
        {
        }
        long Run(void* argument) override { return m_pBody(argument); }
        long (*m_pBody)(void*);
    };

    static Runnable s_Update;
    static Runnable s_Listen;
    static Runnable s_ServerClient;
    static Runnable s_Client;

    // Starts `runnable` on {manager, connection}; false when no thread.
    static bool start(vNetworkMgr* manager, Runnable* runnable, NetworkConnection* connection);
    // Sleeps `ms` milliseconds of the transport's (scaled) clock.
    static void sleepMs(int ms);

    static long updateThread(void* manager);
    static long serverListen(void* pair);
    static long serverClientListen(void* pair);
    static long clientListen(void* pair);

private:
    static void acceptOne(vNetworkMgr& manager);
    static void servePending(vNetworkMgr& manager);
};
