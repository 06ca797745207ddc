/*
 * Keeps UTF-16 units mapped to glyph ids in an ordered map, filled by AddEntry from CharMapSet
 * entries and read by Find and Supports.
 */
#include "text/CharMap.h"

#include "core/stdc/Scanf.h"
#include "text/Font.h"

namespace Qorv::Text {

namespace {

constexpr const char* kCharMapName = "QorvText/CharMap";

} // namespace

CharMap::CharMap(Allocator::ICoreAllocator* allocator)
    : m_map(Map::allocator_type(allocator, kCharMapName))
{
}

void CharMap::SetAllocator(Allocator::ICoreAllocator* allocator)
{
    // The entries are copied into a map bound to the new allocator and moved into place.
    Map moved(m_map.begin(), m_map.end(), Map::allocator_type(allocator, kCharMapName));
    m_map = std::move(moved);
}

bool CharMap::Add(uint16_t c, uint16_t glyphId)
{
    // emplace keeps an existing mapping, so a duplicate returns false.
    return m_map.emplace(c, glyphId).second;
}

void CharMap::AddEntry(const char* entry)
{
    unsigned int c = 0;
    unsigned int glyph = 0;
    // Values wider than 16 bits are cut, so 65601 becomes 65.
    if (StdC::Sscanf(entry, "%u %u", &c, &glyph) != 2) {
        return;
    }
    Add(static_cast<uint16_t>(c), static_cast<uint16_t>(glyph));
}

bool CharMap::Find(char16_t c, uint16_t& glyphId) const
{
    auto found = m_map.find(static_cast<uint16_t>(c));
    if (found == m_map.end()) {
        return false;
    }
    glyphId = found->second;
    return true;
}

bool CharMap::Supports(const Font& font, char16_t c, Script script) const
{
    // Characters below U+0080 count as shown even when unmapped.
    if (c < 0x80) {
        return true;
    }
    uint16_t glyphId = 0;
    switch (script) {
    case kScriptAny:
        // U+FFFF counts as supported without a script, mapped or not.
        return c == 0xFFFF || Find(c, glyphId);
    case kScriptNone:
    case kScriptHan:
    case kScriptLatin:
        return Find(c, glyphId);
    default:
        return font.SupportsScript(script);
    }
}

} // namespace Qorv::Text
