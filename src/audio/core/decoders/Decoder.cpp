/*
 * Shared machinery behind every decoder instance. The player fills block records in the instance's
 * ring through NextFreeBlock and CommitBlock. Each kind's decode callback takes records at the
 * read index through DecoderInput, and DecodeImpl frees them at the output index once their
 * samples are handed out. Three uint8_t indices walk the same ring modulo mRingSize, and a record
 * whose mEndSample is 0 is free. DecoderInput pins a BufferReference only around each decode call,
 * so the owner's swap can run between calls. DestroyDecoder undoes what the factory allocated.
 */
#include "audio/core/decoders/Decoder.h"

#include "audio/core/System.h"

#include <cstring>

namespace Qorv::Audio::Core {

// The factory placement-constructs this base in zeroed memory; Ring and Staging are byte offsets
// from mpState, which points at the instance itself.
Decoder::Decoder(System* system, void (*release)(Decoder*), unsigned channels)
    : mpSystem(system)
    , mpState(this)
    , mpRelease(release)
    , mChannels(uint8_t(channels))
{
}

// Kinds with no hardware nodes answer 0 and write 0 to count; a null count is allowed.
unsigned Decoder::GetHwNodes(unsigned* count)
{
    if (count) {
        *count = 0;
    }
    return 0;
}

void Decoder::FeedEvent(unsigned char) { }

DecoderInputBlock* Decoder::NextFreeBlock() const
{
    // A record is free only while mEndSample is 0, and FreeRecord sets that once its samples are
    // out, so a full ring answers null until output moves on.
    DecoderInputBlock* block = &Ring()[mWriteIndex];
    return block->mEndSample == 0 ? block : nullptr;
}

void Decoder::CommitBlock()
{
    DecoderInputBlock* block = &Ring()[mWriteIndex];
    // The kind is fed before the index moves, so it sees the index of the record just committed.
    FeedEvent(mWriteIndex);
    // On an empty ring the output index sits on this record, so output starts at its skipped start
    // samples: mStartSample 100 gives position 100.
    if (mWriteIndex == mOutputIndex) {
        mOutputPosition = block->mStartSample;
    }
    // The factory keeps mRingSize within 1..255, so the index stays in range: size 4, index 3
    // wraps to 0.
    mWriteIndex = uint8_t((mWriteIndex + 1) % mRingSize);
}

DecoderInputBlock* DecoderInput::TakeNextBlock(Decoder* decoder)
{
    // The record stays filled after this; only FreeRecord, through the output index, clears it.
    DecoderInputBlock* block = &decoder->Ring()[decoder->mReadIndex];
    decoder->mReadIndex = uint8_t((decoder->mReadIndex + 1) % decoder->mRingSize);
    return block;
}

void DecoderInput::Begin(const DecoderInputBlock* block)
{
    mpHandle = block->mpInputHandle;
    mAddress = block->mData;
    mRemaining = block->mEndSample;
    // A negative byte count is taken as zero, so reads see no data.
    mBytesLeft = block->mDataSize > 0 ? block->mDataSize : 0;
}

const uint8_t* DecoderInput::Pin()
{
    // Without a handle the address is absolute and nothing is pinned.
    if (!mpHandle) {
        return reinterpret_cast<const uint8_t*>(mAddress);
    }
    // Only the outermost pin pins the reference, which refreshes mpBuffer; nested pins just count.
    if (mpHandle->mPinCount == 0 && mpHandle->mpReference) {
        mpHandle->mpReference->Pin(mpHandle);
    }
    mpHandle->mPinCount++;
    return mpHandle->mpBuffer + mAddress;
}

void DecoderInput::Unpin()
{
    // An unpin without a matching pin does nothing, so the count never underflows.
    if (!mpHandle || mpHandle->mPinCount == 0) {
        return;
    }
    // The last unpin releases the reference, where a pending swap may run.
    if (--mpHandle->mPinCount == 0 && mpHandle->mpReference) {
        mpHandle->mpReference->Unpin();
    }
}

namespace {

void FreeRecord(Decoder* decoder)
{
    DecoderInputBlock* ring = decoder->Ring();
    // Clearing mEndSample hands the record back to NextFreeBlock; output then starts at the next
    // record's mStartSample.
    ring[decoder->mOutputIndex].mEndSample = 0;
    decoder->mOutputIndex = uint8_t((decoder->mOutputIndex + 1) % decoder->mRingSize);
    decoder->mOutputPosition = ring[decoder->mOutputIndex].mStartSample;
}

void CopyRows(const SampleBuffer* from, unsigned fromIndex, SampleBuffer* to, unsigned toIndex,
    unsigned count, unsigned channels)
{
    for (unsigned c = 0; c < channels; ++c) {
        std::memcpy(to->Channel(c) + toIndex, from->Channel(c) + fromIndex, count * sizeof(float));
    }
}

} // namespace

int DecoderBaseModule::DecodeImpl(Decoder* decoder, SampleBuffer* out, int count)
{
    // A count below 1 answers 0 without touching the ring.
    if (count < 1) {
        return 0;
    }
    return decoder->mFramed ? DecodeFramed(decoder, out, count)
                            : DecodeUnframed(decoder, out, count);
}

int DecoderBaseModule::DecodeUnframed(Decoder* decoder, SampleBuffer* out, int count)
{
    int produced = 0;
    while (produced < count) {
        DecoderInputBlock& block = decoder->Ring()[decoder->mOutputIndex];
        if (block.mEndSample == 0) {
            break;
        }
        int k = count - produced;
        int left = block.mEndSample - decoder->mOutputPosition;
        // k is the smaller of what is still asked and what is left: asked 256, produced 100, end
        // 1000, position 950 gives k 50.
        k = k < left ? k : left;
        if (k > 0) {
            SampleBuffer piece = *out;
            // The callback writes from its index 0 into a copy of out whose data starts produced
            // samples further on.
            piece.mpData = out->mpData + produced;
            decoder->mpDecode(decoder, &piece, k);
        }
        decoder->mOutputPosition += k > 0 ? k : 0;
        produced += k > 0 ? k : 0;
        // A used-up record is freed so the loop moves on; reaching a free record ends the call
        // short.
        if (decoder->mOutputPosition >= block.mEndSample) {
            FreeRecord(decoder);
        }
    }
    return produced;
}

int DecoderBaseModule::DecodeFramed(Decoder* decoder, SampleBuffer* out, int count)
{
    SampleBuffer* staging = decoder->Staging();
    unsigned channels = decoder->mChannels;
    int produced = 0;
    // Copies n staged samples from the unread tail, which starts at mCount - mStagedLeft. When the
    // record is used up, any staged rest is dropped with it.
    auto handOut = [&](int n) {
        CopyRows(staging, staging->mCount - decoder->mStagedLeft, out, unsigned(produced),
            unsigned(n), channels);
        decoder->mStagedLeft = uint16_t(decoder->mStagedLeft - n);
        decoder->mOutputPosition += n;
        produced += n;
        if (decoder->mOutputPosition >= decoder->Ring()[decoder->mOutputIndex].mEndSample) {
            decoder->mStagedLeft = 0;
            FreeRecord(decoder);
        }
    };
    // Leftovers from the previous call go first. For example, a 640-sample frame pulled 256 at a
    // time hands out 256 and leaves 384 staged.
    if (decoder->mStagedLeft > 0) {
        int n = decoder->mStagedLeft < count ? decoder->mStagedLeft : count;
        handOut(n);
    }
    while (produced < count && decoder->Ring()[decoder->mOutputIndex].mEndSample != 0) {
        int want = count - produced;
        want = want < staging->mStride ? want : staging->mStride;
        int r = decoder->mpDecode(decoder, staging, want);
        if (r <= 0) {
            break; // nothing decodable: end this call rather than spin
        }
        int left = decoder->Ring()[decoder->mOutputIndex].mEndSample - decoder->mOutputPosition;
        int valid = r < left ? r : left;
        // Staged samples are clipped to the record's end and the stride: r 640 with 300 left
        // stages 300.
        valid = valid < staging->mStride ? valid : staging->mStride;
        staging->mCount = uint16_t(valid);
        decoder->mStagedLeft = uint16_t(valid);
        int n = valid < count - produced ? valid : count - produced;
        handOut(n);
    }
    return produced;
}

void DestroyDecoder(Decoder* decoder)
{
    if (!decoder) {
        return;
    }
    // The system is read first because the decoder's own memory is freed last; the release event
    // runs while the kind's state is still intact.
    System* system = decoder->mpSystem;
    if (decoder->mpRelease) {
        decoder->mpRelease(decoder);
    }
    if (decoder->mpBlockStorage) {
        system->Free(decoder->mpBlockStorage);
        decoder->mpBlockStorage = nullptr;
    }
    decoder->~Decoder();
    system->Free(decoder);
}

} // namespace Qorv::Audio::Core
