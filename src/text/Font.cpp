/*
 * Holds the reference counting, script set and glyph-id rules shared by every font kind.
 * SetupSupportedScriptSet asks the kind's own IsCharSupported about two probe characters per
 * script and sets one bit per script in two 32-bit words, which SupportsScript reads.
 * ProduceFoundGlyphId picks each id that MapChars emits.
 */
#include "text/Font.h"

#include "core/allocator/ICoreAllocator.h"
#include "text/TextLibrary.h"

namespace Qorv::Text {

namespace {

// Two characters per script; a font covers the script when it has both.
struct ScriptProbe {
    Script script;
    char16_t first;
    char16_t second;
};

constexpr ScriptProbe kScriptProbes[] = {
    {kScriptArabic, 0x0621, 0x0641},
    {kScriptCyrillic, 0x0401, 0x0414},
    {kScriptDevanagari, 0x0909, 0x092A},
    {kScriptGreek, 0x0391, 0x03B8},
    {kScriptHan, 0x70A7, 0x7535},
    {kScriptHangul, 0xC2B9, 0xC9D1},
    {kScriptHebrew, 0x05D0, 0x05E2},
    {kScriptHiragana, 0x3061, 0x3078},
    {kScriptKatakana, 0x30A4, 0x30EE},
    {kScriptLatin, 0x0041, 0x007A},
    {kScriptThai, 0x0E01, 0x0E2C},
};

} // namespace

Font::Font(Allocator::ICoreAllocator* allocator)
    : m_pAllocator(allocator ? allocator : GetLibraryAllocator())
{
}

void Font::SetAllocator(Allocator::ICoreAllocator* allocator)
{
    m_pAllocator = allocator;
}

int Font::AddRef()
{
    return ++m_refCount;
}

int Font::Release()
{
    // Counts 0 and 1 both reach the destroying path, so Release on a font nobody AddRef'd ends it
    // as well.
    if (m_refCount >= 2) {
        return --m_refCount;
    }
    if (Allocator::ICoreAllocator* allocator = m_pAllocator) {
        this->~Font();
        allocator->Free(this, 0);
    }
    return 0;
}

void* Font::GetUserData() const
{
    return m_pUserData;
}

void Font::SetUserData(void* data)
{
    m_pUserData = data;
}

IO::IStream* Font::GetStream()
{
    return m_pStream;
}

void Font::SetOption(int, int) { }

void Font::SetupSupportedScriptSet()
{
    // Bit 0 is set before any probe; word 1 is cleared here, while word 0 is overwritten whole.
    m_supportedScripts[0] = 1;
    m_supportedScripts[1] = 0;
    for (const ScriptProbe& probe : kScriptProbes) {
        if (IsCharSupported(probe.first, kScriptAny) && IsCharSupported(probe.second, kScriptAny)) {
            // Script 37, for example, goes to word 1, bit 5.
            m_supportedScripts[probe.script / 32] |= 1u << (probe.script % 32);
        }
    }
}

bool Font::SupportsScript(Script script) const
{
    // Scripts outside 0 to 63 have no bit and report false.
    if (script < 0 || script >= 64) {
        return false;
    }
    return (m_supportedScripts[script / 32] >> (script % 32)) & 1u;
}

bool Font::IsZeroWidthChar(char16_t c)
{
    return c == 0x00AD || c == 0x034F || (c >= 0x200B && c <= 0x200F) || c == 0x2028
        || (c >= 0x202A && c <= 0x202E) || (c >= 0x2060 && c <= 0x2063) || c == 0xFEFF;
}

uint32_t Font::WholePixels(float value)
{
    // 12.7 gives 12; 0.5, 70000 and NaN give 0, since NaN fails both comparisons.
    return value >= 1.0f && value < 65536.0f ? static_cast<uint32_t>(value) : 0;
}

bool Font::ProduceGlyphId(
    uint32_t glyph, char16_t c, bool useReplacement, bool writeInvalid, uint16_t& id) const
{
    // A lookup result of 0x10000 has low bits 0 and counts as no glyph; a found id keeps only the
    // low 16 bits.
    return ProduceFoundGlyphId(
        (glyph & 0xFFFF) != 0, static_cast<uint16_t>(glyph), c, useReplacement, writeInvalid, id);
}

bool Font::ProduceFoundGlyphId(bool found, uint16_t glyph, char16_t c, bool useReplacement,
    bool writeInvalid, uint16_t& id) const
{
    // Preference: the font's glyph, then the zero-width glyph, then the replacement glyph, then
    // the invalid id; false means the character produces nothing.
    if (found) {
        id = glyph;
    } else if (IsZeroWidthChar(c)) {
        id = kGlyphIdZeroWidth;
    } else if (useReplacement) {
        id = m_replacementGlyphId;
    } else if (writeInvalid) {
        id = kGlyphIdInvalid;
    } else {
        return false;
    }
    return true;
}

} // namespace Qorv::Text
