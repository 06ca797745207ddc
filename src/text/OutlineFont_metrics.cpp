// Sizes, transforms, line metrics and kerning of an outline font.
#include "text/EffectsProcessor.h"
#include "text/FaceData.h"
#include "text/OutlineFont.h"
#include "text/TextLibrary.h"

#include <cmath>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SIZES_H

namespace Qorv::Text {

namespace {

bool HasFraction(float value)
{
    // 12.5 has a fraction; 12.0 does not.
    return value != std::trunc(value);
}

FT_Fixed ToFixed(float value)
{
    // Converts to FreeType's 16.16 fixed point: 1.5 becomes 98304.
    return static_cast<FT_Fixed>(value * 65536.0f);
}

} // namespace

void OutlineFont::ActivateSize()
{
    // The size object exists only after the first successful SetTransform(size); until then the
    // face's current size is used.
    if (m_pSize) {
        FT_Activate_Size(m_pSize);
    }
}

bool OutlineFont::SetTransform(float size, float, float)
{
    if (!gFTLibrary || !HasFace()) {
        return false;
    }
    FT_Face face = m_pFaceData->mpFace;
    // Each font creates its own size object once and reuses it for later size changes.
    if (!m_pSize && FT_New_Size(face, &m_pSize) != 0) {
        m_pSize = nullptr;
        return false;
    }
    FT_Activate_Size(m_pSize);
    // Size is in points at m_dpi, sent as 26.6: 12 at 96 dpi gives 16 pixels per em. The return
    // value is not checked.
    FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(size * 64.0f), static_cast<FT_UInt>(m_dpi),
        static_cast<FT_UInt>(m_dpi));
    // Must follow the size change, since ComputeMetrics reads the face's active size.
    ComputeMetrics(size);
    if (size != m_description.mSize) {
        // Metrics measured at the old size would contradict the new images.
        m_glyphMetrics.clear();
        m_glyphMetrics[kGlyphIdZeroWidth] = GlyphMetrics {};
    }
    m_description.mSize = size;
    // An effect font's metrics still need the processor's adjustment in GetFontMetrics.
    m_bMetricsAdjusted = m_description.mEffect == 0;
    return true;
}

// The face's design values scaled to pixels by the active size's
// horizontal scale.
void OutlineFont::ComputeMetrics(float size)
{
    FT_Face face = m_pFaceData->mpFace;
    // The horizontal scale is used for the vertical values too.
    const FT_Fixed scale = face->size->metrics.x_scale;
    auto scaled = [scale](FT_Long value) { return float(FT_MulFix(value, scale)) / 64.0f; };
    FontMetrics& m = m_metrics;
    m.mSize = size;
    m.mPitch = m_description.mPitch;
    m.mHAdvanceXMax = scaled(face->max_advance_width);
    m.mAscent = scaled(face->ascender);
    m.mDescent = scaled(face->descender);
    // The descender is negative: height 1200, ascender 900 and descender -250 give a leading of 50
    // units before scaling.
    m.mLeading = scaled(face->height - face->ascender + face->descender);
    m.mBaseline = m.mLeading + m.mAscent;
    m.mLineHeight = scaled(face->height);
    // One extra pixel of line height is added when the baseline or descent falls between pixels.
    if (HasFraction(m.mBaseline) || HasFraction(m.mDescent)) {
        m.mLineHeight += 1.0f;
    }
    m.mXHeight = m.mAscent * 0.5f;
    m.mCapsHeight = m.mAscent;
    m.mUnderlinePosition = scaled(face->underline_position);
    m.mUnderlineThickness = scaled(face->underline_thickness);
    m.mLinethroughPosition = m.mXHeight;
    m.mLinethroughThickness = m.mUnderlineThickness;
    m.mOverlinePosition = m.mCapsHeight + 1.0f + m.mUnderlineThickness * 0.5f;
    m.mOverlineThickness = m.mUnderlineThickness;
    m.mVAdvanceYMax
        = face->max_advance_height >= 1 ? scaled(face->max_advance_height) : m.mLineHeight;
    // Zero thicknesses fall back to size/16 rounded up: size 20 gives 2.
    const float thickness = std::ceil(size * 0.0625f);
    for (float* field : {&m.mUnderlineThickness, &m.mLinethroughThickness, &m.mOverlineThickness}) {
        if (*field == 0) {
            *field = thickness;
        }
    }
}

bool OutlineFont::SetTransform(float xx, float xy, float yx, float yy)
{
    if (!gFTLibrary || !HasFace()) {
        return false;
    }
    ActivateSize();
    FT_Matrix matrix {ToFixed(xx), ToFixed(xy), ToFixed(yx), ToFixed(yy)};
    // The matrix is set on the shared face, so it changes rendering for every font using that
    // face.
    FT_Set_Transform(m_pFaceData->mpFace, &matrix, nullptr);
    return true;
}

bool OutlineFont::GetFontMetrics(FontMetrics& metrics)
{
    if (!m_bOpen) {
        return false;
    }
    if (m_description.mEffect != 0 && !m_bMetricsAdjusted) {
        if (!m_bEffectsInitialized) {
            InitEffectsProcessor();
        }
        if (m_pEffects) {
            m_pEffects->AdjustFontMetrics(m_metrics);
            m_bMetricsAdjusted = true;
        }
    }
    metrics = m_metrics;
    return true;
}

bool OutlineFont::GetKerning(uint16_t first, uint16_t second, Kerning& kerning, int direction, bool)
{
    if (!gFTLibrary || !HasFace()) {
        return false;
    }
    FT_Face face = m_pFaceData->mpFace;
    // Fixed-pitch fonts never kern. Bit 0 of direction swaps the pair before the lookup.
    if (FT_HAS_KERNING(face) && m_metrics.mPitch != kPitchFixed) {
        ActivateSize();
        const bool reversed = (direction & 1) != 0;
        FT_Vector vector {};
        if (FT_Get_Kerning(face, reversed ? second : first, reversed ? first : second,
                FT_KERNING_DEFAULT, &vector)
            == 0) {
            kerning.mX = float(vector.x) / 64.0f;
            kerning.mY = float(vector.y) / 64.0f;
            return true;
        }
    }
    // On any failure the kerning is zeroed and false is returned.
    kerning = Kerning {};
    return false;
}

} // namespace Qorv::Text
