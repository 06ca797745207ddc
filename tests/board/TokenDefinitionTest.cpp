// Reading a playing piece's definition: every field in order, and damaged
// or invalid definitions refused without moving the read position.
#include "board/scene/TokenDefinition.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// Little-endian bytes of a definition.
struct Bytes {
    // Bytes in the order they were appended; each writer returns *this so calls chain.
    std::vector<uint8_t> data;

    Bytes& u8(uint8_t v)
    {
        data.push_back(v);
        return *this;
    }
    // Low byte first: u16(0x1234) appends 0x34 then 0x12, and u32 writes its low half first the
    // same way.
    Bytes& u16(uint16_t v) { return u8(v & 0xff).u8(v >> 8); }
    Bytes& u32(uint32_t v) { return u16(v & 0xffff).u16(v >> 16); }
    // std::bit_cast keeps the float's IEEE bits, so 1.5f goes out as those four bytes, low first.
    Bytes& f32(float v) { return u32(std::bit_cast<uint32_t>(v)); }
    Bytes& text(const std::string& s)
    {
        // A 16-bit length, then the raw bytes with no terminator; a string above 65535 bytes would
        // have its length cut by the cast.
        u16(static_cast<uint16_t>(s.size()));
        data.insert(data.end(), s.begin(), s.end());
        return *this;
    }
};

// Keys the reader accepts: kFar reads as model 1, kWalk as animation slot 2 and kLevelDown as slot
// 10.
constexpr uint32_t kNear = 0xb89db6f7u;
constexpr uint32_t kFar = 0xc6442f48u;
constexpr uint32_t kWalk = 0xc27ca70au;
constexpr uint32_t kLevelDown = 0x3614cb50u;

// A classic piece: one own effect, both models, the walk clip with an
// effect; `skeleton`, the first model key and the clip key can be changed.
Bytes Definition(const std::string& skeleton = "kite_skeleton", uint32_t modelKey = kNear,
    uint32_t clipKey = kWalk, const std::string& effectNode = "token_top")
{
    Bytes b;
    b.f32(1.5f);
    // One own effect: event id, node name, then the two flags the test reads as tint and attach.
    b.u16(1).u32(0x5cf8333eu).text(effectNode).u8(1).u8(0);
    // The walk flag, walk speed 6 and the skeleton name.
    b.u8(1).f32(6.0f).text(skeleton);
    b.u16(2);
    b.u32(modelKey).text("label").text("kite_near").f32(1.0f);
    b.u32(kFar).text("label").text("kite_far").f32(0.5f);
    // One animation: its key, file, 24 frames per second and the u32 the test reads as layer 2.
    b.u16(1).u32(clipKey).text("kite_walk").f32(24.0f).u32(2);
    b.u16(1).u32(0xfa3e4ffcu).text("play_at_dest").u8(0).u8(1);
    // Five sound names, with empty ones written as zero-length texts. A speed-board read expects
    // seven, so this definition is refused there.
    for (const char* sound : {"step", "", "", "cheer", ""})
        b.text(sound);
    return b;
}

TEST(TokenDefinitionTest, EveryFieldIsReadInOrder)
{
    const Bytes b = Definition();
    size_t offset = 0;
    TokenDefinition d;
    ASSERT_TRUE(ReadTokenDefinition(b.data.data(), b.data.size(), offset, false, d));
    EXPECT_EQ(offset, b.data.size());
    EXPECT_EQ(d.reserved, 1.5f);
    ASSERT_EQ(d.effects.size(), 1u);
    EXPECT_EQ(d.effects[0].eventId, 0x5cf8333eu);
    EXPECT_EQ(d.effects[0].node, "token_top");
    EXPECT_TRUE(d.effects[0].tint);
    EXPECT_FALSE(d.effects[0].attach);
    EXPECT_TRUE(d.walkFollowsAnimation);
    EXPECT_EQ(d.walkSpeed, 6.0f);
    EXPECT_EQ(d.skeleton, "kite_skeleton");
    ASSERT_EQ(d.models.size(), 2u);
    EXPECT_EQ(d.models[1].model, 1);
    EXPECT_EQ(d.models[1].file, "kite_far");
    EXPECT_EQ(d.models[1].scale, 0.5f);
    ASSERT_EQ(d.animations.size(), 1u);
    EXPECT_EQ(d.animations[0].slot, 2);
    EXPECT_EQ(d.animations[0].framesPerSecond, 24.0f);
    EXPECT_EQ(d.animations[0].layer, 2);
    ASSERT_EQ(d.animations[0].effects.size(), 1u);
    EXPECT_EQ(d.animations[0].effects[0].node, "play_at_dest");
    EXPECT_TRUE(d.animations[0].effects[0].attach);
    EXPECT_EQ(d.sounds, (std::vector<std::string> {"step", "", "", "cheer", ""}));
}

TEST(TokenDefinitionTest, DamagedOrInvalidDefinitionsAreRefused)
{
    struct Case {
        const char* what;
        Bytes bytes;
        bool speedBoard;
    };
    const Case cases[] = {
        {"a model key that names no model", Definition("kite_skeleton", 0x12345678u), false},
        {"an animation key that names no slot", Definition("kite_skeleton", kNear, 0x1u), false},
        {"a skeleton name above 255 bytes", Definition(std::string(256, 's')), false},
        {"a classic piece read as a speed-board one (7 sounds)", Definition(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        size_t offset = 0;
        TokenDefinition d;
        EXPECT_FALSE(
            ReadTokenDefinition(c.bytes.data.data(), c.bytes.data.size(), offset, c.speedBoard, d));
        // A refused read leaves offset where it started.
        EXPECT_EQ(offset, 0u);
    }
    // Every cut of a good definition is refused.
    const Bytes good = Definition();
    // Cuts of every length from 0 up to one byte short.
    for (size_t size = 0; size < good.data.size(); ++size) {
        size_t offset = 0;
        TokenDefinition d;
        EXPECT_FALSE(ReadTokenDefinition(good.data.data(), size, offset, false, d)) << size;
        EXPECT_EQ(offset, 0u);
    }
    // A start offset past the end of the buffer is refused too.
    size_t beyond = good.data.size() + 1;
    TokenDefinition d;
    EXPECT_FALSE(ReadTokenDefinition(good.data.data(), good.data.size(), beyond, false, d));
}

TEST(TokenDefinitionTest, LongNodeNamesKeepTheirFirst47Bytes)
{
    const std::string name(60, 'n');
    // The clip key here is kLevelDown, so the same read also shows slot 10.
    const Bytes b = Definition("kite_skeleton", kNear, kLevelDown, name);
    size_t offset = 0;
    TokenDefinition d;
    ASSERT_TRUE(ReadTokenDefinition(b.data.data(), b.data.size(), offset, false, d));
    EXPECT_EQ(d.effects[0].node, name.substr(0, 47));
    EXPECT_EQ(d.animations[0].slot, 10);
}

} // namespace
