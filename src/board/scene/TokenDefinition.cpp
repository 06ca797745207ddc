/*
 * Parses a token definition with a RecordReader into a local TokenDefinition and moves it into the
 * caller's only when every read succeeded, so a failed parse leaves both the output and the offset
 * as they were. Model and animation keys are mapped to slots through fixed tables, and an unknown
 * key refuses the whole definition.
 */
#include "board/scene/TokenDefinition.h"

#include "rules/RecordReader.h"

#include <bit>
#include <iterator>
#include <utility>

namespace {

constexpr size_t kMaxNodeName = 47;
constexpr int kMaxSkeletonName = 255;
constexpr int kClassicSounds = 5;
constexpr int kSpeedBoardSounds = 7;

const uint32_t kAnimationKeys[] = {0x82f59bc2u, 0x8389e7eau, 0xc27ca70au, 0xbf1e893au, 0xa7bb8d77u,
    0x0a9fe9e2u, 0xf1662567u, 0x1e301362u, 0x48342578u, 0x6066f937u, 0x3614cb50u};

// Takes the bits of the u32 as a float, so NaN and infinities come through unchanged.
float ReadFloat(RecordReader& in)
{
    return std::bit_cast<float>(in.u32());
}

bool ReadEffects(RecordReader& in, std::vector<TokenEffectRecord>& out)
{
    const uint16_t count = in.u16();
    // The loop stops at the first failed read; the caller relies on the returned in.ok() rather
    // than on the records pushed.
    for (uint16_t i = 0; i < count && in.ok(); ++i) {
        TokenEffectRecord record;
        record.eventId = in.u32();
        // Node names longer than 47 bytes are cut, not refused.
        record.node = in.prefixedText(-1).substr(0, kMaxNodeName);
        record.tint = in.u8() != 0;
        record.attach = in.u8() != 0;
        out.push_back(std::move(record));
    }
    return in.ok();
}

} // namespace

int TokenAnimationSlot(uint32_t key)
{
    // The table index is the slot, so the table's order must follow TokenAnimation's 11 values.
    for (int slot = 0; slot < static_cast<int>(std::size(kAnimationKeys)); ++slot) {
        if (kAnimationKeys[slot] == key)
            return slot;
    }
    return -1;
}

int TokenModelSlot(uint32_t key)
{
    return key == 0xb89db6f7u ? 0 : key == 0xc6442f48u ? 1 : -1;
}

bool ReadTokenDefinition(
    const uint8_t* data, size_t size, size_t& offset, bool speedBoard, TokenDefinition& out)
{
    // An offset past the end is refused before any reader is made.
    if (data == nullptr || offset > size)
        return false;
    RecordReader in(data, size, offset);
    TokenDefinition definition;
    definition.reserved = ReadFloat(in);
    if (!ReadEffects(in, definition.effects))
        return false;
    definition.walkFollowsAnimation = in.u8() != 0;
    definition.walkSpeed = ReadFloat(in);
    // Read with a 255-byte limit, where the other texts pass -1.
    definition.skeleton = in.prefixedText(kMaxSkeletonName);

    const uint16_t models = in.u16();
    for (uint16_t i = 0; i < models && in.ok(); ++i) {
        TokenModelEntry entry;
        entry.model = TokenModelSlot(in.u32());
        in.prefixedText(-1); // a label the game does not use
        entry.file = in.prefixedText(-1);
        entry.scale = ReadFloat(in);
        // The key is checked only after the whole entry has been read, and an unknown key refuses
        // the definition rather than skipping the entry.
        if (entry.model < 0)
            return false;
        definition.models.push_back(std::move(entry));
    }

    const uint16_t animations = in.u16();
    for (uint16_t i = 0; i < animations && in.ok(); ++i) {
        TokenAnimationEntry entry;
        entry.slot = TokenAnimationSlot(in.u32());
        entry.file = in.prefixedText(-1);
        entry.framesPerSecond = ReadFloat(in);
        entry.layer = in.i32();
        // Short-circuiting means no effects are read for an unknown slot.
        if (entry.slot < 0 || !ReadEffects(in, entry.effects))
            return false;
        definition.animations.push_back(std::move(entry));
    }

    // The data stores no sound count: the board kind decides between 5 and 7.
    const int sounds = speedBoard ? kSpeedBoardSounds : kClassicSounds;
    for (int i = 0; i < sounds && in.ok(); ++i)
        definition.sounds.push_back(in.prefixedText(-1));
    // This one check also covers the loops above, which stop on a failed read without returning.
    if (!in.ok())
        return false;
    // The offset and the output change only here, after every read succeeded.
    offset = in.pos();
    out = std::move(definition);
    return true;
}
