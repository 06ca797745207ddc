/*
 * Turns the key and value records of the font files into FontDescription and FontMetrics fields.
 * Split cuts a record at its first colon into a Field. ApplyDescriptionKey tries the description
 * keys and then the metrics table, with the Dialect supplying the words that differ between files.
 * ReadMap walks a map value's comma-separated entries, pulling continuation records through the
 * caller's callback.
 */
#include "text/FontFileFields.h"

#include "core/stdc/Scanf.h"
#include "core/stdc/StringConversion.h"
#include "core/stdc/StringFunctions.h"

#include <cstring>

namespace Qorv::Text::FontFile {

namespace {

float Decimal(const Field& field)
{
    float value = 0;
    // The result stays 0 when the value holds no number Sscanf can read.
    StdC::Sscanf(field.mpValue, "%f", &value);
    return value;
}

bool Holds(const Field& field, const char* word)
{
    return StdC::Stristr(field.mpValue, word) != nullptr;
}

uint32_t StyleOf(const Field& field)
{
    // Italic wins when both words appear: "Bold Italic Oblique" gives kStyleItalic, and a value
    // with neither gives kStyleNormal.
    if (Holds(field, "italic")) {
        return kStyleItalic;
    }
    return Holds(field, "oblique") ? kStyleOblique : kStyleNormal;
}

void ReadFamily(const Field& field, FontDescription& description)
{
    // Cleared first so the family is empty when nothing is copied; the copy is bounded by both the
    // buffer capacity and the value length.
    description.mFamily[0] = 0;
    StdC::Strlcpy(
        description.mFamily, field.mpValue, FontDescription::kFamilyCapacity, field.mValueLength);
}

float* MetricsField(const Field& field, const Dialect& dialect, FontMetrics& metrics)
{
    // Each key maps to a FontMetrics member pointer, so one lookup serves every float metric; the
    // two line-through keys come from the dialect.
    const struct {
        const char* key;
        float FontMetrics::*member;
    } kKeys[] = {
        {"HAdvanceXMax", &FontMetrics::mHAdvanceXMax},
        {"VAdvanceYMax", &FontMetrics::mVAdvanceYMax},
        {"Ascent", &FontMetrics::mAscent},
        {"Descent", &FontMetrics::mDescent},
        {"Leading", &FontMetrics::mLeading},
        {"Baseline", &FontMetrics::mBaseline},
        {"LineHeight", &FontMetrics::mLineHeight},
        {"XHeight", &FontMetrics::mXHeight},
        {"CapsHeight", &FontMetrics::mCapsHeight},
        {"UnderlinePosition", &FontMetrics::mUnderlinePosition},
        {"UnderlineThickness", &FontMetrics::mUnderlineThickness},
        {dialect.mpLinethroughPositionKey, &FontMetrics::mLinethroughPosition},
        {dialect.mpLinethroughThicknessKey, &FontMetrics::mLinethroughThickness},
    };
    for (const auto& key : kKeys) {
        if (field.KeyIs(key.key)) {
            return &(metrics.*key.member);
        }
    }
    return nullptr;
}

} // namespace

bool Field::KeyIs(const char* name) const
{
    // The length check comes first so a prefix cannot match: key "SizeX" against "Size" fails on
    // length before any comparison.
    return std::strlen(name) == mKeyLength && StdC::Strnicmp(mpKey, name, mKeyLength) == 0;
}

bool Field::KeyStartsWith(const char* prefix) const
{
    const size_t length = std::strlen(prefix);
    return length <= mKeyLength && StdC::Strnicmp(mpKey, prefix, length) == 0;
}

bool Split(const char* record, size_t length, Field& field)
{
    const auto* colon = static_cast<const char*>(std::memchr(record, ':', length));
    if (!colon) {
        return false;
    }
    const char* end = record + length;
    const char* value = colon + 1;
    while (value < end && (*value == ' ' || *value == '\t')) {
        ++value;
    }
    field.mpKey = record;
    // "Size:  12" gives key "Size" (length 4) and value "12" (length 2); "Size:" gives an empty
    // value at the record's end.
    field.mKeyLength = static_cast<size_t>(colon - record);
    field.mpValue = value;
    field.mValueLength = static_cast<size_t>(end - value);
    return true;
}

bool ApplyDescriptionKey(
    const Field& field, const Dialect& dialect, FontDescription& description, FontMetrics& metrics)
{
    if (field.KeyIs("Family")) {
        ReadFamily(field, description);
    } else if (field.KeyIs("Size")) {
        description.mSize = Decimal(field);
    } else if (field.KeyIs("Style")) {
        description.mStyle = StyleOf(field);
    } else if (field.KeyIs("Weight")) {
        description.mWeight = Decimal(field);
    } else if (field.KeyIs("Stretch")) {
        description.mStretch = Decimal(field);
    } else if (field.KeyIs("Smooth")) {
        description.mSmooth = Holds(field, "Yes") ? kSmoothEnabled : kSmoothNone;
    } else if (field.KeyIs("Variant")) {
        description.mVariant = Holds(field, "SmallCaps") ? kVariantSmallCaps : kVariantNormal;
    } else if (field.KeyIs("FixedPitch")) {
        // The pitch is written into both the description and the metrics, as the metrics table has
        // no pitch key.
        description.mPitch = Holds(field, dialect.mpFixedPitchWord) ? kPitchFixed : kPitchVariable;
        metrics.mPitch = description.mPitch;
    } else if (float* value = MetricsField(field, dialect, metrics)) {
        *value = Decimal(field);
    } else {
        return false;
    }
    return true;
}

void ReadMap(
    const Field& field, const NextRecord& next, const std::function<void(const char* entry)>& entry)
{
    const char* at = field.mpValue;
    const char* end = field.mpValue + field.mValueLength;
    const auto* space = static_cast<const char*>(std::memchr(at, ' ', field.mValueLength));
    if (!space) {
        return;
    }
    at = space + 1;
    while (at < end) {
        // The callback gets the rest of the record, later commas included, and has to find where
        // its own entry ends.
        entry(at);
        const auto* comma = static_cast<const char*>(std::memchr(at, ',', size_t(end - at)));
        if (comma && comma + 1 < end) {
            at = comma + 1;
            continue;
        }
        // Value "x 65 1,66 2," followed by the record "67 3" gives entries starting at "65 1", "66
        // 2" and "67 3"; without the trailing comma, reading ends after "66 2".
        if (end[-1] != ',') {
            return;
        }
        size_t length = 0;
        if (!next(at, length)) {
            return;
        }
        end = at + length;
    }
}

} // namespace Qorv::Text::FontFile
