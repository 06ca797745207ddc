#pragma once
// The reference-counted interface of every font kind (outline, bitmap and
// polygon). A font is created with count 0 and its creator takes the first
// reference; the last Release destroys it through its allocator. Queries that
// cannot be answered return false or 0 and leave the font as it was. Fonts
// are used from one thread at a time; counts are plain integers.

#include "text/FontDescription.h"
#include "text/FontTypes.h"

#include <cstdint>
#include <cstring>
#include <type_traits>

namespace Qorv::Allocator {
class ICoreAllocator;
}
namespace Qorv::IO {
class IStream;
}

namespace Qorv::Text {

class OTF;

class Font {
public:
    // A rendered glyph image, owned by the font and valid until its next
    // RenderGlyphBitmap.
    struct GlyphBitmap {
        uint32_t mWidth = 0;
        uint32_t mHeight = 0;
        GlyphMetrics mMetrics;
        const uint8_t* mpData = nullptr; // first pixel of the top row
        uint32_t mFormat = 0; // BitmapFormat
        uint32_t mStride = 0; // bytes from one row to the next
    };

    // A null allocator means the text library's allocator.
    explicit Font(Allocator::ICoreAllocator* allocator);
    virtual ~Font() = default;
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    virtual void SetAllocator(Allocator::ICoreAllocator* allocator);
    virtual int AddRef();
    // Count 2 or more: subtracts 1 and returns it. Otherwise destroys the font
    // and frees it through its allocator, returning 0.
    virtual int Release();
    virtual void* GetUserData() const;
    virtual void SetUserData(void* data);
    // The stream the font keeps from its Open (no reference added), or null.
    virtual IO::IStream* GetStream();
    // Back to the unopened state, giving back what Open acquired.
    virtual bool Close() = 0;
    // Unknown options are ignored.
    virtual void SetOption(int option, int value);
    virtual uint32_t GetBitmapFormat() const = 0;
    virtual FontType GetFontType() = 0;
    virtual bool GetFontDescription(FontDescription& description) = 0;
    virtual bool GetFontMetrics(FontMetrics& metrics) = 0;
    virtual bool GetGlyphMetrics(uint16_t glyphId, GlyphMetrics& metrics) = 0;
    // Maps code units to glyph ids (see ProduceGlyphId); ids go to `ids`
    // every `idStride` bytes, or are only counted when `ids` is null.
    // Returns the number of ids produced.
    virtual uint32_t GetGlyphIds(const char16_t* chars, uint32_t count, uint16_t* ids,
        bool useReplacement, uint32_t idStride, bool writeInvalid)
        = 0;
    // As above, each byte being a character from U+0000 to U+00FF.
    virtual uint32_t GetGlyphIds(const char* chars, uint32_t count, uint16_t* ids,
        bool useReplacement, uint32_t idStride, bool writeInvalid)
        = 0;
    virtual bool IsCharSupported(char16_t c, Script script) = 0;
    // Bit 0 of `direction` looks the pair up as (second, first). False with
    // (0, 0) when the font has no kerning for the pair.
    virtual bool GetKerning(
        uint16_t first, uint16_t second, Kerning& kerning, int direction, bool unused)
        = 0;
    virtual float GetSize() const = 0;
    // A 2 x 2 glyph transform; false for kinds without transforms.
    virtual bool SetTransform(float xx, float xy, float yx, float yy) = 0;
    // The pixel size; false for kinds without scaling.
    virtual bool SetTransform(float size, float unused1, float unused2) = 0;
    virtual bool RenderGlyphBitmap(
        const GlyphBitmap** out, uint16_t glyphId, uint32_t flags, float unused1, float unused2)
        = 0;
    virtual void DoneGlyphBitmap(const GlyphBitmap* bitmap) = 0;
    // The OpenType table reader, or null for kinds without one.
    virtual OTF* GetOTF() = 0;

    // Fills the supported-script set from probe characters through the
    // font's own IsCharSupported; each kind calls it once its characters are loaded.
    void SetupSupportedScriptSet();
    bool SupportsScript(Script script) const;
    uint16_t GetReplacementGlyphId() const { return m_replacementGlyphId; }
    int GetRefCount() const { return m_refCount; }
    Allocator::ICoreAllocator* GetAllocator() const { return m_pAllocator; }

    // Characters that get the zero-width glyph when the font has none for them.
    static bool IsZeroWidthChar(char16_t c);

protected:
    // The glyph-id rule shared by all kinds, for one character whose glyph
    // lookup gave `glyph` (low 16 bits 0: none). False when nothing is produced.
    bool ProduceGlyphId(
        uint32_t glyph, char16_t c, bool useReplacement, bool writeInvalid, uint16_t& id) const;
    // A glyph size in whole pixels for a GlyphBitmap: the fraction dropped,
    // 0 for anything below 1 or beyond 16 bits.
    static uint32_t WholePixels(float value);
    // The same for a lookup that tells apart a found glyph (any id, 0 too).
    bool ProduceFoundGlyphId(bool found, uint16_t glyph, char16_t c, bool useReplacement,
        bool writeInvalid, uint16_t& id) const;

    // GetGlyphIds through `lookup(c, glyph)`, which returns whether the
    // character has a glyph of the font's own. Ids are stored byte-wise, so
    // any stride works.
    template <typename Char, typename Lookup>
    uint32_t MapChars(const Char* chars, uint32_t count, uint16_t* ids, bool useReplacement,
        uint32_t stride, bool writeInvalid, Lookup lookup) const
    {
        if (count < 1 || !chars) {
            return 0;
        }
        auto* out = reinterpret_cast<uint8_t*>(ids);
        uint32_t written = 0;
        for (uint32_t i = 0; i < count; ++i) {
            const auto c = static_cast<char16_t>(static_cast<std::make_unsigned_t<Char>>(chars[i]));
            uint16_t glyph = 0;
            const bool found = lookup(c, glyph);
            uint16_t id = 0;
            if (!ProduceFoundGlyphId(found, glyph, c, useReplacement, writeInvalid, id)) {
                continue;
            }
            if (out) {
                std::memcpy(out, &id, sizeof id);
                out += stride;
            }
            ++written;
        }
        return written;
    }

    Allocator::ICoreAllocator* m_pAllocator = nullptr;
    void* m_pUserData = nullptr;
    IO::IStream* m_pStream = nullptr;
    uint16_t m_replacementGlyphId = 0;
    uint32_t m_supportedScripts[2] = {0, 0};
    int m_refCount = 0;
};

} // namespace Qorv::Text
