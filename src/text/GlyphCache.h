#pragma once
// Rendered glyphs packed into a few large textures. For each glyph of each
// font at each scale the cache remembers the texture and the area that hold
// it; new glyphs go into fixed-width columns (narrow ones) or shelves (wide
// ones), on multiples of 4 pixels with a gap after each. The cache talks to
// no graphics API: creating, destroying and opening textures for writing are
// the subclass's (the GL ES cache). Glyph bitmaps are converted into the
// texture's format on the way in.
//
// Life: construct, Init (maximum textures, initial textures), glyph lookups
// and additions, ClearTexture when full, Shutdown. One thread; no locks.

#include "text/TextStlAllocator.h"
#include "text/TextureInfo.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace Qorv::Allocator {
class ICoreAllocator;
}

namespace Qorv::Text {

class Font;

class GlyphCache {
public:
    enum Option : int {
        kOptionTextureWidth = 0, // width of new textures, default 512
        kOptionTextureFormat = 1, // format of new textures, default DXT3
        kOptionAutoAddTextures = 2, // add a texture when all are full
        kOptionReservedFlag = 3, // stored only
        kOptionGap = 4, // pixels left after each area, default 1
        kOptionMaxTextures = 5, // read only (set by Init)
        kOptionColumnScale = 6, // column-width scale, 16.16 fixed point
        kOptionStoredFlag = 7, // stored only
        kOptionTextureHeight = 8, // height of new textures, default 512
        kOptionColumnCount = 99, // at most 32
        kOptionColumnWidth0 = 100, // 100 + i: width of column i, i below 32
    };

    // The key of the glyph map: scales are stored as (int)(scale * 64).
    struct GlyphInfo {
        const Font* mpFont = nullptr;
        uint16_t mGlyphId = 0;
        int16_t mXScale = 64;
        int16_t mYScale = 64;

        bool operator==(const GlyphInfo& other) const = default;
    };

    // A null allocator means the text library's allocator.
    explicit GlyphCache(Allocator::ICoreAllocator* allocator);
    // Releases what is left; a subclass calls TearDown in its own destructor
    // first, while its texture operations still exist.
    virtual ~GlyphCache();
    GlyphCache(const GlyphCache&) = delete;
    GlyphCache& operator=(const GlyphCache&) = delete;

    virtual void SetAllocator(Allocator::ICoreAllocator* allocator);
    // The first call adds `initialTextures` textures; returns the Init count.
    virtual int Init(unsigned int maxTextures, unsigned int initialTextures);
    // The remaining Init count; at 0 forgets every glyph and releases every texture.
    virtual int Shutdown();
    // 0 for unknown ids.
    virtual int GetOption(int option) const;
    // Unknown ids, column counts above 32 and column ids beyond 131 are ignored.
    virtual void SetOption(int option, int value);
    virtual bool GetGlyphTextureInfo(Font* font, uint16_t glyphId, GlyphTextureInfo& info) const;
    virtual bool GetGlyphTextureInfo(
        Font* font, uint16_t glyphId, float xScale, float yScale, GlyphTextureInfo& info) const;
    virtual bool SetGlyphTextureInfo(Font* font, uint16_t glyphId, const GlyphTextureInfo& info);
    virtual bool SetGlyphTextureInfo(
        Font* font, uint16_t glyphId, float xScale, float yScale, const GlyphTextureInfo& info);
    // Forgets every glyph of the font; its textures stay as they are.
    virtual void RemoveTextureInfo(const Font* font);
    // Places a glyph bitmap (stride in bytes, a TextureFormat) and records
    // it; false when there is no room or the write fails. The texture is left
    // open for writing: whoever builds text ends the updates later.
    virtual bool AddGlyphTexture(Font* font, uint16_t glyphId, const void* pixels,
        unsigned int width, unsigned int height, unsigned int stride, unsigned int format,
        GlyphTextureInfo& info);
    virtual bool AddGlyphTexture(Font* font, uint16_t glyphId, float xScale, float yScale,
        const void* pixels, unsigned int width, unsigned int height, unsigned int stride,
        unsigned int format, GlyphTextureInfo& info);
    // Makes the texture of a record whose size and format are set; 0 on failure.
    virtual uintptr_t CreateTexture(TextureInfo* texture) = 0;
    virtual bool DestroyTexture(TextureInfo* texture) = 0;
    // Null beyond the count.
    virtual TextureInfo* GetTextureInfo(unsigned int index);
    virtual unsigned int GetTextureInfoCount() const;
    // Adds a texture (null: a new one) with one reference; `filled` keeps its
    // pixels and layout as they are, `beyondLimit` ignores the maximum.
    // Returns it, or null.
    virtual TextureInfo* AddTextureInfo(TextureInfo* texture, bool filled, bool beyondLimit);
    // Empties the texture, first scaling its size by the factors when they
    // are not both 1; forgets its glyphs.
    virtual bool ClearTexture(TextureInfo* texture, int widthFactor, int heightFactor);
    virtual void ClearTextureImage(
        void* image, unsigned int rows, unsigned int stride, unsigned int format);
    // The texture that took a width x height area at (x, y), or null.
    virtual TextureInfo* AllocateTextureArea(
        unsigned int width, unsigned int height, unsigned int& x, unsigned int& y);
    virtual bool BeginUpdate(TextureInfo* texture) = 0;
    virtual bool IsUpdating(TextureInfo* texture) const;
    virtual bool EndUpdate(TextureInfo* texture) = 0;
    // Converts pixels into the update image; false when not being updated.
    virtual bool WriteTextureArea(TextureInfo* texture, unsigned int x, unsigned int y,
        const void* pixels, unsigned int width, unsigned int height, unsigned int stride,
        unsigned int format);
    // The pixel conversion into an image of the given stride and format.
    // Pairs without a conversion write nothing. DXT3 areas start on
    // multiples of 4.
    virtual void WriteTextureArea(void* image, unsigned int x, unsigned int y,
        unsigned int imageStride, unsigned int imageFormat, const void* pixels, unsigned int width,
        unsigned int height, unsigned int stride, unsigned int format);
    virtual bool GetGlyphTextureData(void* data, unsigned int size, bool unused);
    virtual bool SetGlyphTextureData(const void* data, unsigned int size);
    virtual bool TryAllocateTextureArea(unsigned int width, unsigned int height,
        TextureInfo& texture, unsigned int& x, unsigned int& y);
    virtual void ClearTextureInternal(TextureInfo* texture);

    Allocator::ICoreAllocator* GetAllocator() const { return m_pAllocator; }

protected:
    // Shutdown whatever the Init count: every glyph forgotten, every texture
    // destroyed and released.
    void TearDown();

    struct GlyphInfoHash {
        size_t operator()(const GlyphInfo& key) const;
    };
    using GlyphMap = std::unordered_map<GlyphInfo, GlyphTextureInfo, GlyphInfoHash,
        std::equal_to<GlyphInfo>, TextStlAllocator<std::pair<const GlyphInfo, GlyphTextureInfo>>>;

    static GlyphInfo MakeKey(const Font* font, uint16_t glyphId, float xScale, float yScale);
    // Sets the layout of a texture the cache just made or took unfilled.
    void LayOut(TextureInfo& texture) const;
    uint32_t ColumnsWidth(const TextureInfo& texture) const;
    bool IsListed(const TextureInfo* texture) const;
    void ForgetGlyphs(const TextureInfo* texture);

    Allocator::ICoreAllocator* m_pAllocator = nullptr;
    GlyphMap m_glyphMap;
    std::vector<TextureInfo*> m_textures; // one reference each
    unsigned int m_maxTextures = 4;
    int m_textureWidth = 512;
    int m_textureHeight = 512;
    int m_textureFormat = kTextureFormatDXT3;
    bool m_bAutoAddTextures = false;
    bool m_bReservedFlag = false;
    bool m_bStoredFlag = true;
    int m_gap = 1;
    float m_columnScale = 1.0f;
    int m_columnCount = 8;
    uint32_t m_columnWidths[TextureInfo::kMaxColumns] = {4, 8, 12, 12, 16, 16, 20, 20};
    uint8_t m_allocationRecursion = 0;
    int m_initCount = 0;
};

} // namespace Qorv::Text
