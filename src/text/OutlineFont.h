#pragma once
// A face of a TrueType or OpenType file at one pixel size, rasterised by
// FreeType, with one smoothing mode and at most one glyph effect. Several
// fonts may share one FreeType face (FaceData); each owns its FreeType size
// object and activates it before every size-dependent call. Every operation
// fails (false, 0) without the text library's FreeType library or a face.
//
// Life: construct, SetOption, Open, SetTransform(size) before any glyph
// work, SetSmoothing, SetEffect, then queries and renders, Close.

#include "text/Font.h"
#include "text/OTF.h"
#include "text/TextStlAllocator.h"

#include <cstdint>
#include <functional>
#include <unordered_map>

struct FT_SizeRec_;
struct FT_StreamRec_;

namespace Qorv::Text {

class EffectsProcessor;
struct FaceData;

class OutlineFont : public Font {
public:
    enum Option : int {
        kOptionLoadOTF = 1, // read the OpenType tables when opened from a stream
        kOptionDPI = 2, // resolution in dots per inch, default 96
        kOptionReserved = 3, // stored only
        kOptionForceAutoHint = 4,
        kOptionLcd = 5, // the LCD load target
    };

    // A null allocator means the text library's allocator.
    explicit OutlineFont(Allocator::ICoreAllocator* allocator = nullptr);
    ~OutlineFont() override;

    void SetAllocator(Allocator::ICoreAllocator* allocator) override;
    // Releases the effects processor, the size object, the face data and the
    // stream; the open flag, description and metrics cache stay.
    bool Close() override;
    void SetOption(int option, int value) override;
    // 32 with an effect, else 8 when smoothed, else 1.
    uint32_t GetBitmapFormat() const override;
    // kFontTypeOutline once open.
    FontType GetFontType() override;
    bool GetFontDescription(FontDescription& description) override;
    bool GetFontMetrics(FontMetrics& metrics) override;
    // Cached per glyph id for the font's life.
    bool GetGlyphMetrics(uint16_t glyphId, GlyphMetrics& metrics) override;
    uint32_t GetGlyphIds(const char16_t* chars, uint32_t count, uint16_t* ids, bool useReplacement,
        uint32_t idStride, bool writeInvalid) override;
    uint32_t GetGlyphIds(const char* chars, uint32_t count, uint16_t* ids, bool useReplacement,
        uint32_t idStride, bool writeInvalid) override;
    // The script is not used.
    bool IsCharSupported(char16_t c, Script script) override;
    bool GetKerning(
        uint16_t first, uint16_t second, Kerning& kerning, int direction, bool unused) override;
    float GetSize() const override;
    // The face's transform: applies to every font sharing the face.
    bool SetTransform(float xx, float xy, float yx, float yy) override;
    // Sets the pixel size and recomputes the font metrics.
    bool SetTransform(float size, float unused1, float unused2) override;
    // The image stays valid until the next render on this font (plain
    // glyphs: until the next glyph load on the face).
    bool RenderGlyphBitmap(const GlyphBitmap** out, uint16_t glyphId, uint32_t flags, float unused1,
        float unused2) override;
    void DoneGlyphBitmap(const GlyphBitmap* bitmap) override;
    OTF* GetOTF() override;

    // Opens face `faceIndex`; true at once when open. The stream is kept
    // (one reference) and feeds FreeType; the OpenType tables are read from
    // it when kOptionLoadOTF is on.
    virtual bool Open(IO::IStream* stream, int faceIndex);
    // The caller keeps the memory alive while the font lives; no OpenType tables.
    virtual bool Open(const void* data, uint32_t size, int faceIndex);
    virtual void SetSmoothing(Smooth smooth);
    // Stores the effect values; a non-zero effect gets an effects processor.
    virtual void SetEffect(
        uint32_t effect, float x, float y, uint32_t colorA, uint32_t colorB, uint32_t colorC);

    // Face data from a stream (when given and FreeType is set up) or from
    // memory, with count 1; null on any failure.
    static FaceData* CreateFaceData(Allocator::ICoreAllocator* allocator, IO::IStream* stream,
        const void* data, uint32_t size, int faceIndex);
    // Shared face data to open with instead of a face of the font's own
    // (one reference taken); only before Open.
    void SetFaceData(FaceData* faceData);
    FaceData* GetFaceData() const { return m_pFaceData; }
    // Creates the effects processor when missing and marks it initialised.
    void InitEffectsProcessor();

private:
    using MetricsMap = std::unordered_map<uint16_t, GlyphMetrics, std::hash<uint16_t>,
        std::equal_to<uint16_t>, TextStlAllocator<std::pair<const uint16_t, GlyphMetrics>>>;

    bool HasFace() const;
    template <typename Char>
    uint32_t MapFaceChars(const Char* chars, uint32_t count, uint16_t* ids, bool useReplacement,
        uint32_t stride, bool writeInvalid);
    int OpenInternal();
    void ReadFamilyName();
    void ReadStyle();
    int32_t LoadFlags() const;
    bool LoadAndRender(uint16_t glyphId);
    void ActivateSize();
    bool RunEffect(uint16_t glyphId);
    void UseSharedImagesAllocator();
    void ComputeMetrics(float size);

    FontDescription m_description;
    FontMetrics m_metrics;
    MetricsMap m_glyphMetrics;
    GlyphBitmap m_bitmap;
    int16_t m_dpi = 96;
    bool m_bLoadOTF = false;
    bool m_bReservedOption = true;
    bool m_bForceAutoHint = false;
    bool m_bLcd = false;
    bool m_bOpen = false;
    bool m_bEffectsInitialized = false;
    bool m_bMetricsAdjusted = false;
    EffectsProcessor* m_pEffects = nullptr;
    FaceData* m_pFaceData = nullptr;
    OTF m_otf;
    FT_SizeRec_* m_pSize = nullptr;
};

// FreeType's stream callbacks over an IO::IStream held in the descriptor.
unsigned long FT_Stream_Io(
    FT_StreamRec_* stream, unsigned long offset, unsigned char* buffer, unsigned long count);
void FT_Stream_Close(FT_StreamRec_* stream);

} // namespace Qorv::Text
