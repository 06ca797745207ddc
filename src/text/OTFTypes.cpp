/*
 * Lookup helpers over the parsed OpenType structures: packing tags, mapping a glyph to its class
 * or coverage index, choosing a LangSys by script and language, and collecting the lookups of the
 * requested features. BuildFeatureLookup chains them together. GetLangSys picks a LangSys, whose
 * feature indices select feature records, and those records' lookup indices select lookups in the
 * lookup list.
 */
#include "text/OTFTypes.h"

#include <algorithm>

namespace Qorv::Text {

const char* const kOTFTableTypeNames[kOTFTableTypeCount] = {"head", "name", "GDEF", "GPOS", "GSUB"};

OTFTagStruct::OTFTagStruct(const char* text)
{
    if (!text) {
        return;
    }
    bool ended = false;
    for (int i = 0; i < 4; ++i) {
        // Once a terminator is seen, every later position becomes a space, so "ab" packs as
        // 'a','b',' ',' '. The short-circuit means the text is never read past its terminator.
        ended = ended || text[i] == '\0';
        // The cast through uint8_t keeps a char with its high bit set from sign-extending into the
        // bytes already packed.
        mTag = mTag << 8 | (ended ? uint32_t(' ') : uint32_t(static_cast<uint8_t>(text[i])));
    }
}

uint16_t OTFClassDef::GetClass(uint16_t glyph) const
{
    if (mFormat == 1) {
        // Unsigned subtraction wraps for glyphs below mFirst, so the glyph >= mFirst test is what
        // excludes them. For example, mFirst 10 and glyph 12 read mClassValues[2].
        const uint32_t index = uint32_t(glyph) - mFirst;
        return glyph >= mFirst && index < mClassValues.size() ? mClassValues[index] : 0;
    }
    if (mFormat == 2) {
        for (const OTFRangeRecord& range : mRanges) {
            if (glyph >= range.mStart && glyph <= range.mEnd) {
                return range.mValue;
            }
        }
    }
    return 0;
}

int32_t OTFCoverage::GetCoverageIndex(uint16_t glyph) const
{
    if (mFormat == 1) {
        for (uint32_t i = 0; i < mGlyphs.size(); ++i) {
            if (mGlyphs[i] == glyph) {
                return static_cast<int32_t>(i);
            }
        }
    } else if (mFormat == 2) {
        for (const OTFRangeRecord& range : mRanges) {
            if (glyph >= range.mStart && glyph <= range.mEnd) {
                // A range's value is the coverage index of its start glyph, so range 20..25 with
                // value 4 gives glyph 22 index 6.
                return int32_t(range.mValue) + (glyph - range.mStart);
            }
        }
    }
    return -1;
}

uint32_t OTFCoverage::GetIndexEnd() const
{
    if (mFormat == 1) {
        return mGlyphs.size();
    }
    uint32_t end = 0;
    if (mFormat == 2) {
        for (const OTFRangeRecord& range : mRanges) {
            // Each range covers indices mValue through mValue + (mEnd - mStart), so value 4 over
            // glyphs 20..25 ends at 10. Taking the maximum makes the order of the ranges
            // irrelevant.
            end = std::max<uint32_t>(end, uint32_t(range.mValue) + (range.mEnd - range.mStart) + 1);
        }
    }
    return end;
}

const OTFLangSys* OTFScriptList::GetLangSys(
    const OTFTagStruct& script, const OTFTagStruct& language, bool exactScriptOnly) const
{
    const OTFTagStruct defaultTag("DFLT");
    const OTFScriptRecord* chosen = nullptr;
    const OTFScriptRecord* fallback = nullptr;
    // The first exact match wins. A DFLT record seen before it is remembered only in case no match
    // turns up.
    for (const OTFScriptRecord& record : mScripts) {
        if (record.mTag == script) {
            chosen = &record;
            break;
        }
        if (record.mTag == defaultTag) {
            fallback = &record;
        }
    }
    if (!chosen) {
        if (exactScriptOnly || mScripts.empty()) {
            return nullptr;
        }
        chosen = fallback ? fallback : &mScripts[0];
    }
    // A zero language tag skips the search and yields the script's default LangSys.
    if (language.mTag != 0) {
        for (const OTFLangSysRecord& record : chosen->mLangSysRecords) {
            if (record.mTag == language) {
                return &record.mLangSys;
            }
        }
    }
    return &chosen->mDefaultLangSys;
}

FeatureLookup::FeatureLookup(OTFTagStruct tag, uint32_t glyphMask)
    : mTag(tag)
    , mGlyphMask(glyphMask)
{
    mLookups.reserve(kInPlaceLookups);
}

void OTFGsubGpos::BuildFeatureLookup(const OTFTagStruct& script, const OTFTagStruct& language,
    std::vector<FeatureLookup>& features) const
{
    const OTFLangSys* langSys = mScriptList.GetLangSys(script, language, false);
    if (!langSys) {
        return;
    }
    const auto& featureRecords = mFeatureList.mFeatures;
    const auto& lookups = mLookupList.mLookups;
    for (FeatureLookup& wanted : features) {
        for (uint16_t index : langSys->mFeatureIndices) {
            // Out-of-range feature indices are skipped, not trusted.
            if (index >= featureRecords.size() || !(featureRecords[index].mTag == wanted.mTag)) {
                continue;
            }
            // The entry is cleared only on a match, so entries without a match keep their previous
            // lookups. The break uses just the first matching feature, and lookup indices past the
            // list are dropped.
            wanted.mLookups.clear();
            for (uint16_t lookup : featureRecords[index].mLookupIndices) {
                if (lookup < lookups.size()) {
                    wanted.mLookups.push_back(&lookups[lookup]);
                }
            }
            break;
        }
    }
}

} // namespace Qorv::Text
