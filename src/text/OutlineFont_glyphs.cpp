// Glyph ids, glyph metrics and glyph images of an outline font, plain or
// through the glyph-effect processor.
#include "core/allocator/ICoreAllocator.h"
#include "text/EffectsProcessor.h"
#include "text/FaceData.h"
#include "text/OutlineFont.h"
#include "text/TextLibrary.h"

#include <cstring>
#include <new>
#include <type_traits>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SIZES_H

namespace Qorv::Text {

namespace {

// Sizes and bearings come from the rendered bitmap in whole pixels. The advance is 26.6 fixed
// point, so 576 becomes 9 pixels.
GlyphMetrics SlotMetrics(const FT_GlyphSlot slot)
{
    GlyphMetrics metrics;
    metrics.mWidth = float(slot->bitmap.width);
    metrics.mHeight = float(slot->bitmap.rows);
    metrics.mBearingX = float(slot->bitmap_left);
    metrics.mBearingY = float(slot->bitmap_top);
    metrics.mAdvance = float(slot->advance.x) / 64.0f;
    return metrics;
}

} // namespace

// FreeType returns 0 for a character the face lacks, so the lookup reports false for that case.
// The cast keeps only the low 16 bits of the glyph index.
template <typename Char>
uint32_t OutlineFont::MapFaceChars(const Char* chars, uint32_t count, uint16_t* ids,
    bool useReplacement, uint32_t stride, bool writeInvalid)
{
    if (!gFTLibrary || !HasFace()) {
        return 0;
    }
    FT_Face face = m_pFaceData->mpFace;
    return MapChars(chars, count, ids, useReplacement, stride, writeInvalid,
        [face](char16_t c, uint16_t& glyph) {
            glyph = static_cast<uint16_t>(FT_Get_Char_Index(face, c));
            return glyph != 0;
        });
}

uint32_t OutlineFont::GetGlyphIds(const char16_t* chars, uint32_t count, uint16_t* ids,
    bool useReplacement, uint32_t idStride, bool writeInvalid)
{
    return MapFaceChars(chars, count, ids, useReplacement, idStride, writeInvalid);
}

uint32_t OutlineFont::GetGlyphIds(const char* chars, uint32_t count, uint16_t* ids,
    bool useReplacement, uint32_t idStride, bool writeInvalid)
{
    return MapFaceChars(chars, count, ids, useReplacement, idStride, writeInvalid);
}

bool OutlineFont::IsCharSupported(char16_t c, Script)
{
    return gFTLibrary && HasFace() && FT_Get_Char_Index(m_pFaceData->mpFace, c) != 0;
}

// Hinting is always turned off; only the auto-hint and LCD-target options add to it.
int32_t OutlineFont::LoadFlags() const
{
    int32_t flags = FT_LOAD_NO_HINTING;
    if (m_bForceAutoHint) {
        flags |= FT_LOAD_FORCE_AUTOHINT;
    }
    if (m_bLcd) {
        flags |= FT_LOAD_TARGET_LCD;
    }
    return flags;
}

bool OutlineFont::LoadAndRender(uint16_t glyphId)
{
    FT_Face face = m_pFaceData->mpFace;
    // The face may be shared, so this font's size must be active or the glyph would load at
    // another font's size.
    ActivateSize();
    // Any smoothing value other than kSmoothEnabled renders a 1-bit monochrome image.
    const FT_Render_Mode mode
        = m_description.mSmooth == kSmoothEnabled ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO;
    return FT_Load_Glyph(face, glyphId, LoadFlags()) == 0
        && FT_Render_Glyph(face->glyph, mode) == 0;
}

bool OutlineFont::GetGlyphMetrics(uint16_t glyphId, GlyphMetrics& metrics)
{
    // The cache is read before the library and face checks, so cached ids, including the
    // zero-width id, still answer after Close.
    auto cached = m_glyphMetrics.find(glyphId);
    if (cached != m_glyphMetrics.end()) {
        metrics = cached->second;
        return true;
    }
    if (!gFTLibrary || !HasFace()) {
        return false;
    }
    if (m_description.mEffect != 0) {
        if (!RunEffect(glyphId)) {
            return false;
        }
        // Only the result metrics are read here, so the shared work images are released at once
        // instead of waiting for DoneGlyphBitmap.
        EffectsState::mEffectsBitmaps.mpUser = nullptr;
        metrics = m_pEffects->GetState().mResult;
    } else {
        if (!LoadAndRender(glyphId)) {
            return false;
        }
        metrics = SlotMetrics(m_pFaceData->mpFace->glyph);
    }
    // emplace leaves an existing entry untouched; SetTransform(size) clears the cache when the
    // size changes.
    m_glyphMetrics.emplace(glyphId, metrics);
    return true;
}

bool OutlineFont::RenderGlyphBitmap(
    const GlyphBitmap** out, uint16_t glyphId, uint32_t, float, float)
{
    if (!HasFace()) {
        return false;
    }
    GlyphBitmap& bitmap = m_bitmap;
    // The zero-width glyph gets an empty image with no data; its format still follows the
    // smoothing mode.
    if (glyphId == kGlyphIdZeroWidth) {
        bitmap = GlyphBitmap {};
        bitmap.mFormat
            = m_description.mSmooth == kSmoothEnabled ? kBitmapFormat8 : kBitmapFormatMono;
        bitmap.mMetrics = m_glyphMetrics[kGlyphIdZeroWidth];
    } else if (m_description.mEffect != 0) {
        if (!RunEffect(glyphId)) {
            return false;
        }
        const EffectsState& state = m_pEffects->GetState();
        const EffectsImage& color = EffectsState::mEffectsBitmaps.mImages[EffectsBitmaps::kColor];
        bitmap.mMetrics = state.mResult;
        // The image is the effect's box inside the shared colour image at 4 bytes per pixel. With
        // a box corner of (3, 2) and a stride of 256, data starts 2*256 + 3*4 = 524 bytes in.
        bitmap.mWidth = static_cast<uint32_t>(state.mBoxX1 - state.mBoxX0);
        bitmap.mHeight = static_cast<uint32_t>(state.mBoxY1 - state.mBoxY0);
        bitmap.mpData = color.mpData ? static_cast<const uint8_t*>(color.mpData)
                + size_t(state.mBoxY0) * color.mStride + size_t(state.mBoxX0) * 4
                                     : nullptr;
        bitmap.mStride = color.mStride;
        bitmap.mFormat = kBitmapFormat32;
        // The data points into the shared work images, which stay marked for this font until
        // DoneGlyphBitmap.
        m_glyphMetrics.emplace(glyphId, bitmap.mMetrics);
    } else {
        if (!gFTLibrary || !LoadAndRender(glyphId)) {
            return false;
        }
        const FT_GlyphSlot slot = m_pFaceData->mpFace->glyph;
        bitmap.mWidth = slot->bitmap.width;
        bitmap.mHeight = slot->bitmap.rows;
        bitmap.mStride = static_cast<uint32_t>(slot->bitmap.pitch);
        // The slot's pixel mode decides the format, so it matches how the glyph was actually
        // rendered.
        bitmap.mFormat
            = slot->bitmap.pixel_mode == FT_PIXEL_MODE_MONO ? kBitmapFormatMono : kBitmapFormat8;
        // The buffer belongs to the face's glyph slot, so any later glyph load on the same face,
        // by any sharing font, replaces it.
        bitmap.mpData = slot->bitmap.buffer;
        bitmap.mMetrics = SlotMetrics(slot);
        m_glyphMetrics.emplace(glyphId, bitmap.mMetrics);
    }
    // A null out still renders the glyph and fills the metrics cache.
    if (out) {
        *out = &bitmap;
    }
    return true;
}

void OutlineFont::DoneGlyphBitmap(const GlyphBitmap*)
{
    // The mark is cleared only when this font holds it, so releasing a stale bitmap does not free
    // images another font is using.
    if (EffectsState::mEffectsBitmaps.mpUser == this) {
        EffectsState::mEffectsBitmaps.mpUser = nullptr;
    }
}

void OutlineFont::SetEffect(
    uint32_t effect, float x, float y, uint32_t colorA, uint32_t colorB, uint32_t colorC)
{
    m_description.mEffect = effect;
    m_description.mEffectX = x;
    m_description.mEffectY = y;
    m_description.mColorA = colorA;
    m_description.mColorB = colorB;
    m_description.mColorC = colorC;
    // The processor is created once and kept; later calls only change the stored values. If
    // allocation fails, RunEffect then returns false.
    if (effect != 0 && !m_pEffects) {
        void* memory = m_pAllocator->Alloc(sizeof(EffectsProcessor), "QorvText/Effects", 0);
        m_pEffects = memory ? new (memory) EffectsProcessor(m_pAllocator) : nullptr;
        // The new processor has not yet adjusted the font metrics, so GetFontMetrics is made to do
        // it.
        m_bMetricsAdjusted = false;
    }
}

void OutlineFont::InitEffectsProcessor()
{
    // The flag is set first so that RunEffect and GetFontMetrics try this setup at most once. No
    // processor appears while the effect is 0.
    m_bEffectsInitialized = true;
    if (!m_pEffects) {
        SetEffect(m_description.mEffect, m_description.mEffectX, m_description.mEffectY,
            m_description.mColorA, m_description.mColorB, m_description.mColorC);
    }
}

// Runs the effect program for one glyph with this font as the user of the
// shared work images; the mark stays until DoneGlyphBitmap.
bool OutlineFont::RunEffect(uint16_t glyphId)
{
    if (!m_bEffectsInitialized) {
        InitEffectsProcessor();
    }
    if (!m_pEffects) {
        return false;
    }
    // The shared images must use this font's allocator before the program runs and fills them.
    UseSharedImagesAllocator();
    EffectsState::mEffectsBitmaps.mpUser = this;
    m_pEffects->Execute(this, glyphId);
    return true;
}

void OutlineFont::UseSharedImagesAllocator()
{
    // An image held by another allocator is freed through that allocator and emptied, so its next
    // buffer comes from this font's allocator. Images already using it keep their data.
    for (EffectsImage& image : EffectsState::mEffectsBitmaps.mImages) {
        if (image.mpAllocator == m_pAllocator) {
            continue;
        }
        if (image.mpData && image.mpAllocator) {
            image.mpAllocator->Free(image.mpData, 0);
        }
        image = EffectsImage {};
        image.mpAllocator = m_pAllocator;
    }
}

} // namespace Qorv::Text
