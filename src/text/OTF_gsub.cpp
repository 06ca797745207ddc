// The glyph substitution table: script, feature and lookup lists and the
// sub-tables of each lookup, checked as they are read.
#include "text/OTF.h"

namespace Qorv::Text {

namespace {

enum LookupType : unsigned {
    kLookupSingle = 1,
    kLookupMultiple = 2,
    kLookupAlternate = 3,
    kLookupLigature = 4,
    kLookupContext = 5,
    kLookupChainContext = 6,
    kLookupExtension = 7,
    kLookupReverseChain = 8,
};

// Sub-tables whose second word is the offset of their coverage (the other
// ones store a count or a lookup type there).
bool HasCoverageOffset(unsigned type, unsigned format)
{
    switch (type) {
    case kLookupSingle:
    case kLookupMultiple:
    case kLookupAlternate:
    case kLookupLigature:
        return true;
    case kLookupContext:
    case kLookupChainContext:
        // Context and chained context format 3 store a glyph count in that word instead of a
        // coverage offset.
        return format == 1 || format == 2;
    case kLookupReverseChain:
        return format == 1;
    default:
        return false;
    }
}

} // namespace

// Reads the version and three offsets, all relative to the table start, then each list whose
// offset is non-zero, skipping the rest once m_bBad is set. Any read failure, or an index that
// CheckIndices rejects, resets m_gsub to an empty table, so no half-read table is kept. Returns 1
// only on success.
int OTF::ReadGsub()
{
    if (!BeginTable(kOTFTableGsub)) {
        return 0;
    }
    const unsigned at = m_tableBegin;
    OTFGsubGpos& gsub = m_gsub;
    gsub.mVersion = U32(at);
    gsub.mScriptListOffset = U16(at + 4ull);
    gsub.mFeatureListOffset = U16(at + 6ull);
    gsub.mLookupListOffset = U16(at + 8ull);
    if (!m_bBad && gsub.mScriptListOffset != 0) {
        ReadScriptList(gsub.mScriptList, at + gsub.mScriptListOffset);
    }
    if (!m_bBad && gsub.mFeatureListOffset != 0) {
        ReadFeatureList(gsub.mFeatureList, at + gsub.mFeatureListOffset);
    }
    if (!m_bBad && gsub.mLookupListOffset != 0) {
        ReadLookupList(gsub.mLookupList, at + gsub.mLookupListOffset, kOTFTableGsub);
    }
    const bool bad = m_bBad || !CheckIndices(gsub);
    EndTable();
    if (bad) {
        m_gsub = OTFGsubGpos {};
        return 0;
    }
    return 1;
}

// Feature indices of every LangSys within the feature list, lookup indices
// of every feature within the lookup list.
bool OTF::CheckIndices(const OTFGsubGpos& table) const
{
    // Any index out of range here makes ReadGsub discard the whole table.
    const uint32_t featureCount = table.mFeatureList.mFeatures.size();
    const uint32_t lookupCount = table.mLookupList.mLookups.size();
    auto langSysOk = [featureCount](const OTFLangSys& langSys) {
        for (uint16_t index : langSys.mFeatureIndices) {
            if (index >= featureCount) {
                return false;
            }
        }
        return true;
    };
    for (const OTFScriptRecord& script : table.mScriptList.mScripts) {
        if (!langSysOk(script.mDefaultLangSys)) {
            return false;
        }
        for (const OTFLangSysRecord& record : script.mLangSysRecords) {
            if (!langSysOk(record.mLangSys)) {
                return false;
            }
        }
    }
    for (const OTFFeatureRecord& feature : table.mFeatureList.mFeatures) {
        for (uint16_t index : feature.mLookupIndices) {
            if (index >= lookupCount) {
                return false;
            }
        }
    }
    return true;
}

int OTF::ReadScriptList(OTFScriptList& list, unsigned position)
{
    const uint16_t count = U16(position);
    // Script records are 6 bytes each (a 4-byte tag and a 2-byte offset), so the whole run of
    // 6*count bytes is bounds-checked before any record is read. Script offsets are relative to
    // the list; LangSys offsets are relative to the script table.
    if (!InTable(position + 2ull, 6ull * count) || !Allocate(list.mScripts, count)) {
        return Fail();
    }
    for (uint32_t i = 0; i < count && !m_bBad; ++i) {
        OTFScriptRecord& script = list.mScripts[i];
        script.mTag = OTFTagStruct(U32(position + 2ull + 6ull * i));
        script.mOffset = U16(position + 6ull + 6ull * i);
        // Computed in 64 bits so that adding the offset cannot wrap a 32-bit position.
        const uint64_t at = uint64_t(position) + script.mOffset;
        script.mDefaultLangSysOffset = U16(at);
        const uint16_t langSysCount = U16(at + 2);
        if (!InTable(at + 4, 6ull * langSysCount)
            || !Allocate(script.mLangSysRecords, langSysCount)) {
            return Fail();
        }
        for (uint32_t j = 0; j < langSysCount && !m_bBad; ++j) {
            OTFLangSysRecord& record = script.mLangSysRecords[j];
            record.mTag = OTFTagStruct(U32(at + 4 + 6ull * j));
            record.mOffset = U16(at + 8 + 6ull * j);
            ReadLangSys(record.mLangSys, static_cast<unsigned>(at + record.mOffset));
        }
        // A zero default offset leaves mDefaultLangSys with no feature indices, which GetLangSys
        // can still return.
        if (script.mDefaultLangSysOffset != 0) {
            ReadLangSys(
                script.mDefaultLangSys, static_cast<unsigned>(at + script.mDefaultLangSysOffset));
        }
    }
    return m_bBad ? 0 : 1;
}

bool OTF::ReadLangSys(OTFLangSys& langSys, unsigned position)
{
    langSys.mLookupOrder = U16(position);
    langSys.mRequiredFeatureIndex = U16(position + 2ull);
    // Layout: lookup order, required feature index, feature count at +4, feature indices from +6.
    return ReadU16Array(langSys.mFeatureIndices, position + 6ull, U16(position + 4ull));
}

int OTF::ReadFeatureList(OTFFeatureList& list, unsigned position)
{
    const uint16_t count = U16(position);
    if (!InTable(position + 2ull, 6ull * count) || !Allocate(list.mFeatures, count)) {
        return Fail();
    }
    for (uint32_t i = 0; i < count && !m_bBad; ++i) {
        OTFFeatureRecord& feature = list.mFeatures[i];
        feature.mTag = OTFTagStruct(U32(position + 2ull + 6ull * i));
        feature.mOffset = U16(position + 6ull + 6ull * i);
        const uint64_t at = uint64_t(position) + feature.mOffset;
        // A feature table holds its params offset, then the lookup count at +2 and the lookup
        // indices from +4; offsets are relative to the feature list.
        feature.mParamsOffset = U16(at);
        ReadU16Array(feature.mLookupIndices, at + 4, U16(at + 2));
    }
    return m_bBad ? 0 : 1;
}

int OTF::ReadLookupList(OTFLookupList& list, unsigned position, OTFTableType type)
{
    const uint16_t count = U16(position);
    if (!InTable(position + 2ull, 2ull * count) || !Allocate(list.mLookups, count)) {
        return Fail();
    }
    // Set before any lookup is read, because ReadSubstRecords checks the nested lookup indices of
    // context rules against it while those lookups are still being read.
    m_lookupLimit = count;
    for (uint32_t i = 0; i < count && !m_bBad; ++i) {
        OTFLookup& lookup = list.mLookups[i];
        lookup.mOffset = U16(position + 2ull + 2ull * i);
        ReadLookup(lookup, position + lookup.mOffset, type);
    }
    return m_bBad ? 0 : 1;
}

bool OTF::ReadLookup(OTFLookup& lookup, unsigned position, OTFTableType type)
{
    lookup.mType = U16(position);
    lookup.mFlag = U16(position + 2ull);
    const uint16_t subTableCount = U16(position + 4ull);
    // Sub-table offsets are always read, but bodies are parsed only for GSUB. A lookup from
    // another table returns here with its type, flag and offsets, and that is not counted as a
    // failure.
    if (!ReadU16Array(lookup.mSubTableOffsets, position + 6ull, subTableCount)
        || type != kOTFTableGsub || !Allocate(lookup.mSubTables, subTableCount)) {
        return !m_bBad;
    }
    // Bodies are read first and coverages second, because ReadSubTableCoverage checks each
    // coverage against the substitute, sequence or ligature-set count that the body produced.
    for (uint32_t i = 0; i < subTableCount && !m_bBad; ++i) {
        OTFLookupSubTableGsub& subTable = lookup.mSubTables[i];
        const uint64_t at = uint64_t(position) + lookup.mSubTableOffsets[i];
        subTable.mFormat = U16(at);
        subTable.mCoverageOffset = U16(at + 2);
        ReadGsubArrayEntry(static_cast<unsigned>(at), lookup.mType, subTable.mFormat, subTable);
    }
    for (uint32_t i = 0; i < subTableCount && !m_bBad; ++i) {
        ReadSubTableCoverage(
            lookup.mSubTables[i], position + lookup.mSubTableOffsets[i], lookup.mType);
    }
    return !m_bBad;
}

// The coverage of a sub-table, whose indices must stay within the array
// they select.
bool OTF::ReadSubTableCoverage(OTFLookupSubTableGsub& subTable, unsigned position, unsigned type)
{
    if (!HasCoverageOffset(type, subTable.mFormat) || subTable.mCoverageOffset == 0) {
        return true;
    }
    if (!ReadCoverage(subTable.mCoverage, position + subTable.mCoverageOffset)) {
        return false;
    }
    // UINT32_MAX leaves other types, and single format 1 (a delta that selects no array),
    // unchecked. For example, a multiple-substitution coverage of glyphs 20..25 starting at index
    // 0 ends at 6, so it needs at least 6 sequences.
    uint32_t selectable = UINT32_MAX;
    if (type == kLookupSingle && subTable.mFormat != 1) {
        selectable = subTable.mSubstitutes.size();
    } else if (type == kLookupMultiple) {
        selectable = subTable.mSequences.size();
    } else if (type == kLookupLigature) {
        selectable = subTable.mLigatureSets.size();
    }
    // A coverage reaching past the array makes the sub-table fail through Fail().
    return subTable.mCoverage.GetIndexEnd() <= selectable || Fail();
}

int OTF::ReadGsubArrayEntry(
    unsigned position, unsigned lookupType, unsigned format, OTFLookupSubTableGsub& subTable)
{
    bool ok = true;
    switch (lookupType) {
    case kLookupSingle:
        ok = ReadSingle(position, format, subTable);
        break;
    case kLookupMultiple:
        ok = ReadMultiple(position, subTable);
        break;
    case kLookupLigature:
        ok = ReadLigatures(position, subTable);
        break;
    case kLookupContext:
        // Only class-based format 2 context sub-tables are parsed; the other formats keep just
        // their format and coverage offset.
        ok = format != 2 || ReadContext(position, subTable);
        break;
    case kLookupChainContext:
        ok = format != 2 || ReadChainContext(position, subTable);
        break;
    default: // alternates, extensions, reverse chaining: nothing is kept
        break;
    }
    return ok && !m_bBad ? 1 : 0;
}

bool OTF::ReadSingle(unsigned position, unsigned format, OTFLookupSubTableGsub& subTable)
{
    if (format == 1) {
        // Format 1 stores a signed delta at +4. Every other format is read as a count at +4
        // followed by the substitute glyphs from +6.
        subTable.mDeltaGlyphId = static_cast<int16_t>(U16(position + 4ull));
        return !m_bBad;
    }
    return ReadU16Array(subTable.mSubstitutes, position + 6ull, U16(position + 4ull));
}

bool OTF::ReadMultiple(unsigned position, OTFLookupSubTableGsub& subTable)
{
    // Layout: format, coverage offset, sequence count at +4, 2-byte sequence offsets from +6. Each
    // sequence holds a glyph count followed by its glyphs.
    const uint16_t count = U16(position + 4ull);
    if (!InTable(position + 6ull, 2ull * count) || !Allocate(subTable.mSequences, count)) {
        return Fail();
    }
    for (uint32_t i = 0; i < count && !m_bBad; ++i) {
        OTFSequence& sequence = subTable.mSequences[i];
        sequence.mOffset = U16(position + 6ull + 2ull * i);
        const uint64_t at = uint64_t(position) + sequence.mOffset;
        ReadU16Array(sequence.mSubstitutes, at + 2, U16(at));
    }
    return !m_bBad;
}

bool OTF::ReadLigatures(unsigned position, OTFLookupSubTableGsub& subTable)
{
    const uint16_t count = U16(position + 4ull);
    if (!InTable(position + 6ull, 2ull * count) || !Allocate(subTable.mLigatureSets, count)) {
        return Fail();
    }
    for (uint32_t i = 0; i < count && !m_bBad; ++i) {
        OTFLigatureSet& set = subTable.mLigatureSets[i];
        set.mOffset = U16(position + 6ull + 2ull * i);
        ReadLigatureSet(set, position + set.mOffset);
    }
    return !m_bBad;
}

bool OTF::ReadLigatureSet(OTFLigatureSet& set, unsigned position)
{
    const uint16_t count = U16(position);
    if (!InTable(position + 2ull, 2ull * count) || !Allocate(set.mLigatures, count)) {
        return Fail();
    }
    for (uint32_t i = 0; i < count && !m_bBad; ++i) {
        OTFLigature& ligature = set.mLigatures[i];
        ligature.mOffset = U16(position + 2ull + 2ull * i);
        const uint64_t at = uint64_t(position) + ligature.mOffset;
        ligature.mLigatureGlyph = U16(at);
        ligature.mComponentCount = U16(at + 2);
        // A zero count rejects the font. Otherwise count - 1 components follow, because the first
        // component is the covered glyph itself; a three-glyph ligature stores 2.
        if (ligature.mComponentCount == 0) {
            return Fail();
        }
        ReadU16Array(ligature.mComponents, at + 4, ligature.mComponentCount - 1u);
    }
    return !m_bBad;
}

// Class sets of a context sub-table: the set count at `countAt`, the set
// offsets after it (0: a set without rules), each set's rule offsets.
template <typename Rule>
bool OTF::ReadRuleSets(OTFArray<OTFRuleSet<Rule>>& sets, unsigned position, uint64_t countAt)
{
    const uint16_t count = U16(countAt);
    if (!InTable(countAt + 2, 2ull * count) || !Allocate(sets, count)) {
        return Fail();
    }
    for (uint32_t i = 0; i < count && !m_bBad; ++i) {
        OTFRuleSet<Rule>& set = sets[i];
        set.mOffset = U16(countAt + 2 + 2ull * i);
        // A zero offset means the class has no rules. It leaves the set empty rather than reading
        // at the sub-table start.
        if (set.mOffset == 0) {
            continue;
        }
        // Set offsets are relative to the sub-table start (position), not to the count.
        const uint64_t at = uint64_t(position) + set.mOffset;
        const uint16_t ruleCount = U16(at);
        if (!InTable(at + 2, 2ull * ruleCount) || !Allocate(set.mRules, ruleCount)) {
            return Fail();
        }
        for (uint32_t j = 0; j < ruleCount && !m_bBad; ++j) {
            set.mRules[j].mOffset = U16(at + 2 + 2ull * j);
            // The overload chosen by Rule reads either a class rule or a chained class rule.
            ReadRule(set.mRules[j], static_cast<unsigned>(at + set.mRules[j].mOffset));
        }
    }
    return !m_bBad;
}

bool OTF::ReadOptionalClassDef(OTFClassDef& classDef, unsigned position, uint16_t offset)
{
    // Nothing is read when the state is already bad or the offset is 0. An unread class def keeps
    // format 0, so GetClass gives class 0 for every glyph.
    return m_bBad || offset == 0 || ReadClassDef(classDef, position + offset);
}

bool OTF::ReadContext(unsigned position, OTFLookupSubTableGsub& subTable)
{
    // Format 2 layout: class def offset at +4, then the rule-set count at +6. The result comes
    // from m_bBad rather than from the sub-reads.
    const uint16_t classDefOffset = U16(position + 4ull);
    ReadRuleSets(subTable.mClassSets, position, position + 6ull);
    ReadOptionalClassDef(subTable.mClassDef, position, classDefOffset);
    return !m_bBad;
}

bool OTF::ReadRule(OTFClassRule& rule, unsigned position)
{
    rule.mGlyphCount = U16(position);
    const uint16_t substCount = U16(position + 2ull);
    if (rule.mGlyphCount == 0) {
        return Fail();
    }
    const uint64_t classes = position + 4ull;
    // The first input is the covered glyph, so only glyphCount - 1 classes are stored, and the
    // 4-byte records follow them. Glyph count 3 puts the records at position + 8.
    return ReadU16Array(rule.mClasses, classes, rule.mGlyphCount - 1u)
        && ReadSubstRecords(rule.mSubstitutions, classes + 2ull * (rule.mGlyphCount - 1u),
            substCount, rule.mGlyphCount);
}

bool OTF::ReadChainContext(unsigned position, OTFLookupSubTableGsub& subTable)
{
    // Chained format 2 layout: backtrack, input and lookahead class def offsets at +4, +6 and +8,
    // then the rule-set count at +10.
    const uint16_t backtrackOffset = U16(position + 4ull);
    const uint16_t inputOffset = U16(position + 6ull);
    const uint16_t lookaheadOffset = U16(position + 8ull);
    ReadRuleSets(subTable.mChainClassSets, position, position + 10ull);
    ReadOptionalClassDef(subTable.mBacktrackClassDef, position, backtrackOffset);
    ReadOptionalClassDef(subTable.mClassDef, position, inputOffset);
    ReadOptionalClassDef(subTable.mLookaheadClassDef, position, lookaheadOffset);
    return !m_bBad;
}

bool OTF::ReadRule(OTFChainClassRule& rule, unsigned position)
{
    uint64_t at = position;
    const uint16_t backtrackCount = U16(at);
    if (!ReadU16Array(rule.mBacktrackClasses, at + 2, backtrackCount)) {
        return false;
    }
    // Each array follows its count. For example, backtrack count 2 puts the input count at +6;
    // input count 3 then stores 2 classes from +8, so `at` advances by 6 to +12, where the
    // lookahead count sits.
    at += 2 + 2ull * backtrackCount;
    rule.mInputCount = U16(at);
    if (rule.mInputCount == 0) {
        return Fail();
    }
    if (!ReadU16Array(rule.mInputClasses, at + 2, rule.mInputCount - 1u)) {
        return false;
    }
    at += 2ull * rule.mInputCount;
    const uint16_t lookaheadCount = U16(at);
    if (!ReadU16Array(rule.mLookaheadClasses, at + 2, lookaheadCount)) {
        return false;
    }
    at += 2 + 2ull * lookaheadCount;
    // The substitution count is at `at` and its records start at at+2. Sequence indices are
    // bounded by the input count.
    return ReadSubstRecords(rule.mSubstitutions, at + 2, U16(at), rule.mInputCount);
}

// {sequence index, lookup index} pairs: the sequence index within the rule's
// input, the lookup index within the lookup list.
bool OTF::ReadSubstRecords(
    OTFArray<OTFSubstLookupRecord>& records, uint64_t position, uint32_t count, uint32_t input)
{
    if (!InTable(position, 4ull * count) || !Allocate(records, count)) {
        return Fail();
    }
    for (uint32_t i = 0; i < count; ++i) {
        records[i] = {U16(position + 4ull * i), U16(position + 4ull * i + 2)};
        // Input 3 allows sequence indices 0 to 2. Lookup indices must fall below m_lookupLimit,
        // the count of the lookup list currently being read.
        if (records[i].mSequenceIndex >= input || records[i].mLookupListIndex >= m_lookupLimit) {
            return Fail();
        }
    }
    return !m_bBad;
}

} // namespace Qorv::Text
