/*
 * Decodes MPEG audio layer III frames, one per DecodeEvent call. Decode reads the header and side
 * info through mBits over the frame, appends the frame's main data to the ring, then reads each
 * granule and channel through a second reader over the ring. A frame that Decode fails comes out
 * as zeros, and the input still advances past it.
 */
#include "audio/core/decoders/layer3/Layer3Dec.h"

#include "audio/core/AudioTypes.h"
#include "audio/core/decoders/DecoderKinds.h"

#include <cstring>

namespace Qorv::Audio::Core {

unsigned Layer3Dec::GetSize(unsigned, unsigned* alignment)
{
    *alignment = 16;
    return sizeof(Layer3Dec);
}

int Layer3Dec::CreateInstanceEvent(Decoder* memory)
{
    auto* self = Decoder::Construct<Layer3Dec>(memory);
    self->mChannelCount = uint8_t(self->mChannels);
    return self->AllocateState(self->mpSystem, self->mChannels) ? 1 : 0;
}

void Layer3Dec::ResetReservoir()
{
    mWriteIndex = 0;
    mReadBit = 0;
    mAppended = 0;
    mAvailable = 0;
}

int Layer3Dec::GetHeader()
{
    if (mInput.mBytesLeft < 4) {
        return -1;
    }
    const uint8_t* p = mpFrame;
    uint32_t word = uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
    Layer3Header header;
    if (!Layer3HeaderDecBase::ProcessHeader(word, &header)) {
        return -1;
    }
    mHeader = header;
    mFrameLength = header.mFrameLength;
    mLsf = header.mLsf;
    mMpeg1Rule = header.mMpeg1;
    mSfIndex = header.mSfIndex;
    mFrameMode = header.mMode;
    mModeExtension = header.mModeExtension;
    return 0;
}

int Layer3Dec::DecodeHeader()
{
    if (GetHeader() < 0) {
        return -1;
    }
    // The frame's reader never passes the frame or the record.
    uint32_t end = 4u + mFrameLength;
    uint32_t left = uint32_t(mInput.mBytesLeft);
    // Example: a frame length of 413 gives an end of 417; with only 300 bytes left the reader
    // stops at 300 and reads zeros after it.
    mBits.Init(mpFrame, 0xFFFFFFFFu, 0, end < left ? end : left);
    mBits.Skip(32);
    return 0;
}

bool Layer3Dec::ReadSideInfo(unsigned* mainDataBegin)
{
    unsigned channels = mHeader.mChannels;
    bool mpeg1 = mHeader.mMpeg1;
    *mainDataBegin = mBits.Get(mpeg1 ? 9 : 8);
    // Private bits: 5 or 3 for MPEG-1 mono or stereo, 1 or 2 at the lower sampling frequencies.
    mBits.Skip(mpeg1 ? (channels == 1 ? 5 : 3) : (channels == 1 ? 1 : 2));
    if (mpeg1) {
        for (unsigned ch = 0; ch < channels; ++ch) {
            for (unsigned g = 0; g < 4; ++g) {
                // The scfsi flags go to granule 1, whose scale factors may reuse granule 0's;
                // granule 0's flags are zeroed below.
                mGranule[1][ch].mScfsi[g] = uint8_t(mBits.Get(1));
            }
        }
    }
    bool valid = true;
    for (unsigned gr = 0; gr < (mpeg1 ? 2u : 1u); ++gr) {
        for (unsigned ch = 0; ch < channels; ++ch) {
            if (gr == 0) {
                std::memset(mGranule[0][ch].mScfsi, 0, 4);
            }
            // ReadGranuleInfo comes first so that it still runs after an earlier failure, and
            // every granule's fields get read.
            valid = ReadGranuleInfo(mBits, &mGranule[gr][ch]) && valid;
        }
    }
    return valid;
}

bool Layer3Dec::AppendMainData(uint32_t sideBytes)
{
    // A protection bit of 0 means a 16-bit CRC word comes before the side info.
    uint32_t skip = sideBytes + (mHeader.mProtection ? 0u : 2u);
    if (mFrameLength < skip || 4u + mFrameLength > uint32_t(mInput.mBytesLeft)) {
        return false;
    }
    const uint8_t* main = mpFrame + 4 + skip;
    uint32_t bytes = mFrameLength - skip;
    for (uint32_t i = 0; i < bytes; ++i) {
        mRing[(mWriteIndex + i) & (kRingBytes - 1)] = main[i];
    }
    mWriteIndex = (mWriteIndex + bytes) & (kRingBytes - 1);
    mAvailable += bytes;
    return true;
}

int Layer3Dec::Decode(float** out)
{
    if (DecodeHeader() < 0) {
        return -1;
    }
    unsigned channels = mHeader.mChannels;
    if (channels != mChannelCount || mHeader.mSamplesPerFrame != mSamplesPerFrame) {
        return -1; // the stream changed shape; the staging rows cannot take it
    }
    if (!mHeader.mProtection) {
        mBits.Skip(16);
    }
    unsigned mainDataBegin = 0;
    bool sideValid = ReadSideInfo(&mainDataBegin);
    uint32_t sideBytes = mHeader.mMpeg1 ? (channels == 1 ? 17 : 32) : (channels == 1 ? 9 : 17);
    uint32_t before = mAppended;
    if (!AppendMainData(sideBytes)) {
        return -1;
    }
    uint32_t p = (mReadBit + 7) / 8;
    // The main data starts at byte before minus mainDataBegin, and gap is that start's distance
    // from p. Example: before 500, p 480 and mainDataBegin 10 give a gap of 10 and a start of 490;
    // a negative gap points into bytes already read.
    int64_t gap = int64_t(before) - int64_t(p) - int64_t(mainDataBegin);
    mAppended += mFrameLength - sideBytes - (mHeader.mProtection ? 0u : 2u);
    // Taking 2048 from both the count and the read position keeps their difference and their ring
    // indices while bounding the numbers.
    if (p > kRingBytes) {
        mAppended -= kRingBytes;
        p -= kRingBytes;
        mReadBit = p * 8;
    }
    // These checks come after the append, so a failing frame's main data still reaches the ring
    // for later frames.
    if (!sideValid || gap < 0) {
        return -1;
    }
    Layer3BitReader main;
    main.Init(mRing, kRingBytes - 1, p + uint32_t(gap), mAppended);
    unsigned granules = mHeader.mMpeg1 ? 2 : 1;
    float* rows[2] = {out[0], channels > 1 ? out[1] : nullptr};
    int result = 0;
    for (unsigned gr = 0; gr < granules && result == 0; ++gr) {
        for (unsigned ch = 0; ch < channels; ++ch) {
            GranuleInfo* gi = &mGranule[gr][ch];
            uint32_t start = main.Position();
            ReadScaleFactors(main, ch, gi, mHeader.mMpeg1 && gr == 1);
            // The Huffman data ends part2_3_length bits after the point where the scale factors
            // began.
            if (!HuffmanDecode(main, gi, start + gi->mPart23Length, true)) {
                result = -1;
                break;
            }
            Dequantize(ch, gi);
        }
        if (result == 0) {
            // SharedProcessing fills kLines samples of each row, so the rows then move on to the
            // next granule.
            SharedProcessing(gr, rows);
            rows[0] += kLines;
            rows[1] = rows[1] ? rows[1] + kLines : nullptr;
        }
    }
    uint32_t end = main.Position();
    // The clamp keeps a reader that ran over from carrying mReadBit past the appended data.
    mReadBit = end < mAppended * 8 ? end : mAppended * 8;
    return result;
}

int Layer3Dec::DecodeEvent(Decoder* decoder, SampleBuffer* out, int)
{
    auto* self = static_cast<Layer3Dec*>(decoder);
    DecoderInput& input = self->mInput;
    bool fresh = false;
    // A used-up block brings the next one. A block that does not continue the stream restarts the
    // clearing count and sets both mPhase entries to 1, and its valid first header resets the
    // reservoir.
    if (input.mRemaining < 1) {
        const DecoderInputBlock* block = DecoderInput::TakeNextBlock(decoder);
        if (!block->mContinue) {
            fresh = true;
            self->mChannelsToClear = self->mChannelCount;
            self->mPhase[0] = self->mPhase[1] = 1;
        }
        input.Begin(block);
    }
    self->mpFrame = input.Pin();
    if (fresh && self->GetHeader() == 0) {
        self->mSamplesPerFrame = self->mHeader.mSamplesPerFrame;
        self->ResetReservoir();
    }
    float* rows[2] = {out->Channel(0), out->Channel(self->mChannels > 1 ? 1 : 0)};
    if (self->Decode(rows) < 0) {
        for (unsigned c = 0; c < self->mChannels; ++c) {
            std::memset(out->Channel(c), 0, self->mSamplesPerFrame * sizeof(float));
        }
    }
    input.Unpin();
    // Advances by the header plus the frame, at most to the input's end; after an invalid header,
    // mFrameLength still holds the previous frame's value.
    int32_t advance = int32_t(self->mFrameLength) + 4;
    advance = advance < input.mBytesLeft ? advance : input.mBytesLeft;
    input.mAddress += uintptr_t(advance);
    input.mBytesLeft -= advance;
    input.mRemaining -= self->mSamplesPerFrame;
    return self->mSamplesPerFrame;
}

DecoderDesc* Layer3DecDesc()
{
    static DecoderDesc desc {&Layer3Dec::GetSize, &Layer3Dec::CreateInstanceEvent, nullptr,
        &Layer3Dec::DecodeEvent, nullptr, FourCc("MP30"), 1152, 0};
    return &desc;
}

} // namespace Qorv::Audio::Core
