#pragma once
// The ".snr" sound asset format: a bit-packed big-endian header (codec,
// channels, rate, play type, loop, length), coded data cut into chunks of
// format 0 or 1, and optional seek tables with packed columns.

#include <cstdint>

namespace Qorv::Audio::Core {

struct SndHeader {
    uint8_t mVersion = 1;
    uint8_t mCodecIndex = 255;
    uint8_t mChannels = 0; // 0: not yet known
    float mSampleRate = 1.0f;
    uint8_t mPlayType = 1; // 0 memory, 1 streamed, 2 prefetched then streamed
    bool mbLoop = false;
    uint32_t mSampleCount = 2147483647;
    int32_t mLoopStart = -1;
    uint32_t mPrefetchSamples = 0;
    uint32_t mLoopOffset = 0;
    // Bytes from the data's start to the first chunk (after an "H" word and the header).
    uint32_t mDataOffset = 0;
};

namespace SndPlayerFileFormat {

enum PlayType : uint8_t {
    kPlayMemory = 0,
    kPlayStreamed = 1,
    kPlayPrefetched = 2,
};

enum ParseResult : int {
    kParseNeedMore = 0,
    kParseChunk = 1,
    kParseLast = 2,
};

// Reads the header from `size` bytes; false when they do not hold a whole one.
bool UnpackHeader(const uint8_t* data, uint32_t size, SndHeader* header);
// The header's length from its fields (8, 12, 16 or 20 bytes).
uint32_t HeaderLength(uint8_t playType, bool loop, int32_t loopStart, uint32_t prefetch);

int Format0ChunkParser(const uint8_t* data, uint32_t available, uint32_t* chunkSize);
int SndPlayerFormat1ChunkParser(const uint8_t* data, uint32_t available, uint32_t* chunkSize);

// The decoder id of a codec index, 0 for an index that names none.
uint32_t SndPlayerDecoderIndexToGuid(unsigned index);

// A column of signed integers coded as runs of deltas. A column yields at
// most as many values as its section has bytes: the asset tool writes a run
// per value, and a run count read from a damaged table would otherwise make
// a walk step through billions of entries.
class PackedColumnReader {
public:
    PackedColumnReader(const uint8_t** cursor, const uint8_t* end)
        : mpCursor(cursor)
        , mpEnd(end)
        , mBudget(end > *cursor ? uint32_t(end - *cursor) : 0)
    {
    }
    // The column's next value; false once the data ran out or a run claims
    // more values than the section's bytes allow.
    bool GetNextValue(int32_t* value);

private:
    bool ReadNumber(int32_t* number);

    const uint8_t** mpCursor;
    const uint8_t* mpEnd;
    uint32_t mBudget; // values the column may still yield
    int32_t mRunning = 0;
    uint32_t mLeft = 0;
    bool mbLiteral = false;
};

struct SeekResult {
    uint32_t mChunkStart = 0; // first sample frame of the chosen chunk
    uint32_t mDataOffset = 0; // bytes from the first chunk
    const uint8_t* mpSeekData = nullptr;
    uint32_t mPreRoll = 0;
    uint32_t mSkip = 0;
    bool mbFreshStart = true;
    uint8_t mDecoderParameter = 0;
};

// Looks a start sample up in a seek table of `size` bytes; false when the
// table is unusable or ends first (play from the first chunk).
bool SeekTableParser(const uint8_t* table, uint32_t size, uint32_t startSample, SeekResult* result);

// The asset header embedded in a form-1 seek table.
bool SeekTableHeader(const uint8_t* table, uint32_t size, SndHeader* header);

} // namespace SndPlayerFileFormat

} // namespace Qorv::Audio::Core
