// The TCP transport on loopback: packets per second from a host to three
// clients, against the same bytes written and read over plain sockets; and
// the processor time an idle host with three clients takes, against none.
#include "net/GamePacket.h"
#include "net/SystemPacket.h"
#include "net/VantryNetworkManager.h"
#include "net/vNetFuns.h"
#include "platform/net/Manager.h"
#include "platform/net/StreamSocket.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <memory>
#include <thread>
#include <vector>

namespace {

// A host and three clients connected over loopback through one socket manager. ok is set only once
// all three handshakes complete, and the benchmarks skip when it stays false.
struct Session {
    Qorv::Sockets::Manager manager;
    std::unique_ptr<VantryNetworkManager> host;
    std::vector<std::unique_ptr<VantryNetworkManager>> clients;
    bool ok = false;

    // Polls done and yields the thread between tries, until done is true or 20 seconds pass;
    // returns false on timeout.
    template <typename Done> static bool waitFor(Done done)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done()) {
            if (std::chrono::steady_clock::now() > until)
                return false;
            std::this_thread::yield();
        }
        return true;
    }

    Session()
    {
        // The manager is installed globally before any network manager is created, and removed
        // only after all of them are destroyed.
        Qorv::Sockets::SetManager(&manager);
        host = std::make_unique<VantryNetworkManager>(nullptr, nullptr);
        int unused = 0;
        // A nonzero return is a failure and leaves ok false.
        if (host->createServer(unused, u"Bench", "classic") != 0)
            return;
        for (int i = 0; i < 3; ++i) {
            auto c = std::make_unique<VantryNetworkManager>(nullptr, nullptr);
            Qorv::Sockets::IPAddress address;
            // Each client connects to the loopback address on the port the host is listening on.
            vNetFuns::makeAddr(&address, 0x7F000001, host->getListeningPort());
            int id = 0;
            if (c->createClient(id, address, 0) != 0)
                return;
            // The client sends a connect request. The host accepts the connection id taken from
            // the system packet it receives, and both sides record the network version.
            SystemPacket request(kSysConnectRequest);
            c->txPacket(&request, 0, vNetworkMgr::kTxAll);
            vPacket* got = nullptr;
            if (!waitFor([&] { return (got = host->popPacket(vPacket::kTypeSystem)) != nullptr; }))
                return;
            host->serverAcceptClient(got->getConnectionId(), 0, 0);
            host->setClientVersion(vPacket::kNetVersion, got->getConnectionId());
            c->setServerVersion(vPacket::kNetVersion);
            // The popped packet is owned here and is deleted once its connection id has been used.
            delete got;
            clients.push_back(std::move(c));
        }
        ok = true;
    }
    ~Session()
    {
        // Clients are destroyed before the host, and both before the manager is unset.
        clients.clear();
        host.reset();
        Qorv::Sockets::SetManager(nullptr);
    }
};

void BM_HostToThreeClients(benchmark::State& state)
{
    Session s;
    if (!s.ok) {
        state.SkipWithError("no loopback session");
        return;
    }
    GamePacket packet(kGameCmdDice, 1);
    packet.initPayload(16);
    int64_t delivered = 0;
    for (auto _ : state) {
        // A nonzero return means the send did not happen, so it is retried until it is accepted.
        while (s.host->txPacket(&packet, 0, vNetworkMgr::kTxAll) != 0)
            std::this_thread::yield();
        // One packet per client per iteration, so items per second counts packets received across
        // all three clients.
        for (auto& c : s.clients) {
            vPacket* p = nullptr;
            Session::waitFor([&] { return (p = c->popPacket(vPacket::kTypeGame)) != nullptr; });
            delete p;
            ++delivered;
        }
    }
    state.SetItemsProcessed(delivered);
}
BENCHMARK(BM_HostToThreeClients)->UseRealTime();

// The same bytes through three plain loopback connections, written and read
// by one thread: what the sockets alone cost.
void BM_PlainSocketsReference(benchmark::State& state)
{
    Qorv::Sockets::Manager manager;
    Qorv::Sockets::SetManager(&manager);
    Qorv::Sockets::StreamSocket* listening = nullptr;
    // The listening socket is bound to loopback with port 0, and GetAddress then reads back the
    // port actually given.
    vNetFuns::vSocket(&listening, 0, 0);
    Qorv::Sockets::Address any;
    vNetFuns::makeAddr(&any, 0x7F000001, 0);
    vNetFuns::vBind(listening, any);
    vNetFuns::vListen(listening, 0);
    Qorv::Sockets::Address bound;
    listening->GetAddress(bound);
    std::vector<Qorv::Sockets::StreamSocket*> writers(3), readers(3);
    for (int i = 0; i < 3; ++i) {
        vNetFuns::vSocket(&writers[size_t(i)], 0, 0);
        vNetFuns::vConnect(writers[size_t(i)], bound);
        // Waits for the connection before accepting it, so reader i is the peer of writer i.
        listening->IsConnectionAvailable(20000);
        Qorv::Sockets::Address peer;
        vNetFuns::vAccept(&readers[size_t(i)], listening, peer);
    }
    GamePacket packet(kGameCmdDice, 1);
    packet.initPayload(16);
    // The packet is serialised once, and every iteration writes these same bytes.
    std::vector<char> bytes(size_t(packet.getSize()));
    packet.write(bytes.data(), int(bytes.size()), 0);
    // A 64-byte receive buffer; each read asks only for the bytes still missing, so the serialised
    // packet must fit in it.
    char in[64];
    int64_t delivered = 0;
    for (auto _ : state) {
        for (int i = 0; i < 3; ++i) {
            writers[size_t(i)]->Write(bytes.data(), int(bytes.size()), 0);
            int got = 0;
            // Loops over short reads until the whole packet has arrived; a failed or empty read
            // adds nothing.
            while (got < int(bytes.size())) {
                readers[size_t(i)]->IsWaitingDataAvailable(1000);
                const int n = readers[size_t(i)]->Read(in, int(bytes.size()) - got, 0);
                got += n > 0 ? n : 0;
            }
            ++delivered;
        }
    }
    state.SetItemsProcessed(delivered);
    for (auto* s : writers)
        s->Release();
    for (auto* s : readers)
        s->Release();
    listening->Release();
    Qorv::Sockets::SetManager(nullptr);
}
BENCHMARK(BM_PlainSocketsReference)->UseRealTime();

// Processor time per second of wall time while a host and three clients sit
// idle (keep-alives only), against the same wait with no transport.
void idleCpu(benchmark::State& state, bool withTransport)
{
    std::unique_ptr<Session> s;
    // The reference run creates no session and measures the same sleep alone.
    if (withTransport) {
        s = std::make_unique<Session>();
        if (!s->ok) {
            state.SkipWithError("no loopback session");
            return;
        }
    }
    // std::clock measures the processor time of the whole process, so work on any of its threads
    // counts. Divided by wall time it gives the share of one core: 10 ms over 2 s is 0.005.
    double cpu = 0;
    double wall = 0;
    for (auto _ : state) {
        const std::clock_t c0 = std::clock();
        const auto w0 = std::chrono::steady_clock::now();
        // Each iteration sleeps 500 ms, so four iterations cover about 2 s.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        cpu += double(std::clock() - c0) / CLOCKS_PER_SEC;
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count();
    }
    state.counters["cpu_per_wall"] = cpu / wall;
}

void BM_IdleHostAndThreeClients(benchmark::State& state)
{
    idleCpu(state, true);
}
BENCHMARK(BM_IdleHostAndThreeClients)->Iterations(4)->UseRealTime();

void BM_IdleReference(benchmark::State& state)
{
    idleCpu(state, false);
}
BENCHMARK(BM_IdleReference)->Iterations(4)->UseRealTime();

} // namespace
