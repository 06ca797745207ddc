#pragma once
// Read-only view of one string pack file held in memory, checked before use.
// Layout (multi-byte fields in the pack's byte order unless stated):
//   0 version V; 1 byte order (1 little-endian, otherwise big-endian);
//   2 (V >= 3) wide offsets: 1 u32, else u16; 3 (V >= 4) hashed: 1 ids;
//   h: N, u16 big-endian (h = 2 for V < 3, 3 for V = 3, 4 for V >= 4);
//   h + 2 (V >= 5): T, u32, total text length in UTF-16 code units;
//   hashed: N u32 ids; then N byte offsets of the strings from the start of
//   the pack (u32 in the pack's order when wide, else u16 big-endian); then
//   zero-terminated UTF-16 strings in the pack's order.
// Check refuses a pack whose tables or strings leave the file, whose strings
// overlap or lack a terminator, or (for use as one run of text) whose
// strings do not lie in the T code units that start at the first string.

#include <cstdint>
#include <vector>

namespace Qorv::Localization {

class StringPackView {
public:
    enum Result {
        kResultOk = 0,
        kResultTooShort = 1, // no complete header
        kResultBadCount = 2, // N's tables, or T's text, do not fit the file
        kResultBadOffset = 3, // a string starts outside the text area
        kResultBadString = 4, // a string runs into another or off the end
        kResultBadRun = 5, // strings not laid out as one run from the first
    };

    // Reads the header and tables of `size` bytes at `data` (kept, not copied).
    // With `asRun` the strings must also form the run of text that the hashed
    // mode copies. kResultOk or the first problem found.
    int Check(const uint8_t* data, uint32_t size, bool asRun);
    // Whether the header at `data` announces ids (false when too short).
    static bool AnnouncesIds(const uint8_t* data, uint32_t size);

    uint32_t Count() const { return m_count; }
    bool HasIds() const { return m_hasIds; }
    uint32_t Id(uint32_t i) const;
    uint32_t Offset(uint32_t i) const;
    // The run: first string's offset and its length in code units (valid
    // after a successful Check with asRun).
    uint32_t RunStart() const { return m_count != 0 ? Offset(0) : 0; }
    uint32_t RunUnits() const { return m_runUnits; }
    // The code unit at a byte offset, in the processor's order; in bounds.
    char16_t UnitAt(uint32_t byteOffset) const;
    // Code units of string i before its terminator.
    uint32_t StringUnits(uint32_t i) const;

private:
    uint32_t Read32(uint32_t at) const;
    int ReadHeader();
    int CheckStrings(bool asRun);
    int CheckRun(const std::vector<uint32_t>& sorted);
    // Byte offset just past the terminator of the string at `start`, or 0
    // when no terminator lies before `limit`.
    uint32_t StringEnd(uint32_t start, uint32_t limit) const;

    const uint8_t* m_data = nullptr;
    uint32_t m_size = 0;
    uint8_t m_version = 0;
    bool m_little = false;
    bool m_wide = false;
    bool m_hasIds = false;
    uint32_t m_count = 0;
    bool m_hasTextLength = false;
    uint32_t m_textLength = 0;
    uint32_t m_idsAt = 0;
    uint32_t m_offsetsAt = 0;
    uint32_t m_textAt = 0;
    uint32_t m_runUnits = 0;
};

} // namespace Qorv::Localization
