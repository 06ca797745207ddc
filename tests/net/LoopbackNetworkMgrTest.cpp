/*
 * Checks how LoopbackNetworkMgr moves packets between in-process managers wired together with
 * connect. The first test sends one packet under each transmit mode and counts what lands on each
 * client, then checks what the host learns from a client's packet. The second checks that popping
 * by type takes the oldest packet of that type, and that sending fails with kTxNoSlot once the
 * receiver's ring is full. The last checks that inject accepts only a buffer holding exactly one
 * whole serialized packet.
 */
#include "net/LoopbackNetworkMgr.h"
#include "net/GamePacket.h"
#include "net/SyncGamePacket.h"

#include <gtest/gtest.h>

#include <memory>

TEST(LoopbackNetworkMgrTest, ModesChooseTheConnections)
{
    // The second constructor argument is the version stamped on sent packets: a is built with 7,
    // and its packet reaches the host with getVersion() == 7.
    LoopbackNetworkMgr host(1, 54);
    LoopbackNetworkMgr a(2, 7);
    LoopbackNetworkMgr b(3, 54);
    // connect returns the id that the host uses for that client, which is the value checked later
    // with getConnectionId on the host side.
    const unsigned ca = LoopbackNetworkMgr::connect(host, a);
    const unsigned cb = LoopbackNetworkMgr::connect(host, b);
    EXPECT_NE(ca, cb);
    GamePacket p(kGameCmdEndTurn);
    struct Case {
        int mode;
        unsigned connection;
        size_t toA, toB;
    };
    // Each case gives the mode, the connection it names and the packets expected on a and on b.
    // kTxAll ignores the connection, kTxAllBut ca reaches only b, and kTxOnly reaches only the
    // named client.
    const Case cases[] = {
        {vNetworkMgr::kTxAll, 0, 1, 1},
        {vNetworkMgr::kTxAllBut, ca, 0, 1},
        {vNetworkMgr::kTxOnly, cb, 0, 1},
        {vNetworkMgr::kTxOnly, ca, 1, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(host.txPacket(&p, c.connection, c.mode), 0);
        EXPECT_EQ(a.pending(), c.toA);
        EXPECT_EQ(b.pending(), c.toB);
        // Both queues are drained after each case so that the next case's pending counts start
        // from zero.
        while (a.pending() > 0)
            delete a.popPacket(vPacket::kTypeGame);
        while (b.pending() > 0)
            delete b.popPacket(vPacket::kTypeGame);
    }
    // A client reaches the host on connection 0; the host sees the client's
    // connection, version and net id.
    EXPECT_EQ(a.txPacket(&p, 0, vNetworkMgr::kTxOnly), 0);
    std::unique_ptr<vPacket> got(host.popPacket(vPacket::kTypeGame));
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->getConnectionId(), ca);
    EXPECT_EQ(got->getVersion(), 7u);
    EXPECT_EQ(got->getSenderId(), 2);
    EXPECT_EQ(host.getMyNetId(), 1u);
}

TEST(LoopbackNetworkMgrTest, PopTakesTheOldestOfATypeAndAFullRingRefuses)
{
    LoopbackNetworkMgr host(1, 54);
    LoopbackNetworkMgr a(2, 54);
    LoopbackNetworkMgr::connect(host, a);
    GamePacket first(kGameCmdAuctionBid);
    SyncGamePacket sync;
    GamePacket second(kGameCmdBuild);
    // The sync packet is sent between the two game packets, so the game pops below must pass over
    // it and still come out in the order they were sent.
    host.txPacket(&first, 0, vNetworkMgr::kTxAll);
    host.txPacket(&sync, 0, vNetworkMgr::kTxAll);
    host.txPacket(&second, 0, vNetworkMgr::kTxAll);
    // The sync packet is taken first even though a game packet is older, which shows popPacket
    // filters by type.
    std::unique_ptr<vPacket> s(a.popPacket(vPacket::kTypeSync));
    ASSERT_NE(s, nullptr);
    std::unique_ptr<vPacket> g1(a.popPacket(vPacket::kTypeGame));
    std::unique_ptr<vPacket> g2(a.popPacket(vPacket::kTypeGame));
    EXPECT_EQ(static_cast<GamePacket&>(*g1).getCommand(), 1);
    EXPECT_EQ(static_cast<GamePacket&>(*g2).getCommand(), 2);
    EXPECT_EQ(a.popPacket(vPacket::kTypeGame), nullptr);

    // Client a no longer pops anything, so each of the kRingSlots sends takes one slot and the
    // next send finds no free slot.
    for (size_t i = 0; i < LoopbackNetworkMgr::kRingSlots; ++i)
        ASSERT_EQ(host.txPacket(&first, 0, vNetworkMgr::kTxAll), 0);
    EXPECT_EQ(host.txPacket(&first, 0, vNetworkMgr::kTxAll), vNetworkMgr::kTxNoSlot);
}

TEST(LoopbackNetworkMgrTest, OnlyOneWholePacketIsInjected)
{
    LoopbackNetworkMgr host(1, 6);
    GamePacket p(kGameCmdEndTurn);
    std::vector<uint8_t> wire(size_t(p.getSize()));
    p.write(reinterpret_cast<char*>(wire.data()), int(wire.size()), 0);
    // A buffer one byte short of the packet is refused, and so is one with a trailing extra byte.
    // Only the exact serialized length is injected.
    EXPECT_FALSE(host.inject(wire.data(), wire.size() - 1, 1, 6));
    wire.push_back(0);
    EXPECT_FALSE(host.inject(wire.data(), wire.size(), 1, 6));
    wire.pop_back();
    EXPECT_TRUE(host.inject(wire.data(), wire.size(), 1, 6));
    EXPECT_EQ(host.pending(), 1u);
}
