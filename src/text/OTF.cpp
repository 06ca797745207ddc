/*
 * Reads an sfnt font's table directory, a copy of its head table and its GDEF and GSUB tables into
 * arena arrays. Load starts the arena, takes a stream reference and reads the directory, then
 * reads each table. BeginTable copies a table's bytes into a heap buffer, and the U16 and U32
 * readers check each position against that buffer, marking the table bad on a miss. Allocate draws
 * from a per-table arena budget and refuses once the table is bad, and a table that ends bad is
 * reset to empty. Shutdown releases the stream and the arena.
 */
#include "text/OTF.h"

#include "core/allocator/ICoreAllocator.h"
#include "files/io/IStream.h"
#include "text/TextLibrary.h"

#include <cstring>
#include <new>

namespace Qorv::Text {

namespace {

constexpr uint32_t kSfntVersionTrueType = 0x00010000;
// The size of the arena's first block, in bytes.
constexpr uint32_t kFirstArenaBlock = 512;
constexpr uint32_t kSfntHeaderSize = 12;
// Each directory record is four big-endian words: tag, checksum, offset, length.
constexpr uint32_t kTableRecordSize = 16;
// The head table's magic number, which Load converts to native byte order in place.
constexpr uint32_t kHeadMagicOffset = 12;
// Arena bytes a table may take: its structures grow several times larger in
// memory than on file, but offsets shared many times over must not multiply
// without bound.
constexpr uint64_t kArenaBytesPerTableByte = 64;
// Example: a 1000-byte table may take 64 * 1000 + 1048576 = 1112576 arena bytes.
constexpr uint64_t kArenaBytesPerTable = 1u << 20;

uint32_t BigEndian32(const uint8_t* bytes)
{
    return uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | bytes[3];
}

uint16_t BigEndian16(const uint8_t* bytes)
{
    return static_cast<uint16_t>(bytes[0] << 8 | bytes[1]);
}

// True only when the seek succeeds and all `size` bytes arrive; a short read is a failure.
bool ReadExactly(IO::IStream* stream, uint32_t position, void* buffer, uint32_t size)
{
    return stream->SetPosition(static_cast<int32_t>(position), IO::kPositionBegin)
        && stream->Read(buffer, size) == size;
}

} // namespace

OTF::OTF(Allocator::ICoreAllocator* allocator)
    : m_pAllocator(allocator ? allocator : GetLibraryAllocator())
    , m_arena(nullptr, Allocator::StackAllocator::kSizeDeferInit)
{
}

OTF::~OTF()
{
    Shutdown();
}

void OTF::SetAllocator(Allocator::ICoreAllocator* allocator)
{
    // The arena keeps the allocator its blocks came from until Shutdown.
    m_pAllocator = allocator ? allocator : GetLibraryAllocator();
}

void OTF::Shutdown()
{
    if (m_pStream) {
        m_pStream->Release();
        m_pStream = nullptr;
    }
    // The tables are emptied before the arena shuts down, because their arrays point into arena
    // memory.
    m_gdef = OTFGdef {};
    m_gsub = OTFGsubGpos {};
    m_gpos = OTFGsubGpos {};
    m_arena.Shutdown();
}

int OTF::Load(IO::IStream* stream)
{
    if (m_bLoaded || !stream) {
        return 0;
    }
    // The flag is set before any reading, which is why a failed load still blocks later calls.
    m_bLoaded = true;
    // The arena takes the allocator current at this call; a later SetAllocator does not change it.
    m_arena.Init(nullptr, kFirstArenaBlock, StackAllocatorCoreAllocate, StackAllocatorCoreFree,
        m_pAllocator);
    m_pStream = stream;
    // The reference lasts until Shutdown, even when the directory turns out to be unusable.
    m_pStream->AddRef();
    if (!ReadTableDirectory()) {
        return 0;
    }
    const TableRecord& head = m_tables[kOTFTableHead];
    // The head table must be at least 60 bytes long. Only the magic word becomes native-endian;
    // the other bytes stay big-endian. On any failure the copy is all zeros.
    if (head.mOffset != 0 && head.mLength >= kHeadCopySize
        && ReadExactly(m_pStream, head.mOffset, m_head, kHeadCopySize)) {
        const uint32_t magic = BigEndian32(m_head + kHeadMagicOffset);
        std::memcpy(m_head + kHeadMagicOffset, &magic, sizeof magic);
    } else {
        std::memset(m_head, 0, sizeof m_head);
    }
    // Their results are ignored, so a bad GDEF or GSUB never fails the load.
    ReadGdef();
    ReadGsub();
    return 1;
}

int OTF::ReadTableDirectory()
{
    // Sized for one 16-byte record, and also used for the 12-byte header.
    uint8_t bytes[kTableRecordSize];
    if (!ReadExactly(m_pStream, 0, bytes, kSfntHeaderSize)) {
        return 0;
    }
    m_header.mVersion = BigEndian32(bytes);
    if (m_header.mVersion != kSfntVersionTrueType) {
        return 0;
    }
    m_header.mTableCount = BigEndian16(bytes + 4);
    m_header.mSearchRange = BigEndian16(bytes + 6);
    m_header.mEntrySelector = BigEndian16(bytes + 8);
    m_header.mRangeShift = BigEndian16(bytes + 10);
    // Tables the font lacks keep offset 0, which BeginTable reads as absent.
    for (TableRecord& record : m_tables) {
        record = TableRecord {};
    }
    for (uint32_t i = 0; i < m_header.mTableCount; ++i) {
        // The records follow the header in sequence, so the stream position left by the header
        // read is relied on. A short read clears every record.
        if (m_pStream->Read(bytes, kTableRecordSize) != kTableRecordSize) {
            for (TableRecord& record : m_tables) {
                record = TableRecord {};
            }
            return 0;
        }
        for (int type = 0; type < kOTFTableTypeCount; ++type) {
            // Records with unknown tags are skipped. When a tag appears twice, the later record
            // wins.
            if (std::memcmp(bytes, kOTFTableTypeNames[type], 4) == 0) {
                m_tables[type] = {BigEndian32(bytes), BigEndian32(bytes + 4),
                    BigEndian32(bytes + 8), BigEndian32(bytes + 12)};
            }
        }
    }
    return 1;
}

bool OTF::IsScriptSupported(const char* script, const char* language) const
{
    if (!m_bLoaded) {
        return false;
    }
    const OTFTagStruct tag(script);
    // Every other script answers true without looking at the font.
    if (!(tag == OTFTagStruct("arab")) && !(tag == OTFTagStruct("deva"))) {
        return true;
    }
    (void)language; // looked up by the shaping, never changes the answer
    // m_gsub is empty when GSUB is missing or was discarded, and then both scripts answer false.
    for (const OTFScriptRecord& record : m_gsub.mScriptList.mScripts) {
        if (record.mTag == tag) {
            return true;
        }
    }
    return false;
}

bool OTF::BeginTable(OTFTableType type)
{
    const TableRecord& record = m_tables[type];
    const uint32_t streamSize = m_pStream ? m_pStream->GetSize() : 0;
    // The sum is taken in 64 bits so that an offset near 2^32 cannot wrap around and pass the
    // check.
    if (record.mOffset == 0 || record.mLength == 0 || streamSize == IO::kSizeTypeError
        || uint64_t(record.mOffset) + record.mLength > streamSize) {
        return false;
    }
    // The whole table goes into one heap buffer; EndTable frees it.
    m_pTable = static_cast<uint8_t*>(m_pAllocator->Alloc(record.mLength, "QorvText/OTF", 0));
    if (!m_pTable) {
        return false;
    }
    if (!ReadExactly(m_pStream, record.mOffset, m_pTable, record.mLength)) {
        EndTable();
        return false;
    }
    m_tableBegin = record.mOffset;
    m_tableSize = record.mLength;
    m_arenaBudget = kArenaBytesPerTableByte * record.mLength + kArenaBytesPerTable;
    // m_lookupLimit and m_bBad are reset so state from a previous table does not carry over.
    m_lookupLimit = 0;
    m_bBad = false;
    return true;
}

void OTF::EndTable()
{
    if (m_pTable) {
        m_pAllocator->Free(m_pTable, 0);
    }
    m_pTable = nullptr;
    m_tableBegin = m_tableSize = 0;
}

bool OTF::InTable(uint64_t position, uint64_t bytes) const
{
    // Positions are absolute file positions. Example: for a table at 100 of size 50, a 2-byte read
    // at 148 passes and at 149 fails.
    return position >= m_tableBegin && position + bytes <= uint64_t(m_tableBegin) + m_tableSize;
}

bool OTF::Fail()
{
    // Returns false so that callers can end with `return Fail();`.
    m_bBad = true;
    return false;
}

uint16_t OTF::U16(uint64_t position)
{
    // A miss yields 0 and readers continue; the bad flag is checked later, when the table is
    // judged.
    if (!InTable(position, 2)) {
        Fail();
        return 0;
    }
    return BigEndian16(m_pTable + (position - m_tableBegin));
}

uint32_t OTF::U32(uint64_t position)
{
    if (!InTable(position, 4)) {
        Fail();
        return 0;
    }
    return BigEndian32(m_pTable + (position - m_tableBegin));
}

// Arrays are one arena piece each: the element count in the first word, the
// elements from the next multiple of 8 on.
void* OTF::AllocateElements(uint32_t count, size_t elementSize)
{
    constexpr uint64_t kHeader = 8;
    // Example: 3 elements of 6 bytes give 8 + 18 = 26 bytes, rounded up to 32.
    const uint64_t bytes = (kHeader + uint64_t(count) * elementSize + 7) & ~uint64_t {7};
    // The budget is checked before the arena is touched. Once the table is bad, nothing more is
    // allocated.
    if (m_bBad || bytes > m_arenaBudget) {
        Fail();
        return nullptr;
    }
    m_arenaBudget -= bytes;
    auto* piece = static_cast<uint8_t*>(m_arena.Allocate(static_cast<size_t>(bytes)));
    if (!piece) {
        Fail();
        return nullptr;
    }
    std::memcpy(piece, &count, sizeof count);
    return piece + kHeader;
}

bool OTF::ReadU16Array(OTFArray<uint16_t>& array, uint64_t position, uint32_t count)
{
    // The whole range is checked up front, so the U16 calls in the loop cannot miss.
    if (!InTable(position, 2ull * count)) {
        array = OTFArray<uint16_t> {};
        return Fail();
    }
    if (!Allocate(array, count)) {
        return false;
    }
    for (uint32_t i = 0; i < count; ++i) {
        array[i] = U16(position + 2ull * i);
    }
    return true;
}

// {start, end, value} records; a range that ends before it starts contradicts itself.
bool OTF::ReadRanges(OTFArray<OTFRangeRecord>& ranges, uint64_t position, uint32_t count)
{
    if (!InTable(position, 6ull * count)) {
        ranges = OTFArray<OTFRangeRecord> {};
        return Fail();
    }
    if (!Allocate(ranges, count)) {
        return false;
    }
    for (uint32_t i = 0; i < count; ++i) {
        const uint64_t at = position + 6ull * i;
        ranges[i] = {U16(at), U16(at + 2), U16(at + 4)};
        // The table is marked bad, and the records read so far remain.
        if (ranges[i].mEnd < ranges[i].mStart) {
            return Fail();
        }
    }
    return true;
}

int OTF::ReadClassDef(OTFClassDef& classDef, unsigned position)
{
    // Cleared first so that an unknown format leaves an empty class definition.
    classDef = OTFClassDef {};
    classDef.mFormat = U16(position);
    if (classDef.mFormat == 1) {
        classDef.mFirst = U16(position + 2ull);
        classDef.mGlyphCount = U16(position + 4ull);
        ReadU16Array(classDef.mClassValues, position + 6ull, classDef.mGlyphCount);
    } else if (classDef.mFormat == 2) {
        classDef.mFirst = U16(position + 2ull);
        // For format 2 the word at position + 2 is the range count. It is kept in mFirst, and the
        // records start at position + 4.
        ReadRanges(classDef.mRanges, position + 4ull, classDef.mFirst);
    }
    return m_bBad ? 0 : 1;
}

int OTF::ReadCoverage(OTFCoverage& coverage, unsigned position)
{
    coverage = OTFCoverage {};
    coverage.mFormat = U16(position);
    // The count is read for both formats: glyph ids in format 1, range records in format 2.
    coverage.mCount = U16(position + 2ull);
    if (coverage.mFormat == 1) {
        ReadU16Array(coverage.mGlyphs, position + 4ull, coverage.mCount);
    } else if (coverage.mFormat == 2) {
        ReadRanges(coverage.mRanges, position + 4ull, coverage.mCount);
    }
    return m_bBad ? 0 : 1;
}

int OTF::ReadGdef()
{
    if (!BeginTable(kOTFTableGdef)) {
        return 0;
    }
    // The GDEF header's offsets are relative to the table's start. An offset of 0 means that part
    // is absent.
    const unsigned at = m_tableBegin;
    OTFGdef& gdef = m_gdef;
    gdef.mVersion = U32(at);
    gdef.mGlyphClassDefOffset = U16(at + 4ull);
    gdef.mAttachListOffset = U16(at + 6ull);
    gdef.mLigCaretListOffset = U16(at + 8ull);
    gdef.mMarkAttachClassDefOffset = U16(at + 10ull);
    if (gdef.mGlyphClassDefOffset != 0) {
        ReadClassDef(gdef.mGlyphClassDef, at + gdef.mGlyphClassDefOffset);
    }
    // Once the table is bad, the remaining parts are not read.
    if (!m_bBad && gdef.mAttachListOffset != 0) {
        ReadAttachList(gdef.mAttachList, at + gdef.mAttachListOffset);
    }
    if (!m_bBad && gdef.mMarkAttachClassDefOffset != 0) {
        ReadClassDef(gdef.mMarkAttachClassDef, at + gdef.mMarkAttachClassDefOffset);
    }
    // Any bad part discards the whole GDEF.
    const bool bad = m_bBad;
    EndTable();
    if (bad) {
        m_gdef = OTFGdef {};
        return 0;
    }
    return 1;
}

bool OTF::ReadAttachList(OTFAttachList& list, unsigned position)
{
    list.mCoverageOffset = U16(position);
    const uint16_t glyphCount = U16(position + 2ull);
    // The offset array is checked against the table before its entries are allocated.
    if (!InTable(position + 4ull, 2ull * glyphCount) || !Allocate(list.mAttachPoints, glyphCount)) {
        return Fail();
    }
    for (uint32_t i = 0; i < glyphCount && !m_bBad; ++i) {
        // Each attach-point offset is relative to the list's start. The point table holds its
        // count followed by the indices.
        const uint64_t point = uint64_t(position) + U16(position + 4ull + 2ull * i);
        ReadU16Array(list.mAttachPoints[i].mPointIndices, point + 2, U16(point));
    }
    if (m_bBad || !ReadCoverage(list.mCoverage, position + list.mCoverageOffset)) {
        return false;
    }
    // The coverage's GetIndexEnd may not exceed the glyphCount entries read; otherwise the list is
    // marked bad.
    return list.mCoverage.GetIndexEnd() <= glyphCount || Fail();
}

} // namespace Qorv::Text
