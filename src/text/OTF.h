#pragma once
// Reads the glyph definition (GDEF) and glyph substitution (GSUB) tables of
// a TrueType font (sfnt version 1.0 only) into memory, and answers which
// scripts carry substitutions and which lookups implement a feature.
//
// Every offset, count and index is checked against its table and the arena
// budget while reading: a table that contradicts itself, or that would not
// fit the arena, is kept as absent. Readers take absolute file positions
// and return 1, or 0 on failure.

#include "core/allocator/StackAllocator.h"
#include "text/OTFTypes.h"

#include <cstddef>
#include <cstdint>
#include <new>

namespace Qorv::Allocator {
class ICoreAllocator;
}
namespace Qorv::IO {
class IStream;
}

namespace Qorv::Text {

class OTF {
public:
    struct SfntHeader {
        uint32_t mVersion = 0;
        uint16_t mTableCount = 0;
        uint16_t mSearchRange = 0;
        uint16_t mEntrySelector = 0;
        uint16_t mRangeShift = 0;
    };
    struct TableRecord {
        uint32_t mTag = 0;
        uint32_t mChecksum = 0;
        uint32_t mOffset = 0; // 0: the font has no such table
        uint32_t mLength = 0;
    };
    static constexpr uint32_t kHeadCopySize = 60;

    // A null allocator means the text library's allocator.
    explicit OTF(Allocator::ICoreAllocator* allocator = nullptr);
    ~OTF();
    OTF(const OTF&) = delete;
    OTF& operator=(const OTF&) = delete;

    void SetAllocator(Allocator::ICoreAllocator* allocator);

    // Reads the tables once (0 when already loaded, also after a failed
    // first load), keeping a reference on the stream. 0 when the stream is
    // not an sfnt 1.0 font; a missing or contradictory GDEF or GSUB still
    // gives 1 with that table empty.
    int Load(IO::IStream* stream);
    // Releases the stream and frees every array; the tables become empty.
    void Shutdown();

    int ReadTableDirectory();
    int ReadGdef();
    int ReadGsub();
    int ReadClassDef(OTFClassDef& classDef, unsigned position);
    int ReadCoverage(OTFCoverage& coverage, unsigned position);
    int ReadScriptList(OTFScriptList& list, unsigned position);
    int ReadFeatureList(OTFFeatureList& list, unsigned position);
    int ReadLookupList(OTFLookupList& list, unsigned position, OTFTableType type);
    int ReadGsubArrayEntry(
        unsigned position, unsigned lookupType, unsigned format, OTFLookupSubTableGsub& subTable);

    // Not loaded: false. Scripts other than "arab" and "deva": true. Those
    // two: true when the substitution table has a record of the script. The
    // language does not change the answer and may be null.
    bool IsScriptSupported(const char* script, const char* language) const;

    bool IsLoaded() const { return m_bLoaded; }
    const SfntHeader& GetSfntHeader() const { return m_header; }
    const TableRecord& GetTableRecord(OTFTableType type) const { return m_tables[type]; }
    const uint8_t* GetHeadCopy() const { return m_head; }
    const OTFGdef& GetGdef() const { return m_gdef; }
    const OTFGsubGpos& GetGsub() const { return m_gsub; }

private:
    // Takes a table's bytes into memory; the readers then work on them.
    bool BeginTable(OTFTableType type);
    void EndTable();
    bool InTable(uint64_t position, uint64_t bytes) const;
    uint16_t U16(uint64_t position);
    uint32_t U32(uint64_t position);
    // An empty array for count 0; false (and the table marked bad) when the
    // arena budget or the arena has no room.
    template <typename T> bool Allocate(OTFArray<T>& array, uint32_t count)
    {
        array = OTFArray<T> {};
        if (count == 0) {
            return !m_bBad;
        }
        T* data = static_cast<T*>(AllocateElements(count, sizeof(T)));
        if (!data) {
            return false;
        }
        for (uint32_t i = 0; i < count; ++i) {
            new (data + i) T();
        }
        array.mpData = data;
        array.mCount = count;
        return true;
    }
    void* AllocateElements(uint32_t count, size_t elementSize);
    bool ReadU16Array(OTFArray<uint16_t>& array, uint64_t position, uint32_t count);
    bool ReadRanges(OTFArray<OTFRangeRecord>& ranges, uint64_t position, uint32_t count);
    bool Fail();

    bool ReadAttachList(OTFAttachList& list, unsigned position);
    bool ReadLangSys(OTFLangSys& langSys, unsigned position);
    bool ReadLookup(OTFLookup& lookup, unsigned position, OTFTableType type);
    bool ReadSingle(unsigned position, unsigned format, OTFLookupSubTableGsub& subTable);
    bool ReadMultiple(unsigned position, OTFLookupSubTableGsub& subTable);
    bool ReadLigatures(unsigned position, OTFLookupSubTableGsub& subTable);
    bool ReadLigatureSet(OTFLigatureSet& set, unsigned position);
    bool ReadContext(unsigned position, OTFLookupSubTableGsub& subTable);
    template <typename Rule>
    bool ReadRuleSets(OTFArray<OTFRuleSet<Rule>>& sets, unsigned position, uint64_t countAt);
    bool ReadRule(OTFClassRule& rule, unsigned position);
    bool ReadRule(OTFChainClassRule& rule, unsigned position);
    bool ReadOptionalClassDef(OTFClassDef& classDef, unsigned position, uint16_t offset);
    bool ReadChainContext(unsigned position, OTFLookupSubTableGsub& subTable);
    bool ReadSubstRecords(
        OTFArray<OTFSubstLookupRecord>& records, uint64_t position, uint32_t count, uint32_t input);
    bool ReadSubTableCoverage(OTFLookupSubTableGsub& subTable, unsigned position, unsigned type);
    bool CheckIndices(const OTFGsubGpos& table) const;

    SfntHeader m_header;
    TableRecord m_tables[kOTFTableTypeCount];
    uint8_t m_head[kHeadCopySize] = {};
    OTFGdef m_gdef;
    OTFGsubGpos m_gsub;
    OTFGsubGpos m_gpos; // never filled
    bool m_bLoaded = false;
    IO::IStream* m_pStream = nullptr;
    Allocator::ICoreAllocator* m_pAllocator = nullptr;
    Allocator::StackAllocator m_arena;

    // The table being read: its bytes, its file position and size, the arena
    // bytes it may still take, and the lookup count that nested lookup
    // indices must stay below.
    uint8_t* m_pTable = nullptr;
    uint32_t m_tableBegin = 0;
    uint32_t m_tableSize = 0;
    uint64_t m_arenaBudget = 0;
    uint32_t m_lookupLimit = 0;
    bool m_bBad = false;
};

} // namespace Qorv::Text
