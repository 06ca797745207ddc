#pragma once
// The character map of the bitmap and polygon fonts: UTF-16 units to glyph
// ids, the first mapping of a character counting. Its memory comes from the
// owning font's allocator.

#include "text/FontTypes.h"
#include "text/TextStlAllocator.h"

#include <cstdint>
#include <functional>
#include <map>

namespace Qorv::Text {

class Font;

class CharMap {
public:
    explicit CharMap(Allocator::ICoreAllocator* allocator);

    void SetAllocator(Allocator::ICoreAllocator* allocator);
    // False when the character is mapped already (the first mapping counts).
    bool Add(uint16_t c, uint16_t glyphId);
    // Adds one "CharMapSet" entry ("%u %u": character code, glyph id, each
    // kept to 16 bits); an entry without both numbers is skipped.
    void AddEntry(const char* entry);
    bool Find(char16_t c, uint16_t& glyphId) const;
    bool Empty() const { return m_map.empty(); }
    void Clear() { m_map.clear(); }

    // Whether `font`, whose characters these are, shows c: every character
    // below U+0080; for no particular script U+FFFF and the mapped ones; for
    // scripts 0, Han and Latin the mapped ones; for any other script, the
    // font's supported-script set.
    bool Supports(const Font& font, char16_t c, Script script) const;

private:
    using Map = std::map<uint16_t, uint16_t, std::less<uint16_t>,
        TextStlAllocator<std::pair<const uint16_t, uint16_t>>>;

    Map m_map;
};

} // namespace Qorv::Text
