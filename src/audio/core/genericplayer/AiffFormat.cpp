/*
 * Parses AIFF files for the generic player. IdentifyFn checks the FORM/AIFF signature, and
 * ParseHeaderChunk walks the chunks to take COMM's format and find SSND's first sample.
 * ParseChunkFn and ParseDataFn move the reader's State through header, sample data and done
 * stages, cutting samples into whole frames up to the COMM frame count. Only 8-, 16- and 24-bit
 * samples reach the sample stage, each with its own decoder id.
 */
#include "audio/core/genericplayer/AiffFormat.h"

#include "audio/core/AudioTypes.h"

#include <cmath>
#include <cstring>

namespace Qorv::Audio::Core {

namespace {

uint32_t Big32(const uint8_t* p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

constexpr double kHugeNum = HUGE_VAL;

uint32_t DecoderIdForBits(unsigned bits)
{
    return bits == 8 ? FourCc("P8S0")
        : bits == 16 ? FourCc("P6B0")
        : bits == 24 ? FourCc("P2B0")
                     : 0;
}

} // namespace

double ConvertFromIeeeExtended(const uint8_t* b)
{
    // A 15-bit exponent follows the sign bit; the 64-bit mantissa is split into two big-endian
    // words.
    int exponent = ((b[0] & 0x7F) << 8) | b[1];
    uint32_t high = Big32(b + 2);
    uint32_t low = Big32(b + 6);
    if (exponent == 0 && high == 0 && low == 0) {
        return 0.0;
    }
    double value;
    // An all-ones exponent gives HUGE_VAL whatever the mantissa holds.
    if (exponent == 0x7FFF) {
        value = kHugeNum;
    } else {
        exponent -= 16383;
        // Bias 16383, with the high word weighted 2^(e-31). For 44100, the exponent 16398 gives
        // e=15, and the high word 0xAC440000 times 2^-16 is 0xAC44, which is 44100.
        value = std::ldexp(double(high), exponent - 31) + std::ldexp(double(low), exponent - 63);
    }
    return (b[0] & 0x80) ? -value : value;
}

int AiffFormat::IdentifyFn(const uint8_t* data, uint32_t length)
{
    // Fewer than 12 bytes cannot be judged, so more are asked for.
    if (length < 12) {
        return -1;
    }
    return std::memcmp(data, "FORM", 4) == 0 && std::memcmp(data + 8, "AIFF", 4) == 0 ? 0 : -2;
}

int AiffFormat::ParseHeaderChunk(const uint8_t* data, uint32_t length, double* rate,
    int32_t* frames, int32_t* channels, int32_t* bits)
{
    uint32_t offset = 0;
    bool haveComm = false;
    while (offset <= kHeaderLimit) {
        // An 8-byte chunk header must fit in the data, else 0 asks for more bytes.
        if (length < 8 || length - 8 < offset) {
            return 0;
        }
        const uint8_t* chunk = data + offset;
        uint32_t size = Big32(chunk + 4);
        uint32_t after = length - offset - 8;
        if (std::memcmp(chunk, "FORM", 4) == 0) {
            if (after < 4) {
                return 0;
            }
            // FORM is entered rather than skipped: its id, size and form type take 12 bytes.
            offset += 12;
        } else if (std::memcmp(chunk, "COMM", 4) == 0) {
            if (after < 18) {
                return 0;
            }
            int32_t c = int32_t(uint32_t(chunk[8]) << 8 | chunk[9]);
            int32_t f = int32_t(Big32(chunk + 10));
            int32_t b = int32_t(uint32_t(chunk[14]) << 8 | chunk[15]);
            double r = ConvertFromIeeeExtended(chunk + 16);
            // Rate must lie in (0, 192000], bits in 1..32 and channels in 1..64; a NaN rate fails
            // r > 0.
            if (!(r > 0.0 && r <= 192000.0) || b < 1 || b > 32 || c < 1 || c > 64) {
                return -1;
            }
            if (rate) {
                *rate = r;
            }
            if (frames) {
                *frames = f;
            }
            if (channels) {
                *channels = c;
            }
            if (bits) {
                *bits = b;
            }
            // A zero frame count leaves haveComm false, so a later SSND gives -1.
            haveComm = f != 0;
            // COMM advances a fixed 8+18 bytes whatever its size field says.
            offset += 26;
        } else if (std::memcmp(chunk, "SSND", 4) == 0) {
            if (after < 8) {
                return 0;
            }
            uint32_t dataOffset = Big32(chunk + 8);
            if (dataOffset > kHeaderLimit) {
                return -1;
            }
            if (after - 8 < dataOffset) {
                return 0;
            }
            // First sample is the SSND offset plus 16 header bytes plus its data offset; SSND at
            // 54 with offset 0 gives 70.
            return haveComm ? int(16 + dataOffset + offset) : -1;
        } else {
            if (size > kHeaderLimit) {
                return -1;
            }
            // Unknown chunks are skipped with a pad byte after odd sizes; size 5 advances 14.
            offset += 8 + size + (size & 1);
        }
    }
    return -1;
}

int AiffFormat::ParseChunkFn(
    void* opaque, const uint8_t* data, uint32_t length, uint32_t maximum, uint32_t* chunkSize)
{
    auto* s = static_cast<State*>(opaque);
    if (s->mStage == 0) {
        int32_t frames = 0, channels = 0, bits = 0;
        int header = ParseHeaderChunk(data, length, nullptr, &frames, &channels, &bits);
        if (header == 0) {
            return 0;
        }
        // An unplayable file passes all its bytes on as one final chunk.
        if (header < 0) {
            s->mStage = 2;
            *chunkSize = length;
            return 2;
        }
        s->mFramesLeft = frames;
        s->mChannels = uint8_t(channels);
        s->mBits = uint8_t(bits);
        *chunkSize = uint32_t(header);
        // Other bit depths end parsing after the header chunk.
        if (bits == 8 || bits == 16 || bits == 24) {
            s->mStage = 1;
            return 1;
        }
        s->mStage = 2;
        return 2;
    }
    if (s->mStage == 1) {
        // Bytes per frame, such as 4 for 16-bit stereo; only whole frames up to `maximum` and the
        // frames left are taken, and none left asks for more bytes.
        uint32_t frameSize = uint32_t(s->mBits / 8) * s->mChannels;
        uint32_t take = length < maximum ? length : maximum;
        uint32_t frames = frameSize ? take / frameSize : 0;
        frames = frames < uint32_t(s->mFramesLeft > 0 ? s->mFramesLeft : 0)
            ? frames
            : uint32_t(s->mFramesLeft);
        if (frames == 0) {
            return 0;
        }
        *chunkSize = frames * frameSize;
        s->mFramesLeft -= int32_t(frames);
        if (s->mFramesLeft > 0) {
            return 1;
        }
        s->mStage = 2;
        return 2;
    }
    *chunkSize = length;
    return 2;
}

int AiffFormat::ParseDataFn(void* opaque, const uint8_t* data, uint32_t length,
    const uint8_t** block, uint32_t* blockBytes, uint32_t* blockFrames, uint8_t* isFirst,
    GenericFileInfo* info)
{
    auto* s = static_cast<State*>(opaque);
    if (s->mStage == 0) {
        double rate = 0.0;
        int32_t frames = 0, channels = 0, bits = 0;
        int header = ParseHeaderChunk(data, length, &rate, &frames, &channels, &bits);
        // The header stage succeeds only when the data ends exactly at the first sample.
        if (header > 0 && uint32_t(header) == length && (bits == 8 || bits == 16 || bits == 24)) {
            s->mStage = 1;
            s->mFramesLeft = frames;
            s->mChannels = uint8_t(channels);
            s->mBits = uint8_t(bits);
            *info = {float(rate), DecoderIdForBits(unsigned(bits)), uint32_t(channels), frames};
        } else {
            s->mStage = 2;
            *info = {0.0f, 0, 0, -1};
        }
        return 0;
    }
    if (s->mStage == 1) {
        uint32_t frameSize = uint32_t(s->mBits / 8) * s->mChannels;
        uint32_t frames = frameSize ? length / frameSize : 0;
        frames = frames < uint32_t(s->mFramesLeft) ? frames : uint32_t(s->mFramesLeft);
        if (frames == 0) {
            return s->mFramesLeft;
        }
        *block = data;
        *blockBytes = frames * frameSize;
        *blockFrames = frames;
        *isFirst = s->mFirstHandedOut ? 0 : 1;
        s->mFirstHandedOut = 1;
        s->mFramesLeft -= int32_t(frames);
        if (s->mFramesLeft > 0) {
            return s->mFramesLeft;
        }
        s->mStage = 2;
        return 2;
    }
    return 2;
}

const GenericFormatDesc AiffFormat::sGenericFormatDesc
    = {nullptr, &AiffFormat::IdentifyFn, &AiffFormat::ParseChunkFn, &AiffFormat::ParseDataFn,
        FourCc("AIFF"), 12, sizeof(AiffFormat::State)};

} // namespace Qorv::Audio::Core
