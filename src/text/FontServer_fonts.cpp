// Choosing a face for a style and a character, and making its font.
#include "core/allocator/ICoreAllocator.h"
#include "core/stdc/StringFunctions.h"
#include "text/BmpFont.h"
#include "text/FontServer.h"
#include "text/FontSet.h"
#include "text/OutlineFont.h"
#include "text/PolygonFont.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <utility>

namespace Qorv::Text {

namespace {

// Characters no font is asked about (sorted).
constexpr char16_t kIgnoredChars[] = {0x0000, 0x0008, 0x0009, 0x000A, 0x000B, 0x000C, 0x000D,
    0x001B, 0x0085, 0x00A0, 0x034F, 0x200B, 0x200C, 0x200D, 0x200E, 0x200F, 0x2028, 0x2029, 0x202A,
    0x202B, 0x202C, 0x202D, 0x202E, 0x2060, 0x206A, 0x206B, 0x206C, 0x206D, 0x206E, 0x206F, 0xFEFF,
    0xFFFC, 0xFFFD, 0xFFFE, 0xFFFF};
// A cached outline font of size 12.0 serves 12.04 but not 12.05.
constexpr float kSizeTolerance = 0.05f;

// Binary search, which needs kIgnoredChars to stay sorted.
bool IsIgnored(char16_t c)
{
    return std::binary_search(std::begin(kIgnoredChars), std::end(kIgnoredChars), c);
}

bool IsObliqueOrItalic(uint32_t style)
{
    return style == kStyleOblique || style == kStyleItalic;
}

// Whether a face shows the character: unknown until some font of it has been asked.
enum class Support { kUnknown, kYes, kNo };

} // namespace

// The style's family names up to the first empty one, lower-cased.
struct FontServer::StyleNames {
    // Only ASCII letters are lower-cased. Longer names are cut to kFamilyNameCapacity - 1 units.
    // Entries past mCount are left unset.
    explicit StyleNames(const TextStyle& style)
    {
        for (; mCount < FontStyle::kFamilyNameCount; ++mCount) {
            const char16_t* name = style.mFamilyNames[mCount];
            if (name[0] == 0) {
                break;
            }
            char16_t* lower = mNames[mCount];
            int i = 0;
            for (; i < FontStyle::kFamilyNameCapacity - 1 && name[i] != 0; ++i) {
                lower[i] = name[i] >= u'A' && name[i] <= u'Z' ? char16_t(name[i] + 32) : name[i];
            }
            lower[i] = 0;
        }
    }

    char16_t mNames[FontStyle::kFamilyNameCount][FontStyle::kFamilyNameCapacity];
    int mCount = 0;
};

// Holds up to mLimit entries. mLimit is at most kMaxFonts, and the fallback pass sets it to 1.
struct FontServer::Candidates {
    bool Contains(const FaceSource* source) const
    {
        return std::any_of(mItems, mItems + mCount,
            [source](const Candidate& candidate) { return candidate.mpSource == source; });
    }

    Candidate mItems[kMaxFonts];
    uint32_t mCount = 0;
    uint32_t mLimit = kMaxFonts;
};

// Example: style families "arial", "dejavu sans" at size 12 against a dejavu sans face of size 0
// with the same style and a weight 100 away. The score is 1000 - 2 = 998, minus 10 gives 988,
// minus 25 gives 963.
int FontServer::GetFontDescriptionScore(const FontDescription& d, const TextStyle& s)
{
    int score = 900;
    bool matched = false;
    for (int i = 0; i < FontStyle::kFamilyNameCount && s.mFamilyNames[i][0] != 0; ++i) {
        if (StdC::Stricmp(s.mFamilyNames[i], d.mFamily) == 0) {
            score = 1000 - 2 * i;
            matched = true;
            break;
        }
    }
    if (d.mSize == 0) {
        score -= 10;
    } else {
        // Twenty points per unit of size, truncated: 12 against 10 costs 40.
        score -= static_cast<int>(std::fabs(s.mSize - d.mSize) * 20.0f);
    }
    if (d.mStyle != uint32_t(s.mStyle)) {
        score -= IsObliqueOrItalic(d.mStyle) && IsObliqueOrItalic(s.mStyle) ? 20 : 100;
    }
    score -= static_cast<int>(std::fabs(double(d.mWeight) - double(s.mWeight)) * 0.25);
    if (d.mStretch != s.mStretch) {
        // A stretch that differs by 1 costs 40.
        score -= static_cast<int>(std::fabs(double(d.mStretch) - double(s.mStretch)) * 20 + 20);
    }
    // Pitch counts only for a face whose family matched none of the style's names.
    if (!matched && d.mPitch != uint32_t(s.mPitch)) {
        score -= 150;
    }
    if (d.mVariant != uint32_t(s.mVariant)) {
        score -= 50;
    }
    if (d.mSmooth != uint32_t(s.mSmooth)) {
        score -= 5;
    }
    return score;
}

Font* FontServer::GetFont(
    const TextStyle* style, Font** fonts, uint32_t fontCount, char16_t c, Script script, bool cache)
{
    const uint32_t count = fonts ? std::min(fontCount, kMaxFonts) : 0;
    // With a null array, count is 0 and the range is empty.
    std::fill(fonts, fonts + count, nullptr);
    const TextStyle& s = style ? *style : m_defaultStyle;
    const StyleNames names(s);
    const bool ignored = c == 0xFFFF || IsIgnored(c);
    // For ASCII, or 0xFFFF with any script, a face is taken as showing the character without
    // making a font.
    const bool asciiShortcut = c < 0x80 || (c == 0xFFFF && script == kScriptAny);

    m_scratch.clear();
    // The style's own faces, in the style's order. Families that are not registered are skipped,
    // and a name given twice gives the face twice.
    for (int i = 0; i < names.mCount; ++i) {
        if (Face* face = FindFace(names.mNames[i])) {
            m_scratch.push_back(face);
        }
    }
    Candidates candidates;
    CollectCandidates(s, c, script, ignored, asciiShortcut, candidates);
    // Fallback: every face in family order with a limit of 1, so the first family in order that
    // shows the character wins.
    if (candidates.mCount == 0 && m_options[kOptionFallback] > 0) {
        m_scratch.clear();
        for (Face& face : m_faces) {
            m_scratch.push_back(&face);
        }
        candidates.mLimit = 1;
        CollectCandidates(s, c, script, ignored, asciiShortcut, candidates);
    }
    if (candidates.mCount == 0) {
        auto first = std::find_if(m_faces.begin(), m_faces.end(),
            [](const Face& face) { return !face.mSources.empty(); });
        if (first == m_faces.end()) {
            return nullptr;
        }
        // Last resort: the first source of the first non-empty family, with score 0 and no support
        // check.
        candidates.mItems[candidates.mCount++] = {&first->mSources.front(), 0};
    }
    // This only moves the highest score to slot 0; the rest keep their order apart from the swaps.
    // Scores [5,9,7] become [9,5,7].
    for (uint32_t k = 1; k < candidates.mCount; ++k) {
        if (candidates.mItems[k].mScore > candidates.mItems[0].mScore) {
            std::swap(candidates.mItems[0], candidates.mItems[k]);
        }
    }
    Font* result = MakeCandidateFonts(s, candidates, fonts, count, cache);
    if (!result || !IsStrictlyRejected(result, names)) {
        return result;
    }
    // The array entries hold references; the result holds one of its own only when it is missing
    // from the array, for instance with count 0.
    const bool inArray = std::find(fonts, fonts + count, result) != fonts + count;
    for (uint32_t k = 0; k < count; ++k) {
        if (Font* font = std::exchange(fonts[k], nullptr)) {
            font->Release();
        }
    }
    if (!inArray) {
        result->Release();
    }
    return nullptr;
}

void FontServer::CollectCandidates(const TextStyle& style, char16_t c, Script script, bool ignored,
    bool asciiShortcut, Candidates& candidates)
{
    // For each face, the best-scoring source is chosen. The face's first cached font, in source
    // order, decides support for the whole family.
    for (Face* face : m_scratch) {
        if (candidates.mCount >= candidates.mLimit) {
            break;
        }
        FaceSource* best = nullptr;
        int bestScore = -1;
        Support support = Support::kUnknown;
        for (FaceSource& source : face->mSources) {
            if (support == Support::kUnknown && !source.mFonts.empty()) {
                support = ignored || source.mFonts.front()->IsCharSupported(c, script)
                    ? Support::kYes
                    : Support::kNo;
            }
            if (support == Support::kNo) {
                break;
            }
            // bestScore starts at -1, so a source scoring below 0 is never chosen, and a face
            // whose sources all score below 0 is skipped.
            const int score = GetFontDescriptionScore(source.mDescription, style);
            if (score > bestScore) {
                best = &source;
                bestScore = score;
            }
        }
        if (!best) {
            continue;
        }
        if (support == Support::kUnknown) {
            // The test font is made with caching on. Releasing it leaves the face's cache holding
            // it, even when the face is then rejected.
            Font* font = asciiShortcut ? nullptr : CreateNewFont(best, style, true);
            support = asciiShortcut || (font && (ignored || font->IsCharSupported(c, script)))
                ? Support::kYes
                : Support::kNo;
            if (font) {
                font->Release();
            }
        }
        if (support == Support::kYes && !candidates.Contains(best)) {
            candidates.mItems[candidates.mCount++] = {best, bestScore};
        }
    }
}

// The first candidate that yields a font becomes the result. Past the array, once a result exists,
// only cached fonts are taken, and they are released at once. An entry whose candidate gave no
// font stays null.
Font* FontServer::MakeCandidateFonts(
    const TextStyle& style, Candidates& candidates, Font** fonts, uint32_t count, bool cache)
{
    Font* result = nullptr;
    for (uint32_t k = 0; k < candidates.mCount; ++k) {
        FaceSource* source = candidates.mItems[k].mpSource;
        Font* font = cache ? FindCachedFont(*source, style) : nullptr;
        if (!font) {
            // Making a new font would serve neither the array nor the result, so the candidate is
            // skipped.
            if (result && k >= count) {
                continue;
            }
            font = CreateNewFont(source, style, cache);
            if (!font) {
                continue;
            }
        }
        if (k < count) {
            fonts[k] = font;
        } else if (result) {
            font->Release();
        }
        if (!result) {
            result = font;
        }
    }
    return result;
}

bool FontServer::IsStrictlyRejected(Font* result, const StyleNames& names) const
{
    const int strict = m_options[kOptionStrictFamily];
    // Enabled for values of at least 1 with bit 1 set, such as 2 or 3; a value of 1 does not
    // enable it.
    if (strict < 1 || !(strict & 2)) {
        return false;
    }
    FontDescription description;
    if (!result->GetFontDescription(description)) {
        // A result whose description cannot be read counts as a wrong family.
        return true;
    }
    for (int i = 0; i < names.mCount; ++i) {
        if (StdC::Stricmp(description.mFamily, names.mNames[i]) == 0) {
            return false;
        }
    }
    return true;
}

// A bitmap or polygon font does not depend on the style (its size and
// rendering are the face's), so any cached one serves; an outline font
// serves a style of its size (within 0.05), smoothing and effect.
Font* FontServer::FindCachedFont(FaceSource& source, const TextStyle& style)
{
    // The first fitting font in creation order wins, with a reference added for the caller.
    for (Font* font : source.mFonts) {
        FontDescription d;
        const bool fits = source.mFontType != kFontTypeOutline
            || (std::fabs(font->GetSize() - style.mSize) < kSizeTolerance
                && font->GetFontDescription(d) && d.mSmooth == uint32_t(style.mSmooth)
                && d.mEffect == style.mEffect);
        if (fits) {
            font->AddRef();
            return font;
        }
    }
    return nullptr;
}

Font* FontServer::GetFont(const TextStyle* style, FontSet& fonts, uint32_t fontCount, char16_t c,
    Script script, bool cache)
{
    Font* array[kMaxFonts] = {};
    // With a count of 0 nothing goes into the set, and the result carries its own reference.
    const uint32_t count = std::min(fontCount, kMaxFonts);
    Font* result = GetFont(style, array, count, c, script, cache);
    // Every font the array received goes into the set, which holds its own
    // reference, also past an entry whose candidate gave no font.
    for (uint32_t k = 0; k < count; ++k) {
        if (array[k]) {
            fonts.Insert(array[k]);
            array[k]->Release();
        }
    }
    return result;
}

// Memory comes from m_pAllocator and the font is built in place. Kinds other than the three, or a
// failed allocation, give null.
Font* FontServer::CreateNewFont(FontType type)
{
    void* memory = nullptr;
    Font* font = nullptr;
    switch (type) {
    case kFontTypeBitmap:
        memory = m_pAllocator->Alloc(sizeof(BmpFont), "QorvText/BmpFont", 0);
        font = memory ? new (memory) BmpFont(m_pAllocator) : nullptr;
        break;
    case kFontTypeOutline:
        memory = m_pAllocator->Alloc(sizeof(OutlineFont), "QorvText/OutlineFont", 0);
        font = memory ? new (memory) OutlineFont(m_pAllocator) : nullptr;
        break;
    case kFontTypePolygon:
        memory = m_pAllocator->Alloc(sizeof(PolygonFont), "QorvText/PolygonFont", 0);
        font = memory ? new (memory) PolygonFont(m_pAllocator) : nullptr;
        break;
    default:
        break;
    }
    if (font) {
        font->AddRef();
    }
    return font;
}

Font* FontServer::CreateNewFont(FaceSource* source, const TextStyle& style, bool cache)
{
    if (!source) {
        return nullptr;
    }
    Font* font = CreateNewFont(source->mFontType);
    if (!font) {
        return nullptr;
    }
    bool opened = false;
    switch (source->mFontType) {
    case kFontTypeBitmap:
        opened = OpenBitmapFont(font, *source);
        break;
    case kFontTypeOutline:
        opened = OpenOutlineFont(font, *source, style);
        break;
    default:
        // Reached only for polygon sources, since CreateNewFont(type) returns null for other
        // kinds. A polygon font opens from the stream alone.
        opened = static_cast<PolygonFont*>(font)->Open(source->mpStream);
        break;
    }
    if (!opened) {
        // This drops the only reference, the one CreateNewFont(type) gave.
        font->Release();
        return nullptr;
    }
    // Together with the Release below, this leaves one reference for the caller, plus one for the
    // face's cache when `cache` is set.
    font->AddRef();
    if (cache) {
        font->AddRef();
        source->mFonts.push_back(font);
    }
    font->Release();
    return font;
}

void FontServer::ApplyOptions(Font& font, int first, int last) const
{
    // A value of -1 means not set. With the default options, outline fonts receive only
    // SetOption(1, 1).
    for (int option = first; option <= last; ++option) {
        if (m_options[option] != -1) {
            font.SetOption(option, m_options[option]);
        }
    }
}

bool FontServer::OpenOutlineFont(Font* font, FaceSource& source, const TextStyle& style)
{
    auto* outline = static_cast<OutlineFont*>(font);
    // The face data is shared with the registered face and must be set before Open.
    if (source.mpFaceData) {
        outline->SetFaceData(source.mpFaceData);
    }
    ApplyOptions(*outline, kOptionOutlineFirst, kOptionOutlineLast);
    if (!outline->Open(source.mpStream, source.mFaceIndex)) {
        return false;
    }
    outline->SetTransform(style.mSize, 0, 0);
    outline->SetSmoothing(static_cast<Smooth>(style.mSmooth));
    // An effect of 0 applies none; size and smoothing are always set from the style.
    if (style.mEffect != 0) {
        outline->SetEffect(style.mEffect, style.mEffectX, style.mEffectY, style.mEffectColorA,
            style.mEffectColorB, style.mEffectColorC);
    }
    return true;
}

} // namespace Qorv::Text
