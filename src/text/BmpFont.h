#pragma once
// A font whose glyphs are pictures drawn in advance into texture images. A
// ".bmpFont" description (text, one "Key: value" a line) gives the
// description, the metrics, every glyph's metrics and place in a texture,
// kerning pairs, the character map and the texture lines. Opened while a
// glyph cache is attached, the font registers each glyph's texture area
// with it, so glyphs are drawn straight from the font's textures.
//
// Life: construct, SetOption, SetGlyphCache, Open (description stream, then
// optional image streams), ReadBmpTexture per texture, queries, Close.

#include "text/CharMap.h"
#include "text/Font.h"
#include "text/TextStlAllocator.h"

#include <cstdint>
#include <functional>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Qorv::Text {

class GlyphCache;
struct BmpTextureInfo;
struct GlyphTextureInfo;

// One glyph: its metrics, and its pen position on the baseline in a texture
// (bits 0-7 texture index, 8-19 x, 20-31 y; rows from the top).
struct BmpGlyphMetrics {
    GlyphMetrics mMetrics;
    uint32_t mTexturePosition = 0;

    uint32_t TextureIndex() const { return mTexturePosition & 0xFF; }
    uint32_t X() const { return (mTexturePosition >> 8) & 0xFFF; }
    uint32_t Y() const { return mTexturePosition >> 20; }
};

class BmpFont : public Font {
public:
    enum Option : int {
        kOptionLoadTextures = 6, // ReadBmpTexture has the glyph cache create textures
    };
    // Glyphs name their texture in 8 bits.
    static constexpr unsigned int kMaxTextures = 256;

    // A null allocator means the text library's allocator.
    explicit BmpFont(Allocator::ICoreAllocator* allocator = nullptr);
    ~BmpFont() override;

    void SetAllocator(Allocator::ICoreAllocator* allocator) override;
    // Empties the family, the glyphs, kerning, character map and textures;
    // glyphs registered with a glyph cache stay there.
    bool Close() override;
    void SetOption(int option, int value) override;
    // Texture 0's format, 32 without textures.
    uint32_t GetBitmapFormat() const override;
    FontType GetFontType() override { return kFontTypeBitmap; }
    // False while the family name is empty.
    bool GetFontDescription(FontDescription& description) override;
    bool GetFontMetrics(FontMetrics& metrics) override;
    bool GetGlyphMetrics(uint16_t glyphId, GlyphMetrics& metrics) override;
    uint32_t GetGlyphIds(const char16_t* chars, uint32_t count, uint16_t* ids, bool useReplacement,
        uint32_t idStride, bool writeInvalid) override;
    uint32_t GetGlyphIds(const char* chars, uint32_t count, uint16_t* ids, bool useReplacement,
        uint32_t idStride, bool writeInvalid) override;
    bool IsCharSupported(char16_t c, Script script) override;
    bool GetKerning(
        uint16_t first, uint16_t second, Kerning& kerning, int direction, bool unused) override;
    float GetSize() const override { return m_description.mSize; }
    bool SetTransform(float, float, float, float) override { return false; }
    bool SetTransform(float, float, float) override { return false; }
    // Points into the texture's image memory (4 bytes a pixel, no copy);
    // false when the glyph's area does not lie in a loaded image.
    bool RenderGlyphBitmap(const GlyphBitmap** out, uint16_t glyphId, uint32_t flags, float unused1,
        float unused2) override;
    void DoneGlyphBitmap(const GlyphBitmap*) override { }
    OTF* GetOTF() override { return nullptr; }

    // streams[0] is the description, streams[1..count-1] the images of
    // textures 0 to count-2. True at once when open.
    virtual bool Open(IO::IStream** streams, unsigned int count);
    virtual GlyphCache* GetGlyphCache() { return m_pGlyphCache; }
    // Registers nothing: only Open registers glyphs.
    virtual void SetGlyphCache(GlyphCache* cache) { m_pGlyphCache = cache; }
    virtual unsigned int GetTextureCount() const;
    virtual BmpTextureInfo* GetBmpTextureInfo(unsigned int index);
    // Stores `info` (not null) at index, growing the list with empty entries,
    // and adds it to the glyph cache as a filled texture.
    virtual void SetBmpTextureInfo(unsigned int index, BmpTextureInfo* info);
    // Stores a texture handle and format made by the owner.
    virtual void SetBmpTexture(unsigned int index, unsigned long texture, unsigned int format);
    // Has the glyph cache create the texture from the image stream (only
    // with kOptionLoadTextures and a cache); false for a missing texture or
    // when the cache makes none.
    virtual bool ReadBmpTexture(IO::IStream* stream, unsigned int index);
    virtual bool GetGlyphTextureInfo(uint16_t glyphId, GlyphTextureInfo& info);

    bool ReadBmpFontInfo(IO::IStream* stream);
    void RegisterGlyphMetrics();

private:
    using GlyphTable = std::unordered_map<uint16_t, BmpGlyphMetrics, std::hash<uint16_t>,
        std::equal_to<uint16_t>, TextStlAllocator<std::pair<const uint16_t, BmpGlyphMetrics>>>;
    using KerningTable
        = std::map<std::pair<uint16_t, uint16_t>, Kerning, std::less<std::pair<uint16_t, uint16_t>>,
            TextStlAllocator<std::pair<const std::pair<uint16_t, uint16_t>, Kerning>>>;

    void ApplyLine(char* line, uint32_t length, IO::IStream* stream);
    void AddTextureLine(const char* value, size_t length);
    void AddGlyphEntry(const char* entry);
    void AddKerningEntry(const char* entry);
    BmpTextureInfo* TextureOf(const BmpGlyphMetrics& glyph) const;

    FontDescription m_description;
    FontMetrics m_metrics;
    GlyphBitmap m_bitmap;
    GlyphTable m_glyphs;
    KerningTable m_kerning;
    std::vector<BmpTextureInfo*> m_textures; // one reference each; entries may be null
    CharMap m_charMap;
    GlyphCache* m_pGlyphCache = nullptr;
    bool m_bLoadTextures = false;
};

} // namespace Qorv::Text
