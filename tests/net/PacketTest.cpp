#include "net/GamePacket.h"
#include "net/LoopbackNetworkMgr.h"
#include "net/SyncGamePacket.h"
#include "net/vNetFuns.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

TEST(PacketTest, GamePacketCarriesCommandSeatAndPayload)
{
    GamePacket p(kGameCmdTradeOffer, 3);
    ASSERT_TRUE(p.initPayload(5));
    std::memcpy(p.getData(), "\x01\x02\x03\x04\x05", 5);
    std::vector<uint8_t> wire;
    p.serialize(wire);
    EXPECT_EQ(wire, (std::vector<uint8_t> {8, 12, 3, 5, 0, 1, 2, 3, 4, 5}));

    std::unique_ptr<vPacket> back(vPacket::parse(wire.data(), wire.size()));
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->getType(), vPacket::kTypeGame);
    const auto& g = static_cast<const GamePacket&>(*back);
    EXPECT_EQ(g.getCommand(), 12);
    EXPECT_EQ(g.getPlayerId(), 3);
    ASSERT_EQ(g.getDataSize(), 5);
    EXPECT_EQ(std::memcmp(g.getData(), "\x01\x02\x03\x04\x05", 5), 0);

    GamePacket none(kGameCmdEndTurn);
    EXPECT_EQ(none.getPlayerId(), GamePacket::kNoSeat);
    EXPECT_EQ(none.getData(), nullptr);
    EXPECT_FALSE(none.initPayload(-1));
    EXPECT_FALSE(none.initPayload(GamePacket::kMaxPayload + 1));
}

TEST(PacketTest, SyncPacketHoldsUpToItsBuffer)
{
    SyncGamePacket p;
    EXPECT_EQ(p.getCommand(), 10);
    EXPECT_TRUE(p.setDataSize(SyncGamePacket::kBufferSize));
    EXPECT_FALSE(p.setDataSize(SyncGamePacket::kBufferSize + 1));
    EXPECT_FALSE(p.setDataSize(-1));
    ASSERT_TRUE(p.setDataSize(3));
    std::memcpy(p.getData(), "abc", 3);
    std::vector<uint8_t> wire;
    p.serialize(wire);
    std::unique_ptr<vPacket> back(vPacket::parse(wire.data(), wire.size()));
    ASSERT_NE(back, nullptr);
    const auto& s = static_cast<const SyncGamePacket&>(*back);
    EXPECT_EQ(s.getDataSize(), 3);
    EXPECT_EQ(std::memcmp(s.getData(), "abc", 3), 0);
}

TEST(PacketTest, MalformedWireBytesAreDropped)
{
    const std::vector<std::vector<uint8_t>> cases = {
        {},
        {42, 1, 2},
        {8, 1, 2},
        {8, 1, 2, 3, 0, 1, 2}, // says 3 bytes, holds 2
        {8, 1, 2, 1, 0, 1, 2}, // says 1 byte, holds 2
        {8, 1, 2, 0xff, 0xff},
        {9, 10, 5},
        {9, 10, 0xa1, 0x0f}, // 4001 bytes claimed
        {9, 10, 2, 0, 1},
    };
    for (const std::vector<uint8_t>& c : cases) {
        std::unique_ptr<vPacket> p(vPacket::parse(c.data(), c.size()));
        EXPECT_EQ(p, nullptr) << c.size() << " bytes";
    }
}

TEST(LoopbackNetworkMgrTest, ModesChooseTheConnections)
{
    LoopbackNetworkMgr host(1, 54);
    LoopbackNetworkMgr a(2, 7);
    LoopbackNetworkMgr b(3, 54);
    const unsigned ca = LoopbackNetworkMgr::connect(host, a);
    const unsigned cb = LoopbackNetworkMgr::connect(host, b);
    EXPECT_NE(ca, cb);
    GamePacket p(kGameCmdEndTurn);
    struct Case {
        int mode;
        unsigned connection;
        size_t toA, toB;
    };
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
        while (a.pending() > 0)
            delete a.popPacket(vPacket::kTypeGame);
        while (b.pending() > 0)
            delete b.popPacket(vPacket::kTypeGame);
    }
    // A client reaches the host on connection 0; the host sees the client's
    // connection and version.
    EXPECT_EQ(a.txPacket(&p, 0, vNetworkMgr::kTxOnly), 0);
    std::unique_ptr<vPacket> got(host.popPacket(vPacket::kTypeGame));
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->getConnectionId(), ca);
    EXPECT_EQ(got->getVersion(), 7u);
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
    host.txPacket(&first, 0, vNetworkMgr::kTxAll);
    host.txPacket(&sync, 0, vNetworkMgr::kTxAll);
    host.txPacket(&second, 0, vNetworkMgr::kTxAll);
    std::unique_ptr<vPacket> s(a.popPacket(vPacket::kTypeSync));
    ASSERT_NE(s, nullptr);
    std::unique_ptr<vPacket> g1(a.popPacket(vPacket::kTypeGame));
    std::unique_ptr<vPacket> g2(a.popPacket(vPacket::kTypeGame));
    EXPECT_EQ(static_cast<GamePacket&>(*g1).getCommand(), 1);
    EXPECT_EQ(static_cast<GamePacket&>(*g2).getCommand(), 2);
    EXPECT_EQ(a.popPacket(vPacket::kTypeGame), nullptr);

    for (size_t i = 0; i < LoopbackNetworkMgr::kRingSlots; ++i)
        ASSERT_EQ(host.txPacket(&first, 0, vNetworkMgr::kTxAll), 0);
    EXPECT_EQ(host.txPacket(&first, 0, vNetworkMgr::kTxAll), vNetworkMgr::kTxNoSlot);
}

TEST(LoopbackNetworkMgrTest, NetIdIsNeverZero)
{
    const unsigned before = vNetFuns::getMyNetId();
    vNetFuns::setMyNetId(0);
    EXPECT_EQ(vNetFuns::getMyNetId(), before);
    vNetFuns::setMyNetId(1234);
    EXPECT_EQ(vNetFuns::getMyNetId(), 1234u);
    vNetFuns::setMyNetId(before);
}
