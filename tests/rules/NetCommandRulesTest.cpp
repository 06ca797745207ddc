// Commands a client may not send reach the host: each is refused before it
// changes anything, and is not relayed; what the rules allow still applies,
// priced by the receiver.
#include "NetTable.h"

#include "core/trace/TraceTestSupport.h"
#include "rules/DecisionCode.h"
#include "rules/SeatCodes.h"
#include "rules/SquareCodes.h"

#include <climits>
#include <functional>
#include <random>
#include <string>

namespace {

// {8, command, seat, u16 length, payload} as gameWire takes it.
std::vector<uint8_t> command(uint8_t cmd, uint8_t seat, const std::vector<uint8_t>& payload = {})
{
    // The header is the wire-type byte 8, the command byte, the seat byte, then the payload length
    // as two bytes, low first: a 2-byte square payload gives {8, cmd, seat, 2, 0}, followed by the
    // payload itself.
    std::vector<uint8_t> c {8, cmd, seat, uint8_t(payload.size()), uint8_t(payload.size() >> 8)};
    c.insert(c.end(), payload.begin(), payload.end());
    return c;
}

void put16(std::vector<uint8_t>& out, int value)
{
    // Little-endian: 300 becomes 0x2C then 0x01, and -1 becomes 0xff 0xff.
    out.push_back(uint8_t(value));
    out.push_back(uint8_t(value >> 8));
}

void put32(std::vector<uint8_t>& out, int64_t value)
{
    // Four bytes, low first; shifting a negative int64_t keeps the sign bits, so -5 becomes fb ff
    // ff ff, the bytes of the bid below dropping out.
    for (int k = 0; k < 4; ++k)
        out.push_back(uint8_t(value >> (8 * k)));
}

std::vector<uint8_t> square(int sq)
{
    std::vector<uint8_t> out;
    put16(out, sq);
    return out;
}

// A build of seat `seat`: each {square, change}, the total the sender claims.
std::vector<uint8_t> build(
    NetGame& g, uint8_t seat, const std::vector<std::pair<int, int>>& steps, int64_t total)
{
    std::vector<uint8_t> p;
    // Layout: step count, the claimed total as four bytes, then a square and a change for each
    // step.
    put16(p, int(steps.size()));
    put32(p, total);
    for (const auto& [sq, change] : steps) {
        put16(p, sq);
        put16(p, change);
    }
    // With g.m_bBonusesOn set, one more zero byte follows the steps, so the same build is one byte
    // longer under bonuses.
    if (g.m_bBonusesOn)
        p.push_back(0);
    // Command byte 2 is the build; the header seat is the seat building.
    return command(2, seat, p);
}

std::vector<uint8_t> tradeOffer(
    int a, int b, int64_t money, const std::vector<int>& side0, const std::vector<int>& side1)
{
    std::vector<uint8_t> p;
    // Both trading seats travel in the payload, followed by money, one byte that is zero here, the
    // two item counts and then each side's items.
    put16(p, a);
    put16(p, b);
    put32(p, money);
    p.push_back(0);
    put16(p, int(side0.size()));
    put16(p, int(side1.size()));
    for (int item : side0)
        put16(p, item);
    for (int item : side1)
        put16(p, item);
    // The header seat is 255: the seats of a trade come from the payload.
    return command(12, 255, p);
}

std::vector<short> members(NetGame& g, int group)
{
    std::vector<short> out;
    // Squares are collected in board order, so members(g, group)[0] is the group's lowest square.
    for (short sq = 0; sq < g.getBoardSize(); ++sq) {
        if (g.getPropertyGroupID(sq) == group)
            out.push_back(sq);
    }
    return out;
}

void giveGroup(NetGame& g, short seat, int group)
{
    // Ownership is set directly, with no payment and no check that the square was free.
    for (short sq : members(g, group))
        g.setPlayerAsPropertyOwner(seat, sq);
}

// The last square that no seat can own ("go to jail" on the bundle's board).
short lastUnownable(NetGame& g)
{
    // Walks down from the last square and stops before square 0, returning the first square whose
    // group id is below the first colour group; -1 when there is none.
    for (short sq = short(g.getBoardSize() - 1); sq > 0; --sq) {
        if (g.getPropertyGroupID(sq) < kGroupFirstColour)
            return sq;
    }
    return -1;
}

// Seat 1 (client 1's) on turn, its token on `sq`, offered the square when
// `offered`.
void seat1OnTurnAt(NetGame& g, short sq, bool offered)
{
    // Each case starts with seat 0 on turn (asserted in the first test), so one nextTurn hands the
    // turn to seat 1.
    g.nextTurn();
    g.getPlayer(1)->setSquare(sq);
    g.setLandedOnUnowned(offered);
}

std::vector<uint8_t> diceOf(NetGame& g, uint8_t d1, uint8_t d2)
{
    std::vector<uint8_t> dice {d1, d2, 0};
    // Two dice and a zero byte, plus one more zero under bonuses; the header seat is 255, as for
    // the end-of-turn and trade commands.
    if (g.m_bBonusesOn)
        dice.push_back(0);
    return command(9, 255, dice);
}

class NetCommandRulesTest : public NetGameHumansTest {
protected:
    // Client 1 (seat 1) sends `wire` to the host; returns popCommand's result.
    int fromClient1(const std::vector<uint8_t>& c)
    {
        const std::vector<uint8_t> wire = gameWire(c);
        // Injected on client 1's connection, which is what makes a header seat other than 1 a
        // command for another seat in the cases below.
        EXPECT_TRUE(t.host.mgr.inject(wire.data(), wire.size(), t.conn[1], 54));
        int detail = 0;
        // detail is filled but not used; the refused cases expect -1 here.
        return t.host.game().popCommand(detail);
    }
};

TEST_F(NetCommandRulesTest, ForbiddenCommandsChangeNothingAndAreNotRelayed)
{
    // Each case names what is forbidden, an optional setup run on the host's game after the start
    // blob is taken, and a builder of the command bytes, which may read the game.
    struct Case {
        const char* what;
        std::function<void(NetGame&)> setup; // on the host, before the command
        std::function<std::vector<uint8_t>(NetGame&)> wire;
    };
    // The second colour group, used where a whole buildable group is needed.
    const int colour = kGroupFirstColour + 1;
    const Case cases[] = {
        {"mortgage for another seat", nullptr, [](NetGame&) { return command(6, 0, square(3)); }},
        {"mortgage of another seat's square", nullptr,
            [](NetGame&) { return command(6, 1, square(3)); }},
        {"bail for another seat", [](NetGame& g) { g.getPlayer(2)->setJailTurns(0); },
            [](NetGame&) { return command(5, 2); }},
        {"bail for a seat not in jail", nullptr, [](NetGame&) { return command(5, 1); }},
        {"jail card not held", [](NetGame& g) { g.getPlayer(1)->setJailTurns(0); },
            [](NetGame&) { return command(4, 1); }},
        {"trade between two other seats", nullptr,
            [](NetGame&) { return tradeOffer(0, 2, 0, {}, {}); }},
        {"trade of a square the side does not hold", nullptr,
            [](NetGame&) { return tradeOffer(1, 0, 0, {3}, {}); }},
        {"trade of a jail card the side does not hold", nullptr,
            [](NetGame&) { return tradeOffer(1, 0, 0, {kTradeItemJailCardDeck0}, {}); }},
        {"trade money beyond the payer's cash", nullptr,
            [](NetGame& g) {
                // One more than seat 1's cash, widened first so the +1 cannot overflow an int.
                return tradeOffer(1, 0, int64_t {g.getPlayer(1)->getCash()} + 1, {1}, {});
            }},
        {"buy the start square", nullptr, [](NetGame&) { return command(3, 1, square(0)); }},
        {"buy a square that is no property", nullptr,
            [](NetGame& g) { return command(3, 1, square(lastUnownable(g))); }},
        {"buy a square another seat owns, houses included",
            [colour](NetGame& g) {
                // Seat 0 holds the whole group with two houses on each square, so the buy targets
                // a built square another seat owns.
                giveGroup(g, 0, colour);
                for (short sq : members(g, colour))
                    g.setPropertyHouses(sq, 2);
            },
            [colour](NetGame& g) { return command(3, 1, square(members(g, colour)[0])); }},
        {"buy for another seat", nullptr, [](NetGame&) { return command(3, 2, square(5)); }},
        {"buy while another seat is on turn",
            [](NetGame& g) {
                // Seat 1's token stands on square 5 with buying offered, but seat 0 is still on
                // turn.
                g.getPlayer(1)->setSquare(5);
                g.setLandedOnUnowned(true);
            },
            [](NetGame&) { return command(3, 1, square(5)); }},
        {"buy of a square the token does not stand on",
            [](NetGame& g) { seat1OnTurnAt(g, 6, true); },
            [](NetGame&) { return command(3, 1, square(5)); }},
        {"buy where buying is not offered", [](NetGame& g) { seat1OnTurnAt(g, 5, false); },
            [](NetGame&) { return command(3, 1, square(5)); }},
        {"pass while another seat is on turn", [](NetGame& g) { g.setLandedOnUnowned(true); },
            [](NetGame&) { return command(8, 1); }},
        {"pass where buying is not offered", [](NetGame& g) { seat1OnTurnAt(g, 5, false); },
            [](NetGame&) { return command(8, 1); }},
        {"bid with no auction open", nullptr,
            [](NetGame&) {
                // A bid of 20 as four little-endian bytes.
                return command(1, 1, {20, 0, 0, 0});
            }},
        {"empty build carrying a total", nullptr,
            [](NetGame& g) { return build(g, 1, {}, -100000); }},
        {"level raised on the classic board", nullptr, [](NetGame&) { return command(17, 1); }},
        {"level lowered on the classic board", nullptr, [](NetGame&) { return command(18, 1); }},
        {"upgrade prompt on the classic board", nullptr, [](NetGame&) { return command(19, 1); }},
        {"speed square chosen without the speed die",
            [](NetGame& g) { seat1OnTurnAt(g, 5, false); },
            [](NetGame&) { return command(16, 1, square(12)); }},
        {"command byte 0", nullptr, [](NetGame&) { return command(0, 1); }},
        {"command byte 200", nullptr, [](NetGame&) { return command(200, 1); }},
        {"a sync inside a game packet", nullptr, [](NetGame&) { return command(10, 1); }},
        {"three houses on a station", [](NetGame& g) { giveGroup(g, 1, kGroupStations); },
            [](NetGame& g) {
                // Seat 1 owns every station; a change of 3 on one of them asks for houses on a
                // group that is not a colour.
                return build(g, 1, {{members(g, kGroupStations)[0], 3}}, 0);
            }},
        {"a hotel on one square of a group", [colour](NetGame& g) { giveGroup(g, 1, colour); },
            [colour](NetGame& g) {
                // One square jumps straight past the hotel level while the rest of the group stays
                // bare.
                return build(g, 1, {{members(g, colour)[0], g.getHotelLevel() + 1}}, 0);
            }},
        {"build for another seat", [colour](NetGame& g) { giveGroup(g, 0, colour); },
            [colour](NetGame& g) {
                std::vector<std::pair<int, int>> steps;
                for (short sq : members(g, colour))
                    steps.push_back({sq, 1});
                // Seat 0 owns the group and the steps are even, so only the header seat makes this
                // forbidden.
                return build(g, 0, steps, 0);
            }},
        {"build total beyond the money bound", nullptr,
            [](NetGame& g) { return build(g, 1, {}, -2000000000); }},
        {"bid for another seat", [](NetGame& g) { EXPECT_TRUE(g.initAuction(5, 10, nullptr)); },
            [](NetGame&) {
                // The auction was opened on square 5 in setup; the bid names seat 2 but arrives
                // from client 1.
                return command(1, 2, {20, 0, 0, 0});
            }},
        {"bid below dropping out", nullptr,
            [](NetGame&) {
                // These bytes read as -5.
                return command(1, 1, {0xfb, 0xff, 0xff, 0xff});
            }},
        {"end of a turn that is not the sender's", nullptr,
            [](NetGame&) { return command(7, 255); }},
        {"dice of a turn that is not the sender's", nullptr,
            [](NetGame& g) { return diceOf(g, 3, 4); }},
        {"trade accepted with no trade", nullptr, [](NetGame&) { return command(11, 255); }},
        {"level raised for another seat", nullptr, [](NetGame&) { return command(17, 2); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NetGame& g = t.host.game();
        // The reload at the end of each case restores seat 0 on turn for the next.
        ASSERT_EQ(g.getCurrentPlayerID(), 0);
        // start is taken before setup, so the reload below undoes the setup too.
        const std::vector<char> start = t.host.dev.blob();
        if (c.setup)
            c.setup(g);
        // before is taken after setup, so comparing against it checks only the command's own
        // effect.
        const std::vector<char> before = t.host.dev.blob();
        EXPECT_EQ(fromClient1(c.wire(g)), -1);
        EXPECT_EQ(t.host.dev.blob(), before);
        // No packet left the host: the command was relayed to no client.
        EXPECT_TRUE(t.host.mgr.sentLog().empty());
        // Back to the shared start for the next case.
        ASSERT_GT(g.loadGame(start.data(), unsigned(start.size()), kSaveVersionCurrent, true), 0);
    }
}

// Random commands from client 1, in random states of the host's game: a
// square offered or not, an auction or a trade open, seat 1 on turn or in
// jail, a colour group its own. Each command is either applied and relayed
// once, to the other client, with no refusal logged; or it changes nothing,
// is relayed to nobody and is logged in exactly one message. Command bytes,
// seats and payloads are mostly of commands' own forms, with some bytes of
// any value.
TEST_F(NetCommandRulesTest, RandomCommandsAreAppliedAndRelayedOrDroppedAndLoggedOnce)
{
    // The capture collects trace text so each dropped command can be checked for exactly one
    // message.
    TraceTest::TraceCapture capture;
    ASSERT_TRUE(capture.IsActive());
    NetGame& g = t.host.game();
    const std::vector<char> start = t.host.dev.blob();
    // Fixed seed: a failure replays with the same commands in the same states.
    std::mt19937 random(83);
    auto below = [&random](unsigned n) { return int(random() % n); };
    auto squareOrAny = [&](std::vector<uint8_t>& out) {
        // One square in four is any 16-bit value; the rest are 0 to 43.
        put16(out, below(4) == 0 ? int(random() & 0xffff) : below(44));
    };
    const int colour = kGroupFirstColour + 1;
    // Each iteration applies one of these on top of the state left by earlier ones, so states
    // combine until the next reload.
    const std::function<void()> states[] = {
        [] {},
        [&] { g.nextTurn(); },
        [&] {
            // Turns advance until seat 1 is on turn; its token then goes to a random square 0 to
            // 39, offered for sale half the time.
            while (g.getCurrentPlayerID() != 1)
                g.nextTurn();
            g.getPlayer(1)->setSquare(short(below(40)));
            g.setLandedOnUnowned(below(2) == 0);
        },
        [&] { g.initAuction(short(below(40)), 10 * below(30), nullptr); },
        [&] { g.initTrade(short(below(4)), short(below(4))); },
        [&] { g.getPlayer(1)->setJailTurns(short(below(3))); },
        [&] { giveGroup(g, 1, colour + below(6)); },
    };
    const int kCommands = 20000;
    int applied = 0;
    for (int i = 0; i < kCommands; ++i) {
        // Every 40 commands the game is reloaded from start, dropping whatever earlier states and
        // commands built up.
        if (i % 40 == 0) {
            ASSERT_GT(
                g.loadGame(start.data(), unsigned(start.size()), kSaveVersionCurrent, true), 0);
        }
        states[below(std::size(states))]();
        // One command byte in five is any value; the rest are 0 to 20.
        const uint8_t cmd = below(5) == 0 ? uint8_t(random()) : uint8_t(below(21));
        // Seat 1, client 1's own, fills three entries of eight; other seats, 255 and one random
        // byte fill the rest.
        const uint8_t seats[] = {0, 1, 1, 1, 2, 3, 255, uint8_t(random())};
        const uint8_t seat = seats[below(std::size(seats))];
        std::vector<uint8_t> payload;
        // A third of payloads are 0 to 23 random bytes whatever the command; otherwise the payload
        // takes the command's form.
        if (below(3) == 0) {
            for (int n = below(24); n > 0; --n)
                payload.push_back(uint8_t(random()));
        } else if (cmd == 3 || cmd == 6 || cmd == 14 || cmd == 16) {
            squareOrAny(payload);
        } else if (cmd == 1) {
            // Bids: a quarter any 32-bit value, the rest -5 to 394.
            put32(payload, below(4) == 0 ? int64_t(int32_t(random())) : below(400) - 5);
        } else if (cmd == 9) {
            for (int k = 0; k < 3; ++k)
                payload.push_back(uint8_t(below(8)));
        } else if (cmd == 2) {
            // Builds: 0 to 3 steps, a total of 0 or any 32-bit value, and changes of -1 to 5 per
            // step.
            const int n = below(4);
            put16(payload, n);
            put32(payload, below(2) == 0 ? 0 : int64_t(int32_t(random())));
            for (int k = 0; k < n; ++k) {
                squareOrAny(payload);
                put16(payload, below(7) - 1);
            }
        } else if (cmd == 12) {
            // Trades: seats 0 to 3 each, money in -1500 to 1499 a third of the time, a flag of 0
            // or 1, and up to two items a side.
            const int counts[2] = {below(3), below(3)};
            put16(payload, below(4));
            put16(payload, below(4));
            put32(payload, below(3) == 0 ? below(3000) - 1500 : 0);
            payload.push_back(uint8_t(below(2)));
            put16(payload, counts[0]);
            put16(payload, counts[1]);
            for (int k = 0; k < counts[0] + counts[1]; ++k)
                squareOrAny(payload);
        } else if (cmd == 15) {
            // Command 15 gets one byte 0 to 2 and a 16-bit value 0 to 4.
            payload.push_back(uint8_t(below(3)));
            put16(payload, below(5));
        }
        SCOPED_TRACE("command " + std::to_string(i) + ": byte " + std::to_string(cmd) + ", seat "
            + std::to_string(seat) + ", " + std::to_string(payload.size()) + " bytes");
        // Client 2 only hears: what it was sent is let go, so that its inbox keeps room.
        while (std::unique_ptr<vPacket> heard {t.c2.mgr.popPacket(vPacket::kTypeGame)})
            ;
        const std::vector<char> before = t.host.dev.blob();
        // Sent log and trace are cleared so what is seen below belongs to this command alone.
        t.host.mgr.clearSentLog();
        capture.Clear();
        const int result = fromClient1(command(cmd, seat, payload));
        const bool changed = t.host.dev.blob() != before;
        const std::vector<LoopbackNetworkMgr::Sent> sent = t.host.mgr.sentLog();
        // Any packet sent counts as applied; it must be exactly one, to client 2, with no refusal
        // text in the trace.
        if (!sent.empty()) {
            ++applied;
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_EQ(sent[0].connectionId, t.conn[2]);
            const std::string text = capture.Text();
            ASSERT_TRUE(text.find("refused") == std::string::npos
                && text.find("dropped") == std::string::npos)
                << "relayed, yet refused: " << text;
        } else {
            // Not relayed: the saved game must be unchanged and popCommand must report no
            // decision.
            ASSERT_FALSE(changed) << "applied, not relayed";
            ASSERT_EQ(result, kDecisionNone);
            // One message: its tagged line (a debug build adds where it came from).
            const std::string text = "\n" + capture.Text();
            size_t messages = 0;
            for (size_t at = text.find("\n["); at != std::string::npos;
                 at = text.find("\n[", at + 1))
                ++messages;
            ASSERT_EQ(messages, 1u) << capture.Text();
        }
        // What the controller does with a roll and with a peer's end of turn.
        if (result == kDecisionRoll)
            afterDice(g);
        else if (result == kDecisionRemoteEndTurn)
            g.nextTurn();
    }
    // Enough of them were legitimate to show both sides.
    EXPECT_GT(applied, kCommands / 50);
}

TEST_F(NetCommandRulesTest, AllowedCommandsApplyAtTheReceiversPrices)
{
    NetGame& g = t.host.game();
    const int colour = kGroupFirstColour + 1;
    // Seat 1 owns the group outright, with no houses yet.
    giveGroup(g, 1, colour);
    Player& seat1 = *g.getPlayer(1);

    // A build claiming to cost 1 is charged what this device's rules ask.
    int price = 0;
    std::vector<std::pair<int, int>> steps;
    for (short sq : members(g, colour)) {
        steps.push_back({sq, 1});
        // The expected charge is this game's house cost summed over the group, whatever total the
        // command claims.
        price += g.getPropertyHouseCost(sq);
    }
    int cash = seat1.getCash();
    // The claimed total of 1 is ignored: seat 1 pays the full price and each square reaches one
    // house.
    EXPECT_EQ(fromClient1(build(g, 1, steps, 1)), -1);
    EXPECT_EQ(seat1.getCash(), cash - price);
    for (short sq : members(g, colour))
        EXPECT_EQ(g.getPropertyHouses(sq), 1);
    EXPECT_EQ(countSent(t.host.mgr, 2), 1); // relayed to the other client

    // Uneven but allowed: one square a step ahead of the others.
    cash = seat1.getCash();
    const short first = members(g, colour)[0];
    // Afterwards the first square stands at 2 and the others at 1.
    EXPECT_EQ(fromClient1(build(g, 1, {{first, 1}}, 0)), -1);
    EXPECT_EQ(g.getPropertyHouses(first), 2);
    EXPECT_EQ(seat1.getCash(), cash - g.getPropertyHouseCost(first));

    // setJailTurns(0) is how these tests put a seat in jail; the bail command then returns 1 and
    // charges getBail.
    seat1.setJailTurns(0);
    cash = seat1.getCash();
    EXPECT_EQ(fromClient1(command(5, 1)), 1);
    EXPECT_FALSE(seat1.isInJail());
    EXPECT_EQ(seat1.getCash(), cash - g.getBail());

    // The seat on turn buys the square its token reached.
    seat1OnTurnAt(g, 5, true);
    cash = seat1.getCash();
    // The buy returns 12 and charges this game's price for square 5.
    EXPECT_EQ(fromClient1(command(3, 1, square(5))), 12);
    EXPECT_EQ(g.getPropertyOwner(5), 1);
    EXPECT_EQ(seat1.getCash(), cash - g.getPropertyCost(5));
}

TEST(MoneyBoundTest, PaymentsBeyondTheBoundAreRefused)
{
    GameDevice dev;
    NetGame& g = dev.game;
    g.setNumPlayers(2);
    g.setStartingPlayer(0);
    g.startGame();
    Player& rich = *g.getPlayer(0);
    // Seat 0 is lifted to exactly kMaxMoney, the bound every case tests against.
    rich.gainMoney(kMaxMoney - rich.getCash());
    struct Case {
        const char* what;
        short from, to;
        int amount;
        bool moved;
    };
    // Cases run in order on one game: seat 0 stays at the bound through the first three, drops by
    // 1000 in the fourth and returns to the bound in the fifth.
    const Case cases[] = {
        {"to a seat at the bound", kBank, 0, 1, false},
        {"an amount beyond the bound", 1, kBank, kMaxMoney + 1, false},
        {"a negative amount beyond the bound", kBank, 1, -kMaxMoney - 1, false},
        {"from a seat at the bound", 0, 1, 1000, true},
        {"back up to the bound", kBank, 0, 1000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int cash0 = g.getPlayer(0)->getCash();
        const int cash1 = g.getPlayer(1)->getCash();
        g.changeMoney(c.from, c.to, c.amount, kMoneyCard);
        // A case moved money if either seat's cash changed; a refused payment must change neither.
        EXPECT_EQ(
            g.getPlayer(0)->getCash() != cash0 || g.getPlayer(1)->getCash() != cash1, c.moved);
        // Whatever the case, seat 0 never rises above the bound and seat 1 never falls below its
        // negative.
        EXPECT_LE(g.getPlayer(0)->getCash(), kMaxMoney);
        EXPECT_GE(g.getPlayer(1)->getCash(), -kMaxMoney);
    }
}

} // namespace
