// Reads the input as a font's OpenType tables and walks everything the
// reader kept, so that any entry outside its array or table shows.
#include "files/io/MemoryStream.h"
#include "text/OTF.h"

#include <cstdlib>
#include <vector>

namespace {

using namespace Qorv::Text;

// Volatile, so the walks below are not optimized away.
volatile uint32_t gSink = 0;

// Iterates the whole array, adding each element's size to the sink.
template <typename T> void Touch(const OTFArray<T>& array)
{
    for (const T& value : array) {
        gSink = gSink + static_cast<uint32_t>(sizeof value);
    }
}

// Besides walking both arrays, looks up glyphs 0 to 63 so the index search runs over whatever
// glyphs and ranges were loaded.
void Touch(const OTFCoverage& coverage)
{
    Touch(coverage.mGlyphs);
    Touch(coverage.mRanges);
    for (uint32_t glyph = 0; glyph < 64; ++glyph) {
        gSink = gSink
            + static_cast<uint32_t>(coverage.GetCoverageIndex(static_cast<uint16_t>(glyph)));
    }
}

// Looks up the class of glyphs 0 to 63 after walking the stored class values.
void Touch(const OTFClassDef& classDef)
{
    Touch(classDef.mClassValues);
    for (uint32_t glyph = 0; glyph < 64; ++glyph) {
        gSink = gSink + classDef.GetClass(static_cast<uint16_t>(glyph));
    }
}

// Coverage indices select entries of the sub-table's arrays.
void Walk(const OTFLookup& lookup)
{
    for (const OTFLookupSubTableGsub& subTable : lookup.mSubTables) {
        Touch(subTable.mCoverage);
        Touch(subTable.mClassDef);
        Touch(subTable.mBacktrackClassDef);
        Touch(subTable.mLookaheadClassDef);
        const uint32_t end = subTable.mCoverage.GetIndexEnd();
        // A type 1 lookup in a format other than 1 needs a substitute for every coverage index;
        // for example an index end of 5 with 4 substitutes aborts.
        if (lookup.mType == 1 && subTable.mFormat != 1 && end > subTable.mSubstitutes.size()) {
            std::abort();
        }
        for (const OTFSequence& sequence : subTable.mSequences) {
            Touch(sequence.mSubstitutes);
        }
        for (const OTFLigatureSet& set : subTable.mLigatureSets) {
            for (const OTFLigature& ligature : set.mLigatures) {
                // An OpenType ligature's component count includes the first glyph, which the
                // components array does not hold, so three components store two.
                if (ligature.mComponents.size() + 1u != ligature.mComponentCount) {
                    std::abort();
                }
            }
        }
        for (const auto& set : subTable.mClassSets) {
            for (const OTFClassRule& rule : set.mRules) {
                Touch(rule.mClasses);
                Touch(rule.mSubstitutions);
            }
        }
        for (const auto& set : subTable.mChainClassSets) {
            for (const OTFChainClassRule& rule : set.mRules) {
                Touch(rule.mBacktrackClasses);
                Touch(rule.mInputClasses);
                Touch(rule.mLookaheadClasses);
                Touch(rule.mSubstitutions);
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Inputs over 256 KiB are skipped.
    if (size > 1u << 18) {
        return 0;
    }
    std::vector<uint8_t> bytes(data, data + size);
    auto* stream = new Qorv::IO::MemoryStream(
        bytes.data(), static_cast<uint32_t>(bytes.size()), true, false);
    // The stream is held until after otf has been destroyed in the block below.
    stream->AddRef();
    {
        OTF otf;
        otf.Load(stream);
        // Each script is asked for with the language tag "URD ", which some scripts may not list.
        for (const char* script : {"arab", "deva", "latn", "hebr"}) {
            gSink = gSink + otf.IsScriptSupported(script, "URD ");
        }
        const OTFGsubGpos& gsub = otf.GetGsub();
        // For each script, asks for the lookups of every feature tag in the feature list and walks
        // those reached through the feature records.
        for (const OTFScriptRecord& script : gsub.mScriptList.mScripts) {
            std::vector<FeatureLookup> features;
            for (const OTFFeatureRecord& feature : gsub.mFeatureList.mFeatures) {
                features.emplace_back(feature.mTag);
            }
            gsub.BuildFeatureLookup(script.mTag, OTFTagStruct("URD "), features);
            for (const FeatureLookup& feature : features) {
                for (const OTFLookup* lookup : feature.mLookups) {
                    Walk(*lookup);
                }
            }
        }
        // Also walks every lookup directly, including any that no feature refers to.
        for (const OTFLookup& lookup : gsub.mLookupList.mLookups) {
            Walk(lookup);
        }
        // The definitions table's class tables, attach coverage and each attach point's indices
        // are walked too.
        const OTFGdef& gdef = otf.GetGdef();
        Touch(gdef.mGlyphClassDef);
        Touch(gdef.mMarkAttachClassDef);
        Touch(gdef.mAttachList.mCoverage);
        for (const OTFAttachPoint& point : gdef.mAttachList.mAttachPoints) {
            Touch(point.mPointIndices);
        }
    }
    stream->Release();
    return 0;
}
