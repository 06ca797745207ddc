#pragma once
// In-memory form of the glyph definition and glyph substitution tables of an
// OpenType font, as OTF reads them. Values are in host byte order; every
// array lives in the owning OTF's arena and goes with it.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Qorv::Text {

// Index of a table in the directory.
enum OTFTableType : int {
    kOTFTableHead = 0,
    kOTFTableName = 1,
    kOTFTableGdef = 2,
    kOTFTableGpos = 3,
    kOTFTableGsub = 4,
    kOTFTableTypeCount = 5,
};

extern const char* const kOTFTableTypeNames[kOTFTableTypeCount];

// A four-character tag packed big-endian (first character in the top byte),
// so that tags compare as integers.
struct OTFTagStruct {
    uint32_t mTag = 0;

    OTFTagStruct() = default;
    explicit OTFTagStruct(uint32_t tag)
        : mTag(tag)
    {
    }
    // Packs up to four characters; a shorter text is padded with spaces, null gives 0.
    explicit OTFTagStruct(const char* text);
    bool operator==(const OTFTagStruct& other) const { return mTag == other.mTag; }
};

// An array in the arena; empty arrays take no memory.
template <typename T> struct OTFArray {
    T* mpData = nullptr;
    uint32_t mCount = 0;

    uint32_t size() const { return mCount; }
    bool empty() const { return mCount == 0; }
    T& operator[](size_t index) { return mpData[index]; }
    const T& operator[](size_t index) const { return mpData[index]; }
    T* begin() { return mpData; }
    T* end() { return mpData + mCount; }
    const T* begin() const { return mpData; }
    const T* end() const { return mpData + mCount; }
};

// {start glyph, end glyph, value}: a class (class definitions) or the
// coverage index of the start glyph (coverages).
struct OTFRangeRecord {
    uint16_t mStart = 0;
    uint16_t mEnd = 0;
    uint16_t mValue = 0;
};

// Format 1: one class per glyph from mFirst on; format 2: class ranges
// (mFirst is then the range count). Other formats define no classes.
struct OTFClassDef {
    uint16_t mFormat = 0;
    uint16_t mFirst = 0;
    uint16_t mGlyphCount = 0;
    OTFArray<uint16_t> mClassValues;
    OTFArray<OTFRangeRecord> mRanges;

    // The glyph's class; 0 for a glyph the definition does not name.
    uint16_t GetClass(uint16_t glyph) const;
};

// Format 1: the covered glyphs, a glyph's index being its position; format 2:
// ranges. Other formats cover no glyph.
struct OTFCoverage {
    uint16_t mFormat = 0;
    uint16_t mCount = 0;
    OTFArray<uint16_t> mGlyphs;
    OTFArray<OTFRangeRecord> mRanges;

    // The glyph's coverage index, or -1 when it is not covered.
    int32_t GetCoverageIndex(uint16_t glyph) const;
    // One past the largest coverage index (0 when nothing is covered).
    uint32_t GetIndexEnd() const;
};

struct OTFLangSys {
    uint16_t mLookupOrder = 0;
    uint16_t mRequiredFeatureIndex = 0xFFFF;
    OTFArray<uint16_t> mFeatureIndices; // into the feature list
};

struct OTFLangSysRecord {
    OTFTagStruct mTag;
    uint16_t mOffset = 0;
    OTFLangSys mLangSys;
};

struct OTFScriptRecord {
    OTFTagStruct mTag;
    uint16_t mOffset = 0;
    uint16_t mDefaultLangSysOffset = 0;
    OTFLangSys mDefaultLangSys; // empty when its offset is 0
    OTFArray<OTFLangSysRecord> mLangSysRecords;
};

struct OTFScriptList {
    OTFArray<OTFScriptRecord> mScripts;

    // The LangSys of the script (else, unless exactScriptOnly, of "DFLT" or
    // the first script) for the language, else the script's default; null
    // when no script is chosen.
    const OTFLangSys* GetLangSys(
        const OTFTagStruct& script, const OTFTagStruct& language, bool exactScriptOnly) const;
};

struct OTFFeatureRecord {
    OTFTagStruct mTag;
    uint16_t mOffset = 0;
    uint16_t mParamsOffset = 0;
    OTFArray<uint16_t> mLookupIndices; // into the lookup list
};

struct OTFFeatureList {
    OTFArray<OTFFeatureRecord> mFeatures;
};

struct OTFSequence {
    uint16_t mOffset = 0;
    OTFArray<uint16_t> mSubstitutes;
};

struct OTFLigature {
    uint16_t mOffset = 0;
    uint16_t mLigatureGlyph = 0;
    uint16_t mComponentCount = 0; // at least 1
    OTFArray<uint16_t> mComponents; // components 2 to n
};

struct OTFLigatureSet {
    uint16_t mOffset = 0;
    OTFArray<OTFLigature> mLigatures;
};

// A nested lookup of a context rule: mSequenceIndex is within the rule's input.
struct OTFSubstLookupRecord {
    uint16_t mSequenceIndex = 0;
    uint16_t mLookupListIndex = 0;
};

struct OTFClassRule {
    uint16_t mOffset = 0;
    uint16_t mGlyphCount = 0; // at least 1
    OTFArray<uint16_t> mClasses; // input classes 2 to n
    OTFArray<OTFSubstLookupRecord> mSubstitutions;
};

struct OTFChainClassRule {
    uint16_t mOffset = 0;
    OTFArray<uint16_t> mBacktrackClasses;
    uint16_t mInputCount = 0; // at least 1
    OTFArray<uint16_t> mInputClasses; // input classes 2 to n
    OTFArray<uint16_t> mLookaheadClasses;
    OTFArray<OTFSubstLookupRecord> mSubstitutions;
};

// A class set of a context sub-table; a class at or past the set count has no rules.
template <typename Rule> struct OTFRuleSet {
    uint16_t mOffset = 0;
    OTFArray<Rule> mRules;
};

// One substitution sub-table. What follows the coverage depends on the
// lookup type and format; fields a type does not use stay empty. Coverage
// indices stay within the array they select (substitutes, sequences, sets).
struct OTFLookupSubTableGsub {
    uint16_t mFormat = 0;
    uint16_t mCoverageOffset = 0; // the sub-table's second word
    OTFCoverage mCoverage;
    int16_t mDeltaGlyphId = 0; // single, format 1
    OTFArray<uint16_t> mSubstitutes; // single, other formats
    OTFArray<OTFSequence> mSequences; // multiple
    OTFArray<OTFLigatureSet> mLigatureSets; // ligature
    OTFClassDef mClassDef; // context format 2 (chained: the input classes)
    OTFClassDef mBacktrackClassDef; // chained context format 2
    OTFClassDef mLookaheadClassDef; // chained context format 2
    OTFArray<OTFRuleSet<OTFClassRule>> mClassSets; // context format 2
    OTFArray<OTFRuleSet<OTFChainClassRule>> mChainClassSets; // chained context format 2
};

struct OTFLookup {
    uint16_t mOffset = 0;
    uint16_t mType = 0;
    uint16_t mFlag = 0;
    OTFArray<uint16_t> mSubTableOffsets;
    OTFArray<OTFLookupSubTableGsub> mSubTables; // substitution lookups only
};

struct OTFLookupList {
    OTFArray<OTFLookup> mLookups;
};

// The lookups that implement one feature, as BuildFeatureLookup finds them.
struct FeatureLookup {
    static constexpr size_t kInPlaceLookups = 16;

    explicit FeatureLookup(OTFTagStruct tag = OTFTagStruct(), uint32_t glyphMask = 0);

    OTFTagStruct mTag;
    uint32_t mGlyphMask = 0;
    std::vector<const OTFLookup*> mLookups;
};

struct OTFGsubGpos {
    uint32_t mVersion = 0;
    uint16_t mScriptListOffset = 0;
    uint16_t mFeatureListOffset = 0;
    uint16_t mLookupListOffset = 0;
    OTFScriptList mScriptList;
    OTFFeatureList mFeatureList;
    OTFLookupList mLookupList;

    // For each entry, in order: the lookups of the first feature of the
    // script's LangSys carrying its tag. Entries no feature matches keep
    // their lookups.
    void BuildFeatureLookup(const OTFTagStruct& script, const OTFTagStruct& language,
        std::vector<FeatureLookup>& features) const;
};

struct OTFAttachPoint {
    OTFArray<uint16_t> mPointIndices;
};

struct OTFAttachList {
    uint16_t mCoverageOffset = 0;
    OTFCoverage mCoverage;
    OTFArray<OTFAttachPoint> mAttachPoints; // by coverage index
};

struct OTFGdef {
    uint32_t mVersion = 0;
    uint16_t mGlyphClassDefOffset = 0;
    uint16_t mAttachListOffset = 0;
    uint16_t mLigCaretListOffset = 0;
    uint16_t mMarkAttachClassDefOffset = 0;
    OTFClassDef mGlyphClassDef;
    OTFAttachList mAttachList;
    // The ligature caret list is not read.
    OTFClassDef mMarkAttachClassDef;
};

} // namespace Qorv::Text
