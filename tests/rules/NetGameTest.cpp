#include "NetTable.h"

#include "rules/DecisionCode.h"

#include <random>

namespace {

short firstUnbuilt(NetGame& g, short seat)
{
    for (short m = 0; m < 40; ++m) {
        if (g.getPropertyOwner(m) == seat && g.getPropertyHouses(m) == 0)
            return m;
    }
    return -1;
}

// Seats 0 and 1 swap a square each with money, offered and accepted over the wire.
template <typename Step> void tradeBetweenComputers(Table& t, Step& step)
{
    NetGame& g = t.host.game();
    const short a = firstUnbuilt(g, 0);
    const short b = firstUnbuilt(g, 1);
    if (a < 0 || b < 0 || !g.initTrade(0, 1))
        return;
    g.flagPropertyForTrade(a, true);
    g.flagPropertyForTrade(b, true);
    g.setTradeMoney(50);
    g.backupTradeData();
    g.tradeOffer();
    step("trade offer");
    g.tradeAccept();
    g.setTradeAccepted(0, true);
    g.setTradeAccepted(1, true);
    ASSERT_EQ(g.doTrade(), 1);
    step("trade accepted");
    EXPECT_EQ(t.c2.game().getPropertyOwner(a), 1);
}

// One turn of a computer seat played by the host; every action is checked
// to leave the three models identical.
void hostTurn(Table& t, std::mt19937& dice)
{
    NetGame& g = t.host.game();
    const short s = g.getCurrentPlayerID();
    NetPlayer& np = g.seat(s);
    Player& asPlayer = np;
    auto step = [&](const char* what) {
        drainAll(t);
        ASSERT_TRUE(t.inStep()) << what << " of seat " << s << " turn " << g.getTurnCount();
    };
    if (np.isInJail()) {
        if (np.hasJailCard(0) || np.hasJailCard(1))
            asPlayer.useGetOutOfJailFreeCard(-1); // the computer's own path
        else
            np.payToGetOutOfJail(true);
        step("leave jail");
    }
    g.finishDiceRoll(short(1 + dice() % 6), short(1 + dice() % 6), 0, false);
    afterDice(g);
    step("dice");
    const short sq = np.getSquare();
    const short owner = g.getPropertyOwner(sq);
    if (owner >= 0 && owner != s && g.getPropertyCost(sq) > 0) {
        g.sendRentChoice(false);
        g.payRent(false, &np);
        step("rent");
    } else if (owner == -1 && g.getPropertyCost(sq) > 0) {
        // Every device's controller offers the square after the move.
        for (Peer* p : t.peers())
            p->game().setLandedOnUnowned(true);
        if (np.getCash() >= g.getPropertyCost(sq) + 100)
            np.buyProperty(-1);
        else
            g.passProperty();
        step("buy or pass");
    }
    for (short group = 0; group < 10 && np.getCash() > 700; ++group) {
        if (!g.doesPlayerOwnGroup(s, group) || g.isAnyOfGroupMortgaged(group))
            continue;
        g.initBuilding(s);
        int errors = 0;
        for (short m : g.getGroupMembers(group))
            g.addAHouseToProperty(m, errors, true, false);
        g.doBuilding(false);
        g.updateBuildingsInBank();
        g.cancelBuild();
        step("build");
    }
    if (np.getCash() < 60 || g.getTurnCount() % 15 == 0) {
        for (short m = 0; m < 40; ++m) {
            if (g.getPropertyOwner(m) == s && g.getPropertyHouses(m) == 0) {
                np.mortgageProperty(m);
                step("mortgage");
                break;
            }
        }
    }
    if (g.getTurnCount() == 20)
        tradeBetweenComputers(t, step);
    g.endTurn();
    g.nextTurn();
    step("end turn");
}

} // namespace

// The clients' human seats have left the game (bankrupt) and watch the host's
// two computer seats play on: every roll counts as a computer roll on every
// device, so whole blobs compare byte for byte. (A human seat's rolls count as
// human rolls only on its own device: dice statistics are per device.)
TEST(NetGameTest, ComputerSeatGameStaysIdenticalOnEveryDevice)
{
    const unsigned ids[4] = {kHostId, kHostId, 200, 300};
    const bool humans[4] = {false, false, true, true};
    Table t(ids, humans);
    ASSERT_TRUE(t.host.dev.loaded);
    NetGame& g = t.host.game();
    g.getPlayer(2)->goBankrupt(true);
    g.getPlayer(3)->goBankrupt(true);
    g.clearAuctionBids(); // as a closed auction leaves them (a load clears them)
    for (short sq : g.getGroupMembers(g.getPropertyGroupID(39)))
        g.setPlayerAsPropertyOwner(0, sq);
    g.getPlayer(1)->gotoJail();
    g.getPlayer(1)->setJailCard(0, true);
    g.getCardDeckManager().SetGetOutJailCardRemoved(0, true);
    t.joinSync(t.c1, t.conn[1]);
    t.joinSync(t.c2, t.conn[2]);
    ASSERT_TRUE(t.inStep());
    EXPECT_EQ(t.c1.mgr.lastHost(), 0u);

    std::mt19937 dice(77);
    for (int turn = 0; turn < 80 && !g.isGameOver(); ++turn) {
        hostTurn(t, dice);
        if (::testing::Test::HasFatalFailure())
            return;
    }
    // Every action reached both clients; the computer's jail card and the rent
    // choices among them, and each client applied the rent itself.
    EXPECT_EQ(countSent(t.host.mgr, kGameCmdUseJailCard), 2);
    EXPECT_GT(countSent(t.host.mgr, kGameCmdRentChoice), 0);
    EXPECT_GT(countSent(t.host.mgr, kGameCmdBuy), 0);
    EXPECT_GT(countSent(t.host.mgr, kGameCmdBuild), 0);
    EXPECT_GT(countSent(t.host.mgr, kGameCmdMortgage), 0);
    EXPECT_EQ(countSent(t.host.mgr, kGameCmdTradeAccepted), 2);
    EXPECT_FALSE(t.c1.game().getPlayer(1)->hasJailCard(0));

    // A client put out of step is brought back by a whole-game sync.
    t.c2.game().getPlayer(0)->setCash(t.c2.game().getPlayer(0)->getCash() + 777);
    t.c2.game().m_sOwner[1] = 3;
    ASSERT_FALSE(t.inStep());
    t.joinSync(t.c2, t.conn[2]);
    EXPECT_TRUE(t.inStep());
}

TEST(NetGameTest, BadSyncLeavesTheClientUntouched)
{
    const unsigned ids[4] = {kHostId, kHostId, kHostId, kHostId};
    const bool humans[4] = {false, false, false, false};
    Table t(ids, humans);
    t.joinSync(t.c1, t.conn[1]);
    t.c1.game().getPlayer(2)->setCash(4321);
    const std::vector<char> before = t.c1.dev.blob();

    std::unique_ptr<SyncGamePacket> good(t.host.game().createSyncGamePacket(54));
    struct Case {
        const char* what;
        void (*corrupt)(SyncGamePacket&);
    };
    const Case cases[] = {
        {"byte flipped", [](SyncGamePacket& p) { p.getData()[700] ^= 2; }},
        {"cut short", [](SyncGamePacket& p) { p.setDataSize(p.getDataSize() - 100); }},
        {"empty", [](SyncGamePacket& p) { p.setDataSize(0); }},
        {"seat count 9 with its CRC",
            [](SyncGamePacket& p) {
                p.getData()[68] = 9;
                const uint32_t crc = Game::blobCrc(p.getData(), unsigned(p.getDataSize()));
                for (int k = 0; k < 4; ++k)
                    p.getData()[k] = static_cast<char>(crc >> (8 * k));
            }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SyncGamePacket bad;
        std::memcpy(bad.getData(), good->getData(), size_t(good->getDataSize()));
        bad.setDataSize(good->getDataSize());
        c.corrupt(bad);
        t.host.mgr.txPacket(&bad, t.conn[1], vNetworkMgr::kTxOnly);
        EXPECT_FALSE(t.c1.game().syncFromServer());
        EXPECT_EQ(t.c1.dev.blob(), before);
    }
    // A sync whose wire size runs past its bytes never reaches the game.
    const uint8_t wire[]
        = {21, 0, 0, 0, vPacket::kTypeSync, 0, 0, 0, 0, 0, 0, 0, 0, 10, 0xff, 0x0f, 0, 0, 1, 2, 3};
    EXPECT_FALSE(t.c1.mgr.inject(wire, sizeof wire, 0, 54));
    EXPECT_FALSE(t.c1.game().syncFromServer());
}

TEST_F(NetGameHumansTest, SeatsKnowWhichDevicePlaysThem)
{
    EXPECT_FALSE(t.host.game().seat(0).isRemote());
    EXPECT_TRUE(t.host.game().seat(1).isRemote());
    EXPECT_FALSE(t.host.game().seat(3).isRemote()); // the host plays its computer
    EXPECT_TRUE(t.c1.game().seat(3).isRemote());
    EXPECT_FALSE(t.c1.game().seat(1).isRemote());
    t.host.game().setNetworkGame(false);
    EXPECT_FALSE(t.host.game().seat(1).isRemote());
}

TEST_F(NetGameHumansTest, HostRelaysToAllButTheSender)
{
    t.c1.game().seat(1).mortgageProperty(1);
    EXPECT_EQ(t.c1.mgr.sentLog().size(), 1u);
    int detail = 0;
    EXPECT_EQ(t.host.game().popCommand(detail), 6);
    ASSERT_EQ(t.host.mgr.sentLog().size(), 1u);
    EXPECT_EQ(t.host.mgr.sentLog()[0].connectionId, t.conn[2]);
    EXPECT_EQ(t.c1.mgr.pending(), 0u);
    EXPECT_EQ(t.c2.game().popCommand(detail), 6);
    EXPECT_TRUE(t.c2.game().isPropertyMortgaged(1));
    EXPECT_TRUE(t.inStep());
    // Applying never sends again: nothing went out from the clients.
    EXPECT_EQ(t.c2.mgr.sentLog().size(), 0u);

    // The host's own action goes once to each client, not to its own seats.
    t.host.mgr.clearSentLog();
    for (Peer* p : t.peers()) {
        p->game().getPlayer(0)->setSquare(5);
        p->game().setLandedOnUnowned(true);
    }
    t.host.game().seat(0).buyProperty(5);
    ASSERT_EQ(t.host.mgr.sentLog().size(), 2u);
    drain(t.c1);
    drain(t.c2);
    EXPECT_TRUE(t.inStep());
}

TEST_F(NetGameHumansTest, RemoteRentChoiceChargesRentEverywhere)
{
    for (Peer* p : t.peers())
        p->game().m_sCurrentPlayer = 1;
    NetGame& c1 = t.c1.game();
    c1.getPlayer(1)->setSquare(3); // seat 0's square
    for (Peer* p : {&t.host, &t.c2})
        p->game().getPlayer(1)->setSquare(3);
    const int cash = c1.getPlayer(1)->getCash();
    c1.sendRentChoice(false);
    const int rent = c1.payRent(false, c1.getPlayer(1));
    ASSERT_GT(rent, 0);
    int detail = 0;
    EXPECT_EQ(t.host.game().popCommand(detail), -1);
    EXPECT_EQ(detail, rent);
    drain(t.c2);
    EXPECT_EQ(t.c2.game().getPlayer(1)->getCash(), cash - rent);
    EXPECT_TRUE(t.inStep());
}

TEST_F(NetGameHumansTest, MalformedCommandsAreDroppedAndNotRelayed)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> wire; // type 8, command, seat, u16 length, payload
    };
    const Case cases[] = {
        {"seat 7", {8, 3, 7, 2, 0, 1, 0}},
        {"seat 255 for a seat command", {8, 6, 255, 2, 0, 1, 0}},
        {"square 40", {8, 3, 1, 2, 0, 40, 0}},
        {"square -1", {8, 6, 1, 2, 0, 0xff, 0xff}},
        {"short buy", {8, 3, 1, 1, 0, 1}},
        {"bid too long", {8, 1, 1, 5, 0, 1, 0, 0, 0, 0}},
        {"build n -1", {8, 2, 1, 6, 0, 0xff, 0xff, 0, 0, 0, 0}},
        {"build n 2 with one entry", {8, 2, 1, 10, 0, 2, 0, 0, 0, 0, 0, 1, 0, 1, 0}},
        {"build square 99", {8, 2, 1, 10, 0, 1, 0, 0, 0, 0, 0, 99, 0, 1, 0}},
        {"trade count -1", {8, 12, 255, 13, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0xff, 0xff, 0, 0}},
        {"trade count past the bytes",
            {8, 12, 255, 15, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 5, 0, 0, 0, 1, 0}},
        {"trade item 50", {8, 12, 255, 15, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 50, 0}},
        {"trade with itself", {8, 12, 255, 13, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"rent for seat 9", {8, 15, 255, 3, 0, 0, 9, 0}},
        {"rent for a seat not on turn", {8, 15, 255, 3, 0, 0, 2, 0}},
        {"die 7", {8, 9, 255, 3, 0, 7, 1, 0}},
        {"die 0", {8, 9, 255, 3, 0, 0, 1, 0}},
    };
    const std::vector<char> before = t.host.dev.blob();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint8_t> wire = gameWire(c.wire);
        t.host.mgr.inject(wire.data(), wire.size(), t.conn[1], 54);
        int detail = 0;
        EXPECT_EQ(t.host.game().popCommand(detail), -1);
        EXPECT_EQ(t.host.dev.blob(), before);
        EXPECT_TRUE(t.host.mgr.sentLog().empty());
    }
    // Wire bytes whose length field disagrees never become a packet.
    const std::vector<uint8_t> lying = gameWire({8, 3, 1, 9, 0, 1, 0});
    EXPECT_FALSE(t.host.mgr.inject(lying.data(), lying.size(), t.conn[1], 54));
}

TEST(NetGameTest, NothingIsSentOutsideNetworkGames)
{
    Peer p(kHostId, true);
    p.game().setNetworkGame(false);
    p.game().setNumPlayers(2);
    p.game().setStartingPlayer(0);
    p.game().startGame();
    p.game().seat(0).buyProperty(1);
    p.game().finishDiceRoll(2, 3, 0, false);
    p.game().endTurn();
    EXPECT_TRUE(p.mgr.sentLog().empty());
    int detail = 5;
    EXPECT_EQ(p.game().popCommand(detail), -1);
    EXPECT_EQ(detail, 0);
    NetGame noTransport;
    noTransport.setNetworkGame(true);
    GamePacket packet(kGameCmdEndTurn);
    EXPECT_EQ(noTransport.txPacket(&packet), 9);
}

TEST_F(NetGameHumansTest, TradeOfferOpensTheTradeAndItsFlagOnlyChangesTheResult)
{
    for (const uint8_t flag : {0, 1}) {
        SCOPED_TRACE(int(flag));
        const std::vector<uint8_t> wire
            = gameWire({8, 12, 255, 17, 0, 0, 0, 1, 0, 50, 0, 0, 0, flag, 1, 0, 1, 0, 3, 0, 1, 0});
        t.host.mgr.inject(wire.data(), wire.size(), t.conn[1], 54);
        int detail = 0;
        EXPECT_EQ(t.host.game().popCommand(detail), flag ? -1 : 11);
        NetGame& g = t.host.game();
        EXPECT_TRUE(g.isTradeInProgress());
        EXPECT_TRUE(g.isPropertyFlaggedForTrade(3));
        EXPECT_TRUE(g.isPropertyFlaggedForTrade(1));
        EXPECT_EQ(g.getTradeMoney(), 50);
        drain(t.c2); // relayed to the other client, which opens the same trade
        EXPECT_TRUE(t.c2.game().isPropertyFlaggedForTrade(1));
        g.cancelTrade();
    }
}

TEST_F(NetGameHumansTest, HostTakesNoGameFromAClient)
{
    NetGame& g = t.host.game();
    const std::vector<char> before = t.host.dev.blob();
    t.c1.game().getPlayer(1)->setCash(999999);
    std::unique_ptr<SyncGamePacket> forged(t.c1.game().createSyncGamePacket(54));
    ASSERT_EQ(t.c1.mgr.txPacket(forged.get(), 0, vNetworkMgr::kTxOnly), 0);
    ASSERT_EQ(t.host.mgr.pending(), 1u);
    EXPECT_FALSE(g.syncFromServer());
    EXPECT_EQ(t.host.dev.blob(), before);
    EXPECT_EQ(t.host.mgr.pending(), 0u); // dropped, not left queued
}

// The host starts a game by ending the turn before the starting seat's, and
// that turn may be a client's own seat's: the client takes it (and nothing
// else of the kind once turns have begun).
TEST(NetGameTest, ClientTakesTheHostsOpeningEndOfTurnForItsOwnSeat)
{
    const unsigned ids[4] = {kHostId, 200, 300, kHostId};
    const bool humans[4] = {true, true, true, false};
    Table t(ids, humans);
    NetGame& g = t.host.game();
    // Seat 2 starts: the turn before it is client 1's seat 1.
    g.setStartingPlayer(2);
    g.startGame();
    t.joinSync(t.c1, t.conn[1]);
    t.joinSync(t.c2, t.conn[2]);
    ASSERT_EQ(t.c1.game().getCurrentPlayerID(), 1);
    g.endTurn();
    g.nextTurn();
    int detail = 0;
    for (Peer* client : {&t.c1, &t.c2}) {
        EXPECT_EQ(client->game().popCommand(detail), kDecisionRemoteEndTurn);
        client->game().nextTurn();
    }
    EXPECT_TRUE(t.inStep());

    // Seat 2 (client 2's) is on turn now: an end of turn for it from the
    // host is refused on client 2, taken on client 1.
    ASSERT_EQ(g.getCurrentPlayerID(), 2);
    g.endTurn();
    EXPECT_EQ(t.c1.game().popCommand(detail), kDecisionRemoteEndTurn);
    EXPECT_EQ(t.c2.game().popCommand(detail), kDecisionNone);
}
