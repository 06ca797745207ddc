// The host address --join takes: dotted IPv4 with an optional port.

#include "app/LanAddress.h"

#include <gtest/gtest.h>

namespace {

// The port that is filled in when the text gives none; it is then formatted back as ":5001".
constexpr uint16_t kDefaultPort = 5001;

} // namespace

TEST(LanAddressTest, AcceptedAddressesKeepTheirPartsAndPort)
{
    struct Case {
        const char* text;
        uint32_t ipv4;
        uint16_t port;
        const char* formatted;
    };
    const Case cases[] = {
        {"127.0.0.1", 0x7F000001, kDefaultPort, "127.0.0.1:5001"},
        {"192.168.1.20:5003", 0xC0A80114, 5003, "192.168.1.20:5003"},
        {"0.0.0.0:1", 0, 1, "0.0.0.0:1"},
        {"255.255.255.255:65535", 0xFFFFFFFF, 65535, "255.255.255.255:65535"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        LanAddress address;
        ASSERT_TRUE(ParseLanAddress(c.text, kDefaultPort, address));
        EXPECT_EQ(address.ipv4, c.ipv4);
        EXPECT_EQ(address.port, c.port);
        EXPECT_EQ(FormatLanAddress(address), c.formatted);
    }
}

TEST(LanAddressTest, AnythingElseIsRefusedAndLeavesTheAddressAlone)
{
    // The refused texts cover the wrong number of parts, parts above 255, leading zeros or signs,
    // empty parts, spaces, names, IPv6, and ports that are empty, zero, above 65535 or not all
    // digits.
    const char* const refused[] = {
        "",
        "localhost",
        "::1",
        "10.0.0",
        "10.0.0.1.2",
        "256.0.0.1",
        "10.0.0.01",
        "1000.0.0.1",
        "10.0.0.1:",
        "10.0.0.1:0",
        "10.0.0.1:65536",
        "10.0.0.1:123456",
        "10.0.0.1 ",
        "10.0.0.1:50x",
        " 10.0.0.1",
        "10..0.1",
        "-1.0.0.1",
        "10.0.0.1:+5",
    };
    for (const char* text : refused) {
        SCOPED_TRACE(text);
        // The address is pre-filled with known values, so the test can show that a refusal leaves
        // it untouched.
        LanAddress address {0x01020304, 7};
        EXPECT_FALSE(ParseLanAddress(text, kDefaultPort, address));
        EXPECT_EQ(address.ipv4, 0x01020304u);
        EXPECT_EQ(address.port, 7);
    }
    LanAddress address;
    // A null text is refused as well.
    EXPECT_FALSE(ParseLanAddress(nullptr, kDefaultPort, address));
}
