/*
 * Builds a sound asset at the mixer rate. Write checks the settings, then splits the PCM into
 * chunks: raw big-endian PCM or Xas per chunk, or a whole-stream layer-3 encoding cut at block
 * boundaries. Each chunk is framed by Chunk, and Header packs the stream description into bits.
 * Depending on the play type, chunks go into the in-memory image, the stream, or both. A seek
 * table follows in a fixed or packed form, except for layer 3, which gets none. Version 1 adds
 * tagged 'H', 'D' and 'E' words.
 */
#include "SndAssetWriter.h"

#include "BitWriter.h"

#include "Layer3Encoder.h"
#include "XasEncoder.h"

#include <algorithm>

namespace SoundAsset {

namespace {

// The only rate Write accepts. It is also passed to Layer3Encoder, whose rate table includes it.
constexpr uint32_t kMixerRate = 22050;

void Put32(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(uint8_t(v >> 24));
    out.push_back(uint8_t(v >> 16));
    out.push_back(uint8_t(v >> 8));
    out.push_back(uint8_t(v));
}

std::vector<uint8_t> EncodeChunkData(
    const int16_t* interleaved, uint32_t frames, uint32_t channels, Codec codec)
{
    std::vector<uint8_t> data;
    if (codec == Codec::kXas) {
        XasEncoder::Encode(interleaved, frames, channels, data);
        return data;
    }
    for (uint32_t i = 0; i < frames * channels; ++i) {
        // The PCM codec writes each sample high byte first, reinterpreting the signed value as
        // unsigned 16 bits.
        data.push_back(uint8_t(uint16_t(interleaved[i]) >> 8));
        data.push_back(uint8_t(uint16_t(interleaved[i])));
    }
    return data;
}

// One chunk: format 0 {last flag and size, frames, data} or format 1 "D".
std::vector<uint8_t> Chunk(
    uint8_t version, const std::vector<uint8_t>& data, uint32_t frames, bool last)
{
    std::vector<uint8_t> chunk;
    // The size counts the 8-byte chunk head as well as the data. In version 1 the 'D' tag occupies
    // the top byte, so the size shares the word with it.
    uint32_t size = uint32_t(data.size()) + 8;
    if (version == 0) {
        Put32(chunk, size | (last ? 0x80000000u : 0));
    } else {
        Put32(chunk, uint32_t('D') << 24 | size);
    }
    Put32(chunk, frames);
    chunk.insert(chunk.end(), data.begin(), data.end());
    return chunk;
}

// The layer-3 chunks: the stream is coded whole, then cut at block
// boundaries into chunks of about the chunk length.
bool Layer3Chunks(const int16_t* interleaved, uint32_t frames, uint32_t channels,
    const AssetSettings& s, std::vector<std::vector<uint8_t>>* chunks,
    std::vector<uint32_t>* chunkFrames)
{
    Layer3Encoder::Settings settings;
    settings.mBitRate = s.mBitRate;
    Layer3Encoder::Encoded encoded;
    if (!Layer3Encoder::Encode(interleaved, frames, channels, kMixerRate, settings, &encoded)) {
        return false;
    }
    const uint32_t granule = Layer3Encoder::kGranule;
    // Blocks per chunk, rounded up. For example, 2048 chunk frames give 4 blocks.
    uint32_t perChunk = (s.mChunkFrames + granule - 1) / granule;
    uint32_t blocks = uint32_t(encoded.mBlockOffsets.size() - 1);
    uint32_t block = 0;
    uint32_t done = 0;
    while (done < frames) {
        // The first chunk also carries the two blocks that the start-up delay takes.
        uint32_t n = std::min(block == 0 ? perChunk + 2 : perChunk, blocks - block);
        // Fails when blocks run out before all frames are placed, or when the first chunk would
        // not reach past the 1105-sample delay. The first chunk therefore needs at least 2 blocks
        // (1152 samples).
        if (n == 0 || (block == 0 && n * granule <= Layer3Encoder::kStartUpDelay)) {
            return false;
        }
        // Only the first chunk loses the delay. For example, with 4 blocks per chunk it takes 6
        // blocks and gives 3456 − 1105 = 2351 frames.
        uint32_t given = block == 0 ? n * granule - Layer3Encoder::kStartUpDelay : n * granule;
        uint32_t count = std::min(given, frames - done);
        auto first = encoded.mData.begin() + encoded.mBlockOffsets[block];
        auto last = encoded.mData.begin() + encoded.mBlockOffsets[block + n];
        chunks->push_back(
            Chunk(s.mVersion, std::vector<uint8_t>(first, last), count, done + count >= frames));
        chunkFrames->push_back(count);
        block += n;
        done += count;
    }
    return true;
}

} // namespace

// The fixed part is 64 bits: version 4, codec 4, channels − 1 in 6 (1 to 64), rate 18, play type
// 2, loop flag 1 and sample count 29. Up to three 32-bit fields may follow.
std::vector<uint8_t> SndAssetWriter::Header(uint8_t version, uint8_t codec, uint32_t channels,
    uint32_t rate, uint8_t playType, bool loop, uint32_t sampleCount, uint32_t loopStart,
    uint32_t prefetch, uint32_t loopOffset)
{
    BitWriter bits;
    bits.Put(version, 4);
    bits.Put(codec, 4);
    bits.Put(channels - 1, 6);
    bits.Put(rate, 18);
    bits.Put(playType, 2);
    bits.Put(loop ? 1 : 0, 1);
    bits.Put(sampleCount, 29);
    if (loop) {
        bits.Put(loopStart, 32);
    }
    if (playType == 2) {
        bits.Put(prefetch, 32);
    }
    // The loop offset is written when the loop start is streamed: always for play type 1, and for
    // play type 2 only when the loop starts at or after the prefetched part.
    if (loop && (playType == 1 || (playType == 2 && loopStart >= prefetch))) {
        bits.Put(loopOffset, 32);
    }
    return bits.mBytes;
}

void SndAssetWriter::PutNumber(int32_t value, std::vector<uint8_t>& out)
{
    int64_t v = value;
    uint32_t sign = v < 0 ? 1 : 0;
    // The low bit holds the sign, and negatives store −(v + 1), so −1 becomes 0x01 and 5 becomes
    // 0x0A. Doing this in int64 keeps INT32_MIN from overflowing.
    uint64_t magnitude = uint64_t(v < 0 ? -(v + 1) : v);
    if (magnitude < 96) {
        out.push_back(uint8_t(magnitude << 1 | sign));
    } else if (magnitude < 6240) {
        // A two-byte form with prefix 0xC0. For example, 100 gives raw (4 << 1) = 8, written as C0
        // 08.
        uint32_t raw = uint32_t(magnitude - 96) << 1 | sign;
        out.push_back(uint8_t(0xC0 | raw >> 8));
        out.push_back(uint8_t(raw));
    } else if (magnitude < 399456) {
        uint32_t raw = uint32_t(magnitude - 6240) << 1 | sign;
        out.push_back(uint8_t(0xF0 | raw >> 16));
        out.push_back(uint8_t(raw >> 8));
        out.push_back(uint8_t(raw));
    } else if (magnitude < 399456 + (1u << 25)) {
        uint32_t raw = uint32_t(magnitude - 399456) << 1 | sign;
        out.push_back(uint8_t(0xFC | raw >> 24));
        out.push_back(uint8_t(raw >> 16));
        out.push_back(uint8_t(raw >> 8));
        out.push_back(uint8_t(raw));
    } else {
        // Values beyond the tiered ranges get a 0xFF marker and the raw 32-bit value.
        out.push_back(0xFF);
        Put32(out, uint32_t(value));
    }
}

void SndAssetWriter::PackColumn(
    const std::vector<int32_t>& values, std::vector<std::vector<uint8_t>>* runs)
{
    // One run per value, so that values of several columns can be read in
    // turn from one cursor: a repeat run of one value carries its delta.
    int32_t running = 0;
    for (int32_t v : values) {
        std::vector<uint8_t> run;
        // Each run is a lead 0 followed by the difference from the previous value, computed with
        // 32-bit wraparound. For example, the values 10, 12, 12 give deltas of 10, 2 and 0.
        PutNumber(0, run);
        PutNumber(int32_t(uint32_t(v) - uint32_t(running)), run);
        running = v;
        runs->push_back(run);
    }
}

bool SndAssetWriter::Write(const int16_t* interleaved, uint32_t frames, uint32_t channels,
    uint32_t rate, const AssetSettings& s, EncodedAsset* out, std::string* error)
{
    if (rate != kMixerRate) {
        *error = "the sample rate must be 22050 Hz (the mixer's rate; the game's voices do not "
                 "resample)";
        return false;
    }
    // These bounds keep channels − 1 within 6 bits and the frame count within Header's 29-bit
    // field.
    if (channels < 1 || channels > 64 || frames == 0 || frames >= (1u << 29)) {
        *error = "unsupported channel count or length";
        return false;
    }
    // Loop starts and prefetch lengths must fall on chunk boundaries, so loopChunk and
    // prefetchChunks below divide exactly.
    if (s.mChunkFrames == 0 || s.mChunkFrames % 128 != 0 || s.mVersion > 1 || s.mPlayType > 2
        || (s.mbLoop && (s.mLoopStart >= frames || s.mLoopStart % s.mChunkFrames != 0))
        || (s.mPlayType == 2
            && (s.mPrefetchSamples == 0 || s.mPrefetchSamples % s.mChunkFrames != 0))) {
        *error = "inconsistent loop, prefetch or chunk settings";
        return false;
    }
    std::vector<std::vector<uint8_t>> chunks;
    std::vector<uint32_t> chunkFrames;
    if (s.mCodec == Codec::kLayer3) {
        // A layer-3 loop can start only at frame 0, and play type 2 is refused.
        if ((s.mbLoop && s.mLoopStart != 0) || s.mPlayType == 2) {
            *error = "a layer-3 asset loops from its start only and has no prefetch";
            return false;
        }
        if (!Layer3Chunks(interleaved, frames, channels, s, &chunks, &chunkFrames)) {
            *error = "the layer-3 encoder refused the input";
            return false;
        }
    }
    // For the other codecs, each chunk is coded on its own. For example, 5000 frames with
    // 2048-frame chunks give 2048, 2048 and 904.
    for (uint32_t start = 0; s.mCodec != Codec::kLayer3 && start < frames;
         start += s.mChunkFrames) {
        uint32_t n = frames - start < s.mChunkFrames ? frames - start : s.mChunkFrames;
        std::vector<uint8_t> data
            = EncodeChunkData(interleaved + size_t(start) * channels, n, channels, s.mCodec);
        chunks.push_back(Chunk(s.mVersion, data, n, start + n >= frames));
        chunkFrames.push_back(n);
    }
    // Byte offsets of each chunk from the first chunk.
    std::vector<uint32_t> offsets;
    uint32_t at = 0;
    for (const auto& chunk : chunks) {
        offsets.push_back(at);
        at += uint32_t(chunk.size());
    }
    uint32_t loopChunk = s.mbLoop ? s.mLoopStart / s.mChunkFrames : 0;
    uint32_t prefetchChunks = s.mPlayType == 2 ? s.mPrefetchSamples / s.mChunkFrames : 0;
    // For play type 2, the stream starts at the first chunk after the prefetch. If the prefetch
    // covers every chunk, offset 0 is used instead. The loop offset is measured from that start.
    uint32_t streamBase
        = s.mPlayType == 2 ? offsets[prefetchChunks < chunks.size() ? prefetchChunks : 0] : 0;
    uint32_t loopOffset = s.mbLoop ? offsets[loopChunk] - streamBase : 0;
    std::vector<uint8_t> header = Header(s.mVersion, uint8_t(s.mCodec), channels, rate, s.mPlayType,
        s.mbLoop, frames, s.mLoopStart, s.mPrefetchSamples, loopOffset);
    out->mImage.clear();
    out->mStream.clear();
    if (s.mVersion == 1) {
        // The 'H' word's low bits count the header plus these 4 bytes.
        Put32(out->mImage, uint32_t('H') << 24 | uint32_t(header.size() + 4));
    }
    out->mImage.insert(out->mImage.end(), header.begin(), header.end());
    for (size_t i = 0; i < chunks.size(); ++i) {
        // Play type 0 puts every chunk in the image, type 1 puts none there, and type 2 puts only
        // the prefetched chunks there.
        bool inImage = s.mPlayType == 0 || (s.mPlayType == 2 && i < prefetchChunks);
        std::vector<uint8_t>& target = inImage ? out->mImage : out->mStream;
        target.insert(target.end(), chunks[i].begin(), chunks[i].end());
    }
    if (s.mVersion == 1) {
        // The 4-byte 'E' end word follows the last chunk, wherever the chunks went.
        Put32(s.mPlayType == 0 ? out->mImage : out->mStream, uint32_t('E') << 24 | 4);
    }

    // The seek table: one entry per chunk {bytes, seek bytes, frames, fresh start}.
    std::vector<uint8_t>& t = out->mSeekTable;
    t.clear();
    if (s.mCodec == Codec::kLayer3) {
        return true; // a fresh start inside the stream would not give its chunk's samples
    }
    // The 4-byte table head: the form, the section format in the high nibble, and two zero bytes.
    t.push_back(s.mSeekTableForm);
    t.push_back(uint8_t(s.mSeekSectionFormat << 4));
    t.push_back(0);
    t.push_back(0); // no pre-roll: every chunk of these codecs decodes alone
    if (s.mSeekTableForm == 0) {
        Put32(t, 0);
    } else {
        // The nonzero form records 12 plus the header's size, a zero word, and then a copy of the
        // header.
        uint32_t section = 12 + uint32_t(header.size());
        Put32(t, section);
        Put32(t, 0);
        t.insert(t.end(), header.begin(), header.end());
    }
    if (s.mSeekSectionFormat == 0) {
        // 16 bytes per chunk, followed by an end entry whose frame field has only its top bit set.
        for (size_t i = 0; i < chunks.size(); ++i) {
            Put32(t, uint32_t(chunks[i].size()));
            Put32(t, 0);
            Put32(t, chunkFrames[i]);
            Put32(t, 1);
        }
        Put32(t, 0);
        Put32(t, 0);
        Put32(t, 0x80000000u);
        Put32(t, 0);
    } else {
        // The packed form delta-codes each column and interleaves the runs row by row. For
        // example, a frames column of 2048, 2048, 904, −1 gives deltas of 2048, 0, −1144 and −905.
        std::vector<int32_t> columns[4];
        for (size_t i = 0; i < chunks.size(); ++i) {
            columns[0].push_back(int32_t(chunks[i].size()));
            columns[1].push_back(0);
            columns[2].push_back(int32_t(chunkFrames[i]));
            columns[3].push_back(1);
        }
        columns[0].push_back(0);
        columns[1].push_back(0);
        columns[2].push_back(-1); // ends the table
        columns[3].push_back(0);
        std::vector<std::vector<uint8_t>> runs[4];
        for (int c = 0; c < 4; ++c) {
            PackColumn(columns[c], &runs[c]);
        }
        for (size_t i = 0; i < columns[0].size(); ++i) {
            for (int c = 0; c < 4; ++c) {
                t.insert(t.end(), runs[c][i].begin(), runs[c][i].end());
            }
        }
    }
    return true;
}

} // namespace SoundAsset
