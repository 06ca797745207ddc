/*
 * Pins the wire format of every packet class and checks how received bytes are cut into packets.
 * Each packet serializes as a 13-byte header (32-bit little-endian size, type byte, sender id,
 * packet id) followed by a body specific to its class. The golden table builds each packet,
 * compares its written bytes with a hand-built expected buffer, then reads them back through
 * vPacket::cutPacket and writes them again. Further tests cover writes that do not fit, sign
 * extension and a shifted rule byte, old-version join packets, unterminated text fields, malformed
 * inputs with their Cut results, payload limits and packet ids.
 */
#include "net/GamePacket.h"
#include "net/GameStatePacket.h"
#include "net/HouseRulesPacket.h"
#include "net/LobbyPacket.h"
#include "net/SyncGamePacket.h"
#include "net/SystemPacket.h"
#include "net/TimeoutPacket.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Each byte of the sender id differs, so a swapped or misplaced byte shows up in the header
// comparison.
constexpr int32_t kSender = 0x01020304;

// Appends v least significant byte first, which is the byte order used by every multi-byte field
// on the wire.
void put32(Bytes& b, int32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(uint8_t(uint32_t(v) >> (8 * i)));
}

// The 13-byte header the packet should carry.
Bytes header(int32_t size, uint8_t type, const vPacket& p)
{
    // The size, sender id and packet id are each 4 bytes, so together with the type byte they make
    // 13.
    Bytes b;
    put32(b, size);
    b.push_back(type);
    put32(b, kSender);
    put32(b, p.getPacketId());
    return b;
}

Bytes written(const vPacket& p)
{
    // The buffer is prefilled with 0xAA, so any byte that write skips shows up as 0xAA in the
    // comparison.
    Bytes b(size_t(p.getSize()), 0xAA);
    EXPECT_EQ(p.write(reinterpret_cast<char*>(b.data()), int(b.size()), 0), p.getSize());
    return b;
}

// Reads the bytes back as a receiver of `version` would; null when refused.
std::unique_ptr<vPacket> readBack(const Bytes& b, unsigned version = vPacket::kNetVersion)
{
    // cutPacket reports through p the packet it built, and through used how many bytes it
    // consumed. Only a kPacket result yields a packet, and the packet must use the whole buffer.
    vPacket* p = nullptr;
    int used = 0;
    const vPacket::Cut cut = vPacket::cutPacket(
        reinterpret_cast<const char*>(b.data()), int(b.size()), version, p, used);
    if (cut != vPacket::Cut::kPacket)
        return nullptr;
    EXPECT_EQ(used, int(b.size()));
    return std::unique_ptr<vPacket>(p);
}

Bytes name32(const std::u16string& s)
{
    Bytes b(32, 0);
    for (size_t i = 0; i < s.size(); ++i) {
        b[2 * i] = uint8_t(s[i]);
        b[2 * i + 1] = uint8_t(s[i] >> 8);
    }
    return b;
}

Bytes field(const std::string& s, size_t size)
{
    // A zero-filled fixed-width text field. Text shorter than size leaves the rest as zeros.
    Bytes b(size, 0);
    std::memcpy(b.data(), s.data(), s.size());
    return b;
}

Bytes cat(std::initializer_list<Bytes> parts)
{
    Bytes b;
    for (const Bytes& p : parts)
        b.insert(b.end(), p.begin(), p.end());
    return b;
}

std::vector<std::string> twelveTokens()
{
    std::vector<std::string> t;
    for (int i = 0; i < 12; ++i)
        t.push_back("token" + std::to_string(i));
    return t;
}

// Each case gives a factory for the packet, its expected total size and a function that builds the
// expected body, meaning the bytes after the header.
struct GoldenCase {
    const char* what;
    std::function<vPacket*()> make;
    int size;
    std::function<Bytes(const vPacket&)> body;
};

LobbyPacket* lobby(uint8_t cmd, unsigned version = vPacket::kNetVersion)
{
    auto* p = new LobbyPacket(cmd);
    p->setVersion(version);
    p->setSenderId(kSender);
    p->setSenderNetId(0x0A0B0C0D);
    return p;
}

LobbyPacket* join(unsigned version)
{
    LobbyPacket* p = lobby(LobbyPacket::kJoin, version);
    p->setPlayerName(u"Ada");
    const std::vector<std::string> t = twelveTokens();
    p->setTokens(int(t.size()), t.data());
    return p;
}

template <typename T> T* withSender(T* p)
{
    p->setSenderId(kSender);
    return p;
}

Bytes lobbyHead(uint8_t cmd)
{
    Bytes b {cmd};
    put32(b, 0x0A0B0C0D);
    return b;
}

// Each size is 13 plus the body length. Join at version 4 is 13 + 5 + 32 = 50, and version 6 adds
// a 4-byte count and 12 tokens of 16 bytes: 50 + 4 + 192 = 246. Lobby state is 13 + 5 + 4 × 58 per
// seat + 32 for the board name + 4 flag bytes = 286.
const GoldenCase kGolden[] = {
    {"join for version 4", [] { return join(4); }, 50,
        [](const vPacket&) {
            return cat({lobbyHead(1), name32(u"Ada")});
        }},
    {"join for version 6 with 12 tokens", [] { return join(6); }, 246,
        [](const vPacket&) {
            // The version 6 join appends the token count and then each token in a 16-byte field.
            // Version 4 carries only the name.
            Bytes b = cat({lobbyHead(1), name32(u"Ada")});
            put32(b, 12);
            for (const std::string& t : twelveTokens())
                b = cat({b, field(t, 16)});
            return b;
        }},
    {"lobby state",
        [] {
            LobbyPacket* p = lobby(LobbyPacket::kLobbyState);
            LobbyPacket::Seat& s = *p->getSeat(2);
            s = {2, 3, 1, 0, "boot", 77, 0, 1, {}};
            std::memcpy(s.m_Name, u"Bea", 6);
            p->setBoardName("Harbourside");
            p->m_cResumed = 1;
            p->m_cCheats = 0;
            p->m_cRushMode = 1;
            p->m_cStartingSeat = 3;
            return p;
        },
        286,
        [](const vPacket&) {
            // Seat 2 carries the values set in the factory. Every other seat keeps its default
            // bytes: 255 twice, an empty token, zero id, an empty name and the flag pair {1, 0}.
            Bytes b = lobbyHead(2);
            for (int i = 0; i < 4; ++i) {
                if (i == 2) {
                    b = cat({b, {2, 3, 1, 0}, field("boot", 16)});
                    put32(b, 77);
                    b = cat({b, name32(u"Bea"), {0, 1}});
                } else {
                    b = cat(
                        {b, {255, 255, 0, 0}, field("", 16), {0, 0, 0, 0}, name32(u""), {1, 0}});
                }
            }
            return cat({b, field("Harbourside", 32), {1, 0, 1, 3}});
        }},
    {"seat granted",
        [] {
            LobbyPacket* p = lobby(LobbyPacket::kSeatGranted);
            p->m_cSeatGranted = 1;
            return p;
        },
        19,
        [](const vPacket&) {
            return cat({lobbyHead(3), {1}});
        }},
    {"token choice",
        [] {
            LobbyPacket* p = lobby(LobbyPacket::kTokenChoice);
            p->setChosenToken("kettle");
            return p;
        },
        34,
        [](const vPacket&) {
            return cat({lobbyHead(4), field("kettle", 16)});
        }},
    {"boot", [] { return lobby(LobbyPacket::kBoot); }, 18,
        [](const vPacket&) { return lobbyHead(5); }},
    {"readiness",
        [] {
            LobbyPacket* p = lobby(LobbyPacket::kReadiness);
            p->m_cReady = 0;
            return p;
        },
        19,
        [](const vPacket&) {
            return cat({lobbyHead(6), {0}});
        }},
    {"house rules",
        [] {
            auto* p = withSender(new HouseRulesPacket(HouseRulesPacket::kRulesRecord));
            for (int i = 0; i < 13; ++i)
                p->setRule(i, uint8_t(10 + i));
            p->setRule(4, 3);
            return p;
        },
        27,
        [](const vPacket&) {
            // The first body byte is the record command, then the thirteen rules. Rule 4 was set
            // to 3 but goes out as 2, because that rule is lowered by one on the wire.
            return Bytes {1, 10, 11, 12, 13, 2, 15, 16, 17, 18, 19, 20, 21, 22};
        }},
    {"empty game packet", [] { return withSender(new GamePacket(kGameCmdEndTurn)); }, 19,
        [](const vPacket&) {
            // For a game packet, the body is the command byte, the player byte (0xFF when none was
            // given) and a 32-bit payload length, with no payload bytes here.
            return Bytes {7, 0xFF, 0, 0, 0, 0};
        }},
    {"game packet with payload",
        [] {
            auto* p = withSender(new GamePacket(kGameCmdBuy, 2));
            p->initPayload(2);
            p->getData()[0] = 0x21;
            return p;
        },
        21,
        [](const vPacket&) {
            // The length field says 2 and is followed by the two payload bytes, the first set to
            // 0x21.
            return Bytes {3, 2, 2, 0, 0, 0, 0x21, 0};
        }},
    {"system packet",
        [] {
            auto* p = withSender(new SystemPacket(kSysDenied));
            p->initPayload(4);
            p->getData()[0] = 3;
            return p;
        },
        22,
        [](const vPacket&) {
            return Bytes {4, 4, 0, 0, 0, 3, 0, 0, 0};
        }},
    {"sync packet",
        [] {
            auto* p = withSender(new SyncGamePacket());
            std::memcpy(p->getData(), "xyz", 3);
            p->setDataSize(3);
            return p;
        },
        21,
        [](const vPacket&) {
            // A sync packet writes its command byte, then a 32-bit blob length and only the 3
            // bytes of the blob that are in use.
            return Bytes {10, 3, 0, 0, 0, 'x', 'y', 'z'};
        }},
    {"game state packet",
        [] {
            auto* p = withSender(new GameStatePacket(42));
            p->initPayload(1);
            p->getData()[0] = 9;
            return p;
        },
        22,
        [](const vPacket&) {
            // A game-state packet carries its 32-bit state id (42), then a 32-bit payload length
            // and the payload.
            return Bytes {42, 0, 0, 0, 1, 0, 0, 0, 9};
        }},
    {"keep-alive", [] { return withSender(new TimeoutPacket()); }, 13,
        [](const vPacket&) { return Bytes {}; }},
};

} // namespace

TEST(PacketTest, GoldenBytesAndRoundTrip)
{
    for (const GoldenCase& c : kGolden) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<vPacket> p(c.make());
        ASSERT_EQ(p->getSize(), c.size);
        const Bytes wire = written(*p);
        EXPECT_EQ(wire, cat({header(c.size, p->getType(), *p), c.body(*p)}));
        // A receiver of the writer's version reads the same packet back.
        std::unique_ptr<vPacket> back = readBack(wire, p->getVersion());
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->getType(), p->getType());
        EXPECT_EQ(back->getSenderId(), kSender);
        EXPECT_EQ(back->getPacketId(), p->getPacketId());
        // The read-back copy is given kSender again before it is written, so the rewrite can be
        // compared byte for byte with the original wire.
        back->setSenderId(kSender);
        EXPECT_EQ(written(*back), wire);
    }
}

TEST(PacketTest, AWriteThatDoesNotFitWritesNothing)
{
    GamePacket p(kGameCmdEndTurn);
    // The packet needs 19 bytes, so an 18-byte buffer gets none of them, and the check that
    // follows confirms not even a prefix was written.
    Bytes b(18, 0xAA);
    EXPECT_EQ(p.write(reinterpret_cast<char*>(b.data()), int(b.size()), 0), 0);
    EXPECT_EQ(b, Bytes(18, 0xAA));
    Bytes room(30, 0);
    // The third argument is the offset where writing starts: 11 + 19 = 30 fits exactly, while 12 +
    // 19 = 31 overflows and writes nothing.
    EXPECT_EQ(p.write(reinterpret_cast<char*>(room.data()), 30, 11), 19);
    EXPECT_EQ(p.write(reinterpret_cast<char*>(room.data()), 30, 12), 0);
}

TEST(PacketTest, ReceivedFieldsAreSignExtendedAndRuleFourIsShifted)
{
    GamePacket none(kGameCmdEndTurn);
    std::unique_ptr<vPacket> back = readBack(written(none));
    ASSERT_NE(back, nullptr);
    // The player byte 0xFF is sign-extended when read, so a packet without a player reads back as
    // -1.
    EXPECT_EQ(static_cast<GamePacket&>(*back).getPlayerId(), -1);

    // Rule byte 4 travels lowered by one above 0: 1 arrives as 0.
    const int sent[] = {0, 1, 2, 3};
    // Only 1 changes on the round trip: it is lowered to 0 when sent, and 0 stays 0 when read
    // back, so a sent 1 cannot be told apart from a sent 0.
    const int arrives[] = {0, 0, 2, 3};
    for (int i = 0; i < 4; ++i) {
        HouseRulesPacket rules(HouseRulesPacket::kRulesRecord);
        rules.setRule(4, uint8_t(sent[i]));
        back = readBack(written(rules));
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(static_cast<HouseRulesPacket&>(*back).getRule(4), arrives[i]) << sent[i];
    }
}

TEST(PacketTest, JoinFromAnOldPeerHasNoTokens)
{
    std::unique_ptr<LobbyPacket> p(join(4));
    std::unique_ptr<vPacket> back = readBack(written(*p), 4);
    ASSERT_NE(back, nullptr);
    auto& got = static_cast<LobbyPacket&>(*back);
    int count = -1;
    std::vector<std::string> names {"stale"};
    // The output vector starts non-empty and the count starts at -1, so the check proves that
    // getTokens overwrites both, even when the packet holds no tokens.
    got.getTokens(count, names);
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(names.empty());
    EXPECT_EQ(std::u16string(got.getPlayerName()), u"Ada");
    EXPECT_EQ(got.getSenderNetId(), 0x0A0B0C0D);
}

TEST(PacketTest, UnterminatedTextIsReadWithinItsField)
{
    LobbyPacket p(LobbyPacket::kLobbyState);
    p.setSenderId(kSender);
    Bytes wire = written(p);
    // Fill seat 0's token, name and the board name without any terminator.
    std::memset(&wire[13 + 5 + 4], 'T', 16);
    std::memset(&wire[13 + 5 + 24], 'N', 32);
    // The board name follows the four 58-byte seats: 5 + 4 × 58 = 237 bytes into the body.
    std::memset(&wire[13 + 237], 'B', 32);
    std::unique_ptr<vPacket> back = readBack(wire);
    ASSERT_NE(back, nullptr);
    auto& got = static_cast<LobbyPacket&>(*back);
    EXPECT_EQ(got.getSeat(0)->m_Token, std::string(16, 'T'));
    // The 16-unit name field filled with 'N' has no terminator, yet unit 16 reads as zero, so the
    // stored name array is one unit longer than its field.
    EXPECT_EQ(got.getSeat(0)->m_Name[16], u'\0');
    EXPECT_EQ(got.getBoardName(), std::string(32, 'B'));
    // Only seats 0 to 3 exist, so index 4 gives null.
    EXPECT_EQ(got.getSeat(4), nullptr);
}

namespace {

// Wire bytes of a packet whose header and body are given; the size field
// says `size` (or the real length when none is given).
constexpr int32_t kRealSize = INT32_MIN;

Bytes raw(uint8_t type, const Bytes& body, int32_t size = kRealSize)
{
    Bytes b;
    // A size of kRealSize means the size field holds the true length, 13 plus the body. Any other
    // value is written as given, to forge a bad size.
    put32(b, size == kRealSize ? int32_t(13 + body.size()) : size);
    b.push_back(type);
    put32(b, 0);
    put32(b, 0);
    return cat({b, body});
}

Bytes le32(int32_t v)
{
    Bytes b;
    put32(b, v);
    return b;
}

} // namespace

TEST(PacketTest, CuttingReceivedBytes)
{
    struct Case {
        const char* what;
        Bytes bytes;
        vPacket::Cut cut;
    };
    const Bytes keepAlive = raw(2, {});
    const Bytes twoPackets = cat({keepAlive, keepAlive});
    // The whole packet stays under the 4097-byte size that is refused outright, so rejecting it
    // depends on the blob length of 4001 alone.
    Bytes bigSync = raw(9, cat({{10}, le32(4001), Bytes(4001, 0)}));
    // kIncomplete means more bytes are needed, and kBadSize means the size field cannot be
    // trusted. kSkipped means a plausible size whose contents are refused, so those bytes can be
    // dropped.
    const Case cases[] = {
        {"three bytes", {13, 0, 0}, vPacket::Cut::kIncomplete},
        {"last byte missing", Bytes(keepAlive.begin(), keepAlive.end() - 1),
            vPacket::Cut::kIncomplete},
        {"keep-alive", keepAlive, vPacket::Cut::kPacket},
        {"first of two", twoPackets, vPacket::Cut::kPacket},
        {"size below the header", raw(2, {}, 12), vPacket::Cut::kBadSize},
        {"negative size", raw(2, {}, -5), vPacket::Cut::kBadSize},
        {"size above any buffer", raw(2, {}, 4097), vPacket::Cut::kBadSize},
        {"unknown type", raw(3, {}), vPacket::Cut::kSkipped},
        {"type 0", raw(0, {}), vPacket::Cut::kSkipped},
        {"size longer than the body", raw(2, {0}), vPacket::Cut::kSkipped},
        {"payload past the size", raw(8, cat({{7, 1}, le32(3), {1, 2}})), vPacket::Cut::kSkipped},
        {"payload shorter than the size", raw(8, cat({{7, 1}, le32(1), {1, 2}})),
            vPacket::Cut::kSkipped},
        {"negative payload is none", raw(8, cat({{7, 1}, le32(-4)})), vPacket::Cut::kPacket},
        {"payload above 16 bits", raw(1, cat({{3}, le32(40000), {1}})), vPacket::Cut::kSkipped},
        {"sync blob longer than its buffer", bigSync, vPacket::Cut::kSkipped},
        {"sync blob past the packet", raw(9, cat({{10}, le32(4000), {1, 2, 3}})),
            vPacket::Cut::kSkipped},
        {"join token count past the packet",
            raw(5, cat({lobbyHead(1), name32(u"x"), le32(2), field("a", 16)})),
            vPacket::Cut::kSkipped},
        {"join with a negative token count", raw(5, cat({lobbyHead(1), name32(u"x"), le32(-1)})),
            vPacket::Cut::kSkipped},
        {"join with a huge token count",
            raw(5, cat({lobbyHead(1), name32(u"x"), le32(0x7FFFFFFF)})), vPacket::Cut::kSkipped},
        {"unknown lobby command", raw(5, lobbyHead(9)), vPacket::Cut::kSkipped},
        {"lobby state cut short", raw(5, cat({lobbyHead(2), Bytes(100, 0)})),
            vPacket::Cut::kSkipped},
        {"house rules cut short", raw(6, {1, 0, 0}), vPacket::Cut::kSkipped},
        {"game state without its length", raw(10, {1, 0, 0, 0}), vPacket::Cut::kSkipped},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An exact-size copy, so a read past the end is caught.
        auto copy = std::make_unique<char[]>(c.bytes.size());
        // An exact-size heap copy is used because a vector might leave spare capacity after its
        // last element, which would hide a read past the end.
        std::memcpy(copy.get(), c.bytes.data(), c.bytes.size());
        vPacket* p = nullptr;
        int used = -1;
        // Every case is cut as a version 6 receiver would, which is the version whose join carries
        // tokens.
        EXPECT_EQ(vPacket::cutPacket(copy.get(), int(c.bytes.size()), 6, p, used), c.cut);
        EXPECT_EQ(p != nullptr, c.cut == vPacket::Cut::kPacket);
        const bool sized = c.cut == vPacket::Cut::kPacket || c.cut == vPacket::Cut::kSkipped;
        // Whenever the size field was trusted, used equals that field. The cases keep sizes under
        // 65536, so its two low bytes are enough. The other results consume nothing.
        EXPECT_EQ(used, sized ? int(c.bytes[0] | c.bytes[1] << 8) : 0);
        delete p;
    }
}

TEST(PacketTest, AReadIntoThePacketOfAnotherTypeIsRefused)
{
    SystemPacket system(kSysLostHost);
    const Bytes wire = written(system);
    GamePacket game;
    // Reading system bytes into a GamePacket consumes nothing and leaves the packet's type
    // unchanged.
    EXPECT_EQ(game.read(reinterpret_cast<const char*>(wire.data()), int(wire.size()), 0), 0);
    EXPECT_EQ(game.getType(), vPacket::kTypeGame);
}

TEST(PacketTest, PayloadsAndIdsBehaveAsTheirOwnersExpect)
{
    GamePacket p(kGameCmdTradeOffer, 3);
    // A negative payload size is refused and leaves no data buffer behind.
    EXPECT_FALSE(p.initPayload(-1));
    EXPECT_EQ(p.getData(), nullptr);
    EXPECT_TRUE(p.initPayload(32767));
    EXPECT_EQ(p.getDataSize(), 32767);

    SyncGamePacket s;
    EXPECT_EQ(s.getCommand(), 10);
    // The sync blob may be exactly kBufferSize. One byte more or a negative size is refused, and
    // the earlier size is kept.
    EXPECT_TRUE(s.setDataSize(SyncGamePacket::kBufferSize));
    EXPECT_FALSE(s.setDataSize(SyncGamePacket::kBufferSize + 1));
    EXPECT_FALSE(s.setDataSize(-1));
    EXPECT_EQ(s.getDataSize(), SyncGamePacket::kBufferSize);

    // Every constructed packet takes the next id.
    GamePacket a(kGameCmdAuctionBid);
    GamePacket b(kGameCmdAuctionBid);
    // Ids come from a counter shared by all packets, so two consecutive constructions differ by
    // one.
    EXPECT_EQ(b.getPacketId(), a.getPacketId() + 1);
}

TEST(PacketTest, ANewLobbyPacketListsTheCataloguesTokens)
{
    // The token source is asked when a packet is constructed, so clearing it afterwards leaves p's
    // list intact while q gets none.
    LobbyPacket::setTokenSource([](std::vector<std::string>& names) {
        names = {"anchor", "bicycle"};
    });
    LobbyPacket p(LobbyPacket::kJoin);
    LobbyPacket::setTokenSource(nullptr);
    int count = 0;
    std::vector<std::string> names;
    p.getTokens(count, names);
    EXPECT_EQ(names, (std::vector<std::string> {"anchor", "bicycle"}));
    // 41 is the 5-byte lobby head, the 32-byte name and the 4-byte count, and 32 covers the two
    // 16-byte tokens.
    EXPECT_EQ(p.getSize(), 13 + 41 + 32);
    LobbyPacket q(LobbyPacket::kJoin);
    q.getTokens(count, names);
    EXPECT_EQ(count, 0);
}
