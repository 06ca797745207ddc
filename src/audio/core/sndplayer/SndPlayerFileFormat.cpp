/*
 * Parses the sound asset's binary layout: a bit-packed header, two chunk framings, a table from
 * codec index to decoder id, and seek tables. UnpackHeader reads the fixed fields through a
 * bounded bit reader that takes the most significant bit first. It then reads up to three optional
 * 32-bit words, chosen by the loop flag and play type under the same rule HeaderLength uses to
 * size the header. The chunk parsers tell a streaming caller whether enough bytes are buffered,
 * how long the next chunk is and whether it is the last. SeekTableParser reads a table's layout
 * header, then walks its entries, either fixed 16-byte rows or four packed columns read in turn
 * from one shared cursor, and adds up sample, data and seek-data offsets until it reaches the
 * entry that holds the start sample.
 */
#include "audio/core/sndplayer/SndPlayerFileFormat.h"

#include "audio/core/AudioTypes.h"

namespace Qorv::Audio::Core::SndPlayerFileFormat {

namespace {

// Reads bits most significant first, never past `size` bytes.
class BitReader {
public:
    BitReader(const uint8_t* data, uint32_t size, uint32_t position)
        : mpData(data)
        , mSize(size)
        , mPosition(position)
    {
    }
    // Fails without moving the position when the bits would pass the end; the sum is compared in
    // 64 bits so a position near the top of uint32_t cannot wrap. Example: 6 bits read at position
    // 8 are bits 7 down to 2 of data[1].
    bool Read(unsigned width, uint32_t* value)
    {
        if (mPosition + width > uint64_t(mSize) * 8) {
            return false;
        }
        uint32_t v = 0;
        for (unsigned i = 0; i < width; ++i, ++mPosition) {
            v = (v << 1) | ((mpData[mPosition >> 3] >> (7 - (mPosition & 7))) & 1);
        }
        *value = v;
        return true;
    }
    uint32_t Position() const { return mPosition; }

private:
    const uint8_t* mpData;
    uint32_t mSize;
    uint32_t mPosition;
};

uint32_t Big32(const uint8_t* p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

} // namespace

// Example: prefetched, looping, loopStart 1000, prefetch 500 gives 8 + 4 + 4 + 4 = 20. A loopStart
// of -1 casts to a huge unsigned value, so it counts as at or past any prefetch.
uint32_t HeaderLength(uint8_t playType, bool loop, int32_t loopStart, uint32_t prefetch)
{
    uint32_t length = 8;
    length += loop ? 4 : 0;
    length += playType == kPlayPrefetched ? 4 : 0;
    bool loopOffset = loop
        && (playType == kPlayStreamed
            || (playType == kPlayPrefetched && uint32_t(loopStart) >= prefetch));
    return length + (loopOffset ? 4 : 0);
}

bool UnpackHeader(const uint8_t* data, uint32_t size, SndHeader* header)
{
    if (!data || size < 1) {
        return false;
    }
    // A first byte of 0x48 marks a four-byte word before the header, which is skipped; mDataOffset
    // below still counts it.
    uint32_t start = data[0] == 0x48 ? 4 : 0;
    if (size < start + 8) {
        return false;
    }
    BitReader bits(data, size, start * 8);
    uint32_t version = 0, codec = 0, channels = 0, rate = 0, playType = 0, loop = 0, count = 0;
    // These seven reads total exactly 64 bits, which the size check above guarantees, so their
    // results need no check.
    bits.Read(4, &version);
    bits.Read(4, &codec);
    bits.Read(6, &channels);
    bits.Read(18, &rate);
    bits.Read(2, &playType);
    bits.Read(1, &loop);
    bits.Read(29, &count);
    SndHeader h;
    h.mVersion = uint8_t(version);
    h.mCodecIndex = uint8_t(codec);
    // The field holds the count minus one, so 0..63 gives 1..64 channels.
    h.mChannels = uint8_t(channels + 1);
    h.mSampleRate = float(rate);
    h.mPlayType = uint8_t(playType);
    h.mbLoop = loop != 0;
    h.mSampleCount = count;
    h.mLoopStart = -1;
    uint32_t word = 0;
    if (h.mbLoop) {
        if (!bits.Read(32, &word)) {
            return false;
        }
        h.mLoopStart = int32_t(word);
    }
    h.mPrefetchSamples = 0;
    if (h.mPlayType == kPlayPrefetched) {
        if (!bits.Read(32, &word)) {
            return false;
        }
        h.mPrefetchSamples = word;
    }
    h.mLoopOffset = 0;
    if (h.mbLoop
        && (h.mPlayType == kPlayStreamed
            || (h.mPlayType == kPlayPrefetched && uint32_t(h.mLoopStart) >= h.mPrefetchSamples))) {
        if (!bits.Read(32, &word)) {
            return false;
        }
        h.mLoopOffset = word;
    }
    // Example: with the leading word, looping and memory play: (32 + 64 + 32) / 8 = 16 bytes.
    h.mDataOffset = bits.Position() / 8;
    *header = h;
    return true;
}

// The first big-endian word holds the chunk size, this word included, in its low 31 bits, and the
// last-chunk flag in its top bit. Example: 0x80000100 is a last chunk of 256 bytes.
int Format0ChunkParser(const uint8_t* data, uint32_t available, uint32_t* chunkSize)
{
    if (available < 8) {
        return kParseNeedMore;
    }
    uint32_t word = Big32(data);
    uint32_t size = word & 0x7FFFFFFF;
    if (size < 8) {
        // A chunk too small for its own header ends the data.
        *chunkSize = available;
        return kParseLast;
    }
    if (available < size) {
        return kParseNeedMore;
    }
    *chunkSize = size;
    return (word & 0x80000000u) ? kParseLast : kParseChunk;
}

// One tag byte, then a 24-bit big-endian size. An unknown tag or a size below 4 ends the data with
// size 0, and an 'E' tag marks the last chunk. Example: 'D' 00 01 00 is a 256-byte chunk with more
// to follow.
int SndPlayerFormat1ChunkParser(const uint8_t* data, uint32_t available, uint32_t* chunkSize)
{
    if (available < 5) {
        return kParseNeedMore;
    }
    uint8_t tag = data[0];
    if (tag != 'D' && tag != 'E' && tag != 'H' && tag != 'U') {
        *chunkSize = 0;
        return kParseLast;
    }
    uint32_t size = uint32_t(data[1]) << 16 | uint32_t(data[2]) << 8 | data[3];
    if (size < 4) {
        *chunkSize = 0;
        return kParseLast;
    }
    if (available < size) {
        return kParseNeedMore;
    }
    *chunkSize = size;
    return tag == 'E' ? kParseLast : kParseChunk;
}

uint32_t SndPlayerDecoderIndexToGuid(unsigned index)
{
    static const uint32_t guidLookup[12] = {0, 0, FourCc("P6B0"), FourCc("QXm0"), FourCc("Xas1"),
        FourCc("QL31"), FourCc("L32P"), FourCc("L32S"), 0, FourCc("Qsp0"), 0, FourCc("QM30")};
    // Indices 0, 1, 8, 10 and any from 12 up yield 0.
    return index < 12 ? guidLookup[index] : 0;
}

// The first byte's top bits choose a length from 1 to 5 bytes. A 5-byte number is the next four
// bytes taken raw. Otherwise the lowest bit of raw is the sign and the remaining bits are added to
// a base, so each length starts where the shorter one ends. Example: 0x05 gives raw 5, magnitude
// 2, odd, so -3; 0xC0 0x04 gives 96 + 2 = 98.
bool PackedColumnReader::ReadNumber(int32_t* number)
{
    const uint8_t* p = *mpCursor;
    if (p >= mpEnd) {
        return false;
    }
    uint8_t b = p[0];
    unsigned length = b < 0xC0 ? 1 : b < 0xF0 ? 2 : b < 0xFC ? 3 : b < 0xFF ? 4 : 5;
    // The cursor moves only after the whole number is known to fit before mpEnd.
    if (mpEnd - p < long(length)) {
        return false;
    }
    *mpCursor = p + length;
    if (length == 5) {
        *number = int32_t(Big32(p + 1));
        return true;
    }
    uint32_t raw;
    uint32_t base;
    switch (length) {
    case 1:
        raw = b, base = 0;
        break;
    case 2:
        raw = uint32_t(b & 0x3F) << 8 | p[1], base = 96;
        break;
    case 3:
        raw = uint32_t(b & 0x0F) << 16 | uint32_t(p[1]) << 8 | p[2], base = 6240;
        break;
    default:
        raw = uint32_t(b & 0x03) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3],
        base = 399456;
        break;
    }
    // Worked in 64 bits so the base plus magnitude and the negation stay exact before narrowing.
    int64_t magnitude = int64_t(base) + (raw >> 1);
    *number = int32_t((raw & 1) ? -(magnitude + 1) : magnitude);
    return true;
}

// A header number starts a run. A negative header starts a literal run of 1 - header values, each
// reading its own delta. Any other header starts a repeat run of header + 1 values that share one
// delta, read once. Example: running 10, header 2, delta 5 yields 15, 15, 15.
bool PackedColumnReader::GetNextValue(int32_t* value)
{
    if (mLeft == 0) {
        int32_t header;
        if (!ReadNumber(&header)) {
            return false;
        }
        mbLiteral = header < 0;
        // Counted in 64 bits: 1 - INT32_MIN and INT32_MAX + 1 do not fit.
        const int64_t count = mbLiteral ? 1 - int64_t(header) : int64_t(header) + 1;
        if (count > int64_t(mBudget)) {
            return false;
        }
        // The run's length is charged against the byte budget before any of its values is handed
        // out.
        mBudget -= uint32_t(count);
        mLeft = uint32_t(count);
        if (!mbLiteral) {
            int32_t delta;
            if (!ReadNumber(&delta)) {
                return false;
            }
            // The addition is done in unsigned arithmetic so it wraps instead of overflowing a
            // signed value.
            mRunning = int32_t(uint32_t(mRunning) + uint32_t(delta));
        }
    }
    if (mbLiteral) {
        int32_t delta;
        if (!ReadNumber(&delta)) {
            return false;
        }
        mRunning = int32_t(uint32_t(mRunning) + uint32_t(delta));
    }
    mLeft--;
    *value = mRunning;
    return true;
}

namespace {

struct TableLayout {
    uint8_t mSectionFormat;
    uint8_t mDecoderParameter;
    uint32_t mPreRoll;
    uint32_t mSectionOffset;
    uint32_t mSeekDataOffset;
};

// Byte 0 is the form. The high nibble of byte 1 picks the section format (0 fixed rows, 1 packed
// columns), its low nibble is the decoder parameter, and bytes 2-3 are the pre-roll. Form 0
// sections start at byte 8 and need 8 bytes; form 1 reads both offsets and needs 12. An offset
// equal to size leaves an empty section.
bool ParseHeader(const uint8_t* table, uint32_t size, TableLayout* layout)
{
    if (!table || size < 8) {
        return false;
    }
    uint8_t form = table[0];
    layout->mSectionFormat = table[1] >> 4;
    layout->mDecoderParameter = table[1] & 0x0F;
    layout->mPreRoll = uint32_t(table[2]) << 8 | table[3];
    if (layout->mSectionFormat > 1) {
        return false;
    }
    if (form == 0) { // ParseHeader0
        layout->mSectionOffset = 8;
        layout->mSeekDataOffset = Big32(table + 4);
    } else if (form == 1 && size >= 12) { // ParseHeader1
        layout->mSectionOffset = Big32(table + 4);
        layout->mSeekDataOffset = Big32(table + 8);
    } else {
        return false;
    }
    return layout->mSectionOffset <= size && layout->mSeekDataOffset <= size;
}

// Reads the next entry's four values; false when the section ends.
class EntryReader {
public:
    EntryReader(const uint8_t* section, const uint8_t* end, bool packed)
        : mpCursor(section)
        , mpEnd(end)
        , mbPacked(packed)
        , mColumns {{&mpCursor, end}, {&mpCursor, end}, {&mpCursor, end}, {&mpCursor, end}}
    {
    }
    bool Next(int32_t w[4])
    {
        if (!mbPacked) { // ParseChunkSection0
            if (mpEnd - mpCursor < 16) {
                return false;
            }
            for (int i = 0; i < 4; ++i) {
                w[i] = int32_t(Big32(mpCursor + 4 * i));
            }
            mpCursor += 16;
            // A negative sample count in the third value also ends the section.
            return w[2] >= 0;
        }
        for (int i = 0; i < 4; ++i) { // ParseChunkSection1
            if (!mColumns[i].GetNextValue(&w[i])) {
                return false;
            }
        }
        return w[2] >= 0;
    }

private:
    const uint8_t* mpCursor;
    const uint8_t* mpEnd;
    bool mbPacked;
    PackedColumnReader mColumns[4];
};

} // namespace

// Entries hold data bytes, seek-data bytes, sample frames and a fresh-start flag. The search aims
// pre-roll frames before t so decoding can settle. The result is the last entry recorded before
// the chunk holding t ends. Example: pre-roll 1000, t 5000, 2048-frame chunks: search 4000 falls
// in the chunk at 2048, giving into 2952, mPreRoll 1000 and mSkip 1952, so 2048 + 1000 + 1952 =
// 5000.
bool SeekTableParser(const uint8_t* table, uint32_t size, uint32_t t, SeekResult* result)
{
    TableLayout layout;
    if (!ParseHeader(table, size, &layout)) {
        return false;
    }
    uint32_t p = layout.mPreRoll;
    uint32_t search = t > p ? t - p : 0;
    EntryReader entries(table + layout.mSectionOffset, table + size, layout.mSectionFormat == 1);
    uint64_t c = 0, dataOffset = 0, seekOffset = 0;
    bool recorded = false;
    int32_t w[4];
    while (entries.Next(w)) {
        // A negative byte count makes the whole table unusable.
        if (w[0] < 0 || w[1] < 0) {
            return false;
        }
        uint64_t end = c + uint64_t(w[2]);
        // A flagged entry is recorded even when the search point lies earlier, so a later
        // fresh-start chunk overrides the one that holds the search point.
        if ((c <= search && search < end) || w[3] == 1) {
            SeekResult r;
            r.mChunkStart = uint32_t(c);
            r.mDataOffset = uint32_t(dataOffset);
            uint64_t seekAt = uint64_t(layout.mSeekDataOffset) + seekOffset;
            // There is no seek data when the entry has none, when the table gives no offset, or
            // when the offset lies past the table.
            r.mpSeekData = (w[1] == 0 || layout.mSeekDataOffset == 0 || seekAt >= size)
                ? nullptr
                : table + seekAt;
            uint64_t into = t > c ? t - c : 0;
            r.mPreRoll = uint32_t(into < p ? into : p);
            r.mSkip = uint32_t(into - r.mPreRoll);
            r.mbFreshStart = w[3] == 1;
            r.mDecoderParameter = layout.mDecoderParameter;
            *result = r;
            recorded = true;
        }
        // The walk stops at the chunk holding t; if nothing was recorded by then, the lookup
        // fails.
        if (t < end) {
            return recorded;
        }
        c = end;
        dataOffset += uint64_t(w[0]);
        seekOffset += uint64_t(w[1]);
    }
    return false;
}

bool SeekTableHeader(const uint8_t* table, uint32_t size, SndHeader* header)
{
    // The form-1 layout header takes 12 bytes, and the asset header follows it directly.
    if (!table || size < 12 || table[0] != 1) {
        return false;
    }
    return UnpackHeader(table + 12, size - 12, header);
}

} // namespace Qorv::Audio::Core::SndPlayerFileFormat
