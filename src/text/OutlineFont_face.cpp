// Reading the description of an outline font out of its face.
#include "core/stdc/StringConversion.h"
#include "core/stdc/StringFunctions.h"
#include "text/FaceData.h"
#include "text/OutlineFont.h"
#include "text/TextLibrary.h"

#include <cstring>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SFNT_NAMES_H

namespace Qorv::Text {

namespace {

// Id of the family-name record in the sfnt name table.
constexpr FT_UShort kNameIdFamily = 1;
// A name record must fit this many bytes together with one more character.
constexpr uint32_t kMaxNameBytes = 128;

// Bytes per character of a family name record's encoding; 0 for encodings
// that are not read.
uint32_t NameUnitSize(const FT_SfntName& name)
{
    // Windows (3) encoding 1 stores 2-byte units and encoding 10 stores 4-byte units.
    // Unicode-platform (0) encodings 0 to 3 use 2 bytes and encoding 4 uses 4. Macintosh (1) names
    // count as 1 byte per character whatever their encoding.
    switch (name.platform_id) {
    case 3:
        return name.encoding_id == 1 ? 2 : name.encoding_id == 10 ? 4 : 0;
    case 0:
        return name.encoding_id <= 3 ? 2 : name.encoding_id == 4 ? 4 : 0;
    case 1:
        return 1;
    default:
        return 0;
    }
}

// Converts a big-endian name of `unitSize`-byte characters into `family`.
void TakeName(const FT_SfntName& name, uint32_t unitSize, char16_t* family, size_t capacity)
{
    // Trailing bytes short of a whole unit are dropped: a 7-byte record of 2-byte units gives 3
    // characters.
    const uint32_t count = name.string_len / unitSize;
    if (unitSize == 1) {
        // The caller only passes records where string_len plus one unit is at most kMaxNameBytes,
        // so the copy fits and the zeroed tail ends the string.
        char bytes[kMaxNameBytes + 1] = {};
        std::memcpy(bytes, name.string, name.string_len);
        StdC::Strlcpy(family, bytes, capacity, count);
        return;
    }
    // Sized for the worst case: 2-byte units give at most 63 characters and 4-byte units at most
    // 31, both under 65.
    char32_t units[kMaxNameBytes / 2 + 1] = {};
    for (uint32_t i = 0; i < count; ++i) {
        const FT_Byte* at = name.string + i * unitSize;
        // Units are assembled big-endian: the bytes 0x00 0x41 become U+0041.
        units[i] = unitSize == 2 ? char32_t(at[0] << 8 | at[1])
                                 : char32_t(uint32_t(at[0]) << 24 | uint32_t(at[1]) << 16
                                     | uint32_t(at[2]) << 8 | at[3]);
    }
    StdC::Strlcpy(family, units, capacity, count);
}

bool Contains(const char* text, const char* pattern)
{
    // A null name, as FreeType's family_name or style_name may be, counts as no match.
    return text && StdC::Stristr(text, pattern) != nullptr;
}

} // namespace

// Returns 1 on success and 0 without the FreeType library or a face. The description is filled
// first because SetupSupportedScriptSet and later size changes rely on it.
int OutlineFont::OpenInternal()
{
    if (!gFTLibrary || !HasFace()) {
        return 0;
    }
    ReadFamilyName();
    // SetTransform(size) clears the glyph-metrics cache only when the size changes, so starting at
    // 0 makes the first real size count as a change.
    m_description.mSize = 0;
    ReadStyle();
    SetupSupportedScriptSet();
    // The replacement is the glyph for U+005F; if the face lacks it, FreeType returns 0 and glyph
    // 0 becomes the replacement.
    m_replacementGlyphId = static_cast<uint16_t>(FT_Get_Char_Index(m_pFaceData->mpFace, 0x005F));
    // The zero-width id is seeded with empty metrics, so GetGlyphMetrics answers it from the cache
    // without loading a glyph.
    m_glyphMetrics[kGlyphIdZeroWidth] = GlyphMetrics {};
    return 1;
}

// The family from the name table: a Windows (platform 3) name wins over
// others and ends the scan; otherwise the longest name. Without any usable
// record, the face's own family name.
void OutlineFont::ReadFamilyName()
{
    FT_Face face = m_pFaceData->mpFace;
    char16_t* family = m_description.mFamily;
    const size_t capacity = FontDescription::kFamilyCapacity;
    family[0] = 0;
    bool found = false;
    int takenPlatform = -1;
    uint32_t takenLength = 0;
    const FT_UInt count = FT_Get_Sfnt_Name_Count(face);
    for (FT_UInt i = 0; i < count; ++i) {
        FT_SfntName name;
        if (FT_Get_Sfnt_Name(face, i, &name) != 0 || name.name_id != kNameIdFamily) {
            continue;
        }
        const uint32_t unitSize = NameUnitSize(name);
        // The limit counts one extra unit: 63 two-byte characters (126 bytes) pass, 64 (128 bytes)
        // are skipped.
        if (unitSize == 0 || name.string_len + unitSize > kMaxNameBytes) {
            continue;
        }
        found = true;
        const uint32_t length = name.string_len / unitSize;
        const bool windows = name.platform_id == 3;
        // Example: a 10-character Macintosh name is taken, then a 4-character Windows name
        // replaces it and stops the scan. Later non-Windows records replace a taken name only when
        // longer.
        if ((windows && takenPlatform != 3) || length > takenLength) {
            TakeName(name, unitSize, family, capacity);
            takenPlatform = name.platform_id;
            takenLength = length;
            if (windows) {
                break;
            }
        }
    }
    // The fallback is used only when no family record had a readable encoding and fitting length.
    if (!found) {
        StdC::Strlcpy(
            family, face->family_name ? face->family_name : "UnknownFamily", capacity, size_t(-1));
    }
}

void OutlineFont::ReadStyle()
{
    FT_Face face = m_pFaceData->mpFace;
    const char* familyName = face->family_name;
    const char* styleName = face->style_name;
    // The family is searched with a leading space, so only a separate word matches there; the
    // style name matches anywhere. Oblique is chosen only when no italic sign is found.
    if ((face->style_flags & FT_STYLE_FLAG_ITALIC) || Contains(familyName, " italic")
        || Contains(styleName, "italic")) {
        m_description.mStyle = kStyleItalic;
    } else if (Contains(styleName, "oblique")) {
        m_description.mStyle = kStyleOblique;
    } else {
        m_description.mStyle = kStyleNormal;
    }
    const bool bold = (face->style_flags & FT_STYLE_FLAG_BOLD) || Contains(familyName, " bold")
        || Contains(styleName, "bold");
    // Weight has only two values: 700 for any bold sign, else 400.
    m_description.mWeight = bold ? 700.0f : 400.0f;
    m_description.mStretch = 1.0f;
    m_description.mPitch = FT_IS_FIXED_WIDTH(face) ? kPitchFixed : kPitchVariable;
    m_description.mVariant = kVariantNormal;
}

} // namespace Qorv::Text
