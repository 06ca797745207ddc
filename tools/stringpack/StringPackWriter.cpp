/*
 * Serialises parsed strings into the binary pack. CheckFormat rejects flags the version lacks.
 * Arrange orders the strings: source order for hashed packs, one slot per id for indexed packs.
 * Place computes absolute offsets and the total code units and checks that they fit. The header,
 * id table, offset table and text are then written in that order through ByteSink, which applies
 * the chosen byte order, except for the count and narrow offsets, which are always big-endian.
 * HeaderSize must match what WriteHeader emits, or every offset would be wrong.
 */
#include "StringPackWriter.h"

#include <algorithm>

namespace StringPack {

namespace {

// The string count is a u16. Indexed ids must be below this value so that the count id + 1 still
// fits.
constexpr uint32_t kMaxCount = 0xFFFF;

class ByteSink {
public:
    ByteSink(std::vector<uint8_t>& out, bool littleEndian)
        : mOut(out)
        , mLittle(littleEndian)
    {
    }

    void U8(uint8_t value) { mOut.push_back(value); }
    void U16Big(uint16_t value)
    {
        mOut.push_back(static_cast<uint8_t>(value >> 8));
        mOut.push_back(static_cast<uint8_t>(value));
    }
    void U16(uint16_t value)
    {
        if (!mLittle) {
            U16Big(value);
            return;
        }
        mOut.push_back(static_cast<uint8_t>(value));
        mOut.push_back(static_cast<uint8_t>(value >> 8));
    }
    void U32(uint32_t value)
    {
        for (int i = 0; i < 4; ++i) {
            // Little-endian emits bits 0–7 first; big-endian emits bits 24–31 first.
            const int shift = mLittle ? 8 * i : 8 * (3 - i);
            mOut.push_back(static_cast<uint8_t>(value >> shift));
        }
    }

private:
    std::vector<uint8_t>& mOut;
    bool mLittle;
};

// Orders the strings as the pack will hold them.
bool Arrange(const std::vector<SourceString>& strings, const PackFormat& format,
    std::vector<SourceString>& arranged, std::string& error)
{
    if (format.hashedIds) {
        arranged = strings;
        return true;
    }
    uint32_t count = 0;
    for (const SourceString& s : strings) {
        if (s.id >= kMaxCount) {
            error = "indexed pack: id " + std::to_string(s.id) + " is not below 65535";
            return false;
        }
        // The count is the largest id plus one. For ids 0, 2 and 5 this gives 6 slots; slots 1, 3
        // and 4 stay empty strings.
        count = std::max(count, s.id + 1);
    }
    arranged.assign(count, SourceString {});
    for (const SourceString& s : strings)
        arranged[s.id] = s;
    return true;
}

size_t HeaderSize(const PackFormat& format)
{
    // Flag bytes are version and byte order, plus the offset-width byte from version 3 and the id
    // byte from version 4. After them come the 2-byte count and, from version 5, the 4-byte unit
    // total. Version 5 therefore has a 10-byte header, and version 2 a 4-byte one.
    const size_t flags = format.version < 3 ? 2 : (format.version == 3 ? 3 : 4);
    return flags + 2 + (format.version >= 5 ? 4 : 0);
}

void WriteHeader(ByteSink& sink, const PackFormat& format, uint16_t count, uint32_t units)
{
    sink.U8(format.version);
    sink.U8(format.littleEndian ? 1 : 0);
    if (format.version >= 3)
        sink.U8(format.wideOffsets ? 1 : 0);
    if (format.version >= 4)
        sink.U8(format.hashedIds ? 1 : 0);
    // The count is big-endian whatever the pack's byte order.
    sink.U16Big(count);
    if (format.version >= 5)
        sink.U32(units);
}

// Byte offset of each string and the total text length in code units.
bool Place(const std::vector<SourceString>& arranged, const PackFormat& format,
    std::vector<uint32_t>& offsets, uint32_t& units, std::string& error)
{
    if (arranged.size() > kMaxCount) {
        error = "more than 65535 strings";
        return false;
    }
    const size_t tables
        = arranged.size() * ((format.hashedIds ? 4 : 0) + (format.wideOffsets ? 4 : 2));
    const uint64_t textAt = HeaderSize(format) + tables;
    uint64_t position = textAt;
    for (const SourceString& s : arranged) {
        offsets.push_back(static_cast<uint32_t>(position));
        // Each string takes two bytes per unit plus a two-byte terminator. For example, a version
        // 5 hashed wide pack of "Hi" and "Yes" starts its text at 10 + 2*8 = 26, with offsets 26
        // and 32. It ends at 40, for 7 units.
        position += 2 * (s.text.size() + 1);
    }
    const uint64_t limit = format.wideOffsets ? 0xFFFFFFFFull : 0xFFFFull;
    // Offsets only grow, so checking the last one is enough. The u16 limit applies to offsets, not
    // to where the text ends.
    if (position > 0xFFFFFFFFull || (!offsets.empty() && offsets.back() > limit)) {
        error = format.wideOffsets ? "pack larger than 4 GiB" : "text too long for u16 offsets";
        return false;
    }
    // The unit total counts terminators too.
    units = static_cast<uint32_t>((position - textAt) / 2);
    return true;
}

} // namespace

bool CheckFormat(const PackFormat& format, std::string& error)
{
    if (format.wideOffsets && format.version < 3) {
        error = "wide offsets need version 3 or later";
        return false;
    }
    if (format.hashedIds && format.version < 4) {
        error = "hashed ids need version 4 or later";
        return false;
    }
    return true;
}

bool WritePack(const std::vector<SourceString>& strings, const PackFormat& format,
    std::vector<uint8_t>& out, std::string& error)
{
    std::vector<SourceString> arranged;
    std::vector<uint32_t> offsets;
    uint32_t units = 0;
    if (!CheckFormat(format, error) || !Arrange(strings, format, arranged, error)
        || !Place(arranged, format, offsets, units, error))
        return false;
    out.clear();
    ByteSink sink(out, format.littleEndian);
    WriteHeader(sink, format, static_cast<uint16_t>(arranged.size()), units);
    if (format.hashedIds) {
        for (const SourceString& s : arranged)
            sink.U32(s.id);
    }
    for (uint32_t offset : offsets) {
        if (format.wideOffsets)
            sink.U32(offset);
        else
            sink.U16Big(static_cast<uint16_t>(offset));
    }
    for (const SourceString& s : arranged) {
        for (char16_t unit : s.text)
            sink.U16(unit);
        sink.U16(0);
    }
    return true;
}

} // namespace StringPack
