#pragma once
// A host and two clients over loopback transports, each with its own model,
// and what their controllers do with received commands.

#include "GameDevice.h"

#include "net/GamePacket.h"
#include "net/LoopbackNetworkMgr.h"
#include "net/SyncGamePacket.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>

inline constexpr unsigned kHostId = 100;

// One networked device: its model and its loopback transport.
struct Peer {
    Peer(unsigned id, bool server)
        : mgr(id, kSaveVersionCurrent)
    {
        dev.game.setNetworkMgr(&mgr);
        dev.game.setNetworkGame(true);
        dev.game.setServer(server);
    }
    NetGame& game() { return dev.game; }
    GameDevice dev;
    LoopbackNetworkMgr mgr;
};

// A host and two clients. `clientOf[s]` is the device id that plays seat s;
// seats played by the host's computer have the host's id and no human flag.
struct Table {
    Peer host {kHostId, true};
    Peer c1 {200, false};
    Peer c2 {300, false};
    unsigned conn[3] = {0, 0, 0};

    explicit Table(const unsigned (&clientOf)[4], const bool (&human)[4])
    {
        conn[1] = LoopbackNetworkMgr::connect(host.mgr, c1.mgr);
        conn[2] = LoopbackNetworkMgr::connect(host.mgr, c2.mgr);
        for (Peer* p : peers()) {
            p->game().setNumPlayers(4);
            for (short s = 0; s < 4; ++s) {
                NetPlayer& seat = p->game().seat(s);
                seat.setHuman(human[s]);
                seat.setClientId(clientOf[s], true);
                seat.setConnectionId(
                    clientOf[s] == 200 ? conn[1] : (clientOf[s] == 300 ? conn[2] : 0));
            }
        }
        tarnex::TXUtil::seedForReplay(21, 21);
        NetGame& g = host.game();
        g.setGameType(0);
        g.setStartingPlayer(0);
        g.startGame();
        g.nextTurn();
    }

    std::vector<Peer*> peers() { return {&host, &c1, &c2}; }

    // What the multiplayer manager does when a client joins: a sync written
    // in the client's version, sent to its connection.
    void joinSync(Peer& client, unsigned connection)
    {
        std::unique_ptr<SyncGamePacket> p(host.game().createSyncGamePacket(kSaveVersionCurrent));
        ASSERT_EQ(host.mgr.txPacket(p.get(), connection, vNetworkMgr::kTxOnly), 0);
        ASSERT_TRUE(client.game().syncFromServer());
    }

    ::testing::AssertionResult inStep()
    {
        const std::vector<char> h = host.dev.blob();
        if (h.empty())
            return ::testing::AssertionFailure() << "host blob empty";
        const std::vector<char> b1 = c1.dev.blob();
        if (b1 != h) {
            size_t at = 4;
            while (at < h.size() && at < b1.size() && h[at] == b1[at])
                ++at;
            return ::testing::AssertionFailure() << "client 1 out of step at byte " << at;
        }
        if (c2.dev.blob() != h)
            return ::testing::AssertionFailure() << "client 2 out of step";
        return ::testing::AssertionSuccess();
    }
};

// The part of the controller every device runs after the dice: move the
// current seat and pay its salary for passing the start square.
inline void afterDice(NetGame& g)
{
    Player& p = *g.getCurrentPlayer();
    if (p.isInJail())
        return;
    const int passes = p.getPassedStartCount();
    g.moveCurrentPlayer(false);
    if (p.getPassedStartCount() > passes)
        g.changeMoney(-1, p.getPlayerID(), g.getSalary(), kMoneySalary);
}

// Applies everything a peer has received, as its controller would.
inline void drain(Peer& p)
{
    int detail = 0;
    while (p.mgr.pending() > 0) {
        const int r = p.game().popCommand(detail);
        if (r == 0)
            afterDice(p.game());
        else if (r == 8)
            p.game().nextTurn();
    }
}

inline void drainAll(Table& t)
{
    drain(t.host);
    drain(t.c1);
    drain(t.c2);
}

// The wire bytes of a game command written as {8, command, seat, u16 payload
// length, payload}: the packet header goes in front and the length field is
// widened to 32 bits, keeping whatever length it claims.
inline std::vector<uint8_t> gameWire(const std::vector<uint8_t>& c)
{
    const std::vector<uint8_t> payload(c.begin() + 5, c.end());
    const uint32_t size = uint32_t(13 + 6 + payload.size());
    std::vector<uint8_t> w {uint8_t(size), uint8_t(size >> 8), 0, 0, c[0], 0, 0, 0, 0, 0, 0, 0, 0,
        c[1], c[2], c[3], c[4], 0, 0};
    w.insert(w.end(), payload.begin(), payload.end());
    return w;
}

inline int countSent(const LoopbackNetworkMgr& m, uint8_t cmd)
{
    int n = 0;
    for (const LoopbackNetworkMgr::Sent& s : m.sentLog())
        n += (s.type == vPacket::kTypeGame && s.command == cmd) ? 1 : 0;
    return n;
}

// Seat 0 the host's human, 1 and 2 the clients' humans, 3 the host's computer;
// seat 1 owns square 1 and seat 0 square 3; every model in step.
class NetGameHumansTest : public ::testing::Test {
protected:
    const unsigned ids[4] = {kHostId, 200, 300, kHostId};
    const bool humans[4] = {true, true, true, false};
    Table t {ids, humans};

    void SetUp() override
    {
        NetGame& g = t.host.game();
        g.setPlayerAsPropertyOwner(1, 1);
        g.setPlayerAsPropertyOwner(0, 3);
        ASSERT_TRUE(g.syncToServer()); // one sync per remote seat
        ASSERT_TRUE(t.c1.game().syncFromServer());
        ASSERT_TRUE(t.c2.game().syncFromServer());
        ASSERT_TRUE(t.inStep());
        t.host.mgr.clearSentLog();
    }
};
