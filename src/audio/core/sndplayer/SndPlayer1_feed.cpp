// The sound asset player's feeding: a mixer timer hands the decoder of the
// head request its chunks and publishes the attributes.

#include "audio/core/sndplayer/SndPlayer1.h"

#include "audio/core/System.h"
#include "audio/core/Voice.h"
#include "audio/core/decoders/DecoderRegistry.h"

namespace Qorv::Audio::Core {

namespace {

// Reads four bytes as a big-endian 32-bit value.
uint32_t Big32(const uint8_t* p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

} // namespace

// The order matters: consumed chunks are freed first, so byte counts and slots are current before
// finished requests go, the attributes are published and Feed fills slots again. Nothing runs once
// the voice is expelled.
void SndPlayer1::TimerCallback(void* self, float)
{
    auto* player = static_cast<SndPlayer1*>(self);
    if (player->mpVoice->mState == Voice::kStateExpelled) {
        return;
    }
    player->ReleaseConsumedChunks();
    player->RemoveFinished();
    player->PublishAttributes();
    player->Feed();
}

void SndPlayer1::ReleaseConsumedChunks()
{
    // Frees slots in ring order and stops at the first slot not yet consumed, so a chunk consumed
    // out of order waits for the ones before it. The buffered count is held at 0 rather than
    // wrapping.
    while (mChunks[mReleaseIndex].mState == 2) {
        ChunkSlot& slot = mChunks[mReleaseIndex];
        RequestWork& w = mpClient->mpWork[slot.mRequest];
        w.mBytesBuffered = w.mBytesBuffered > slot.mBytes ? w.mBytesBuffered - slot.mBytes : 0;
        slot = {};
        mReleaseIndex = uint8_t((mReleaseIndex + 1) % kChunkSlots);
    }
}

void SndPlayer1::RemoveFinished()
{
    // Removes finished requests oldest first and stops at the first one not finished;
    // RemoveRequest sets the state to 0, which ends the loop.
    while (mpStatus[mRemoveIndex].mState == 4) {
        RemoveRequest(mRemoveIndex);
        mRemoveIndex = uint8_t((mRemoveIndex + 1) % mMaxRequests);
    }
}

void SndPlayer1::PublishAttributes()
{
    const RequestStatus& head = mpStatus[mReadIndex];
    // With nothing playing, the length 0 published here lets IsRequestDone report the current
    // handle as done.
    if (head.mState == 0 || head.mState == 4) {
        if (mpClient->mPendingPlays > 0) {
            mAttributes[0].SetFloat(mLastHandleSeen);
        } else {
            mAttributes[0].SetFloat(mpClient->mLastHandleIssued);
            mLastHandleSeen = mpClient->mLastHandleIssued;
        }
        mAttributes[1].SetDouble(0.0);
        mAttributes[2].SetDouble(0.0);
        return;
    }
    // Example: position 24000 at 48000 Hz publishes 0.5 s; a zero rate divides by 1 instead.
    double rate = head.mSampleRate > 0.0f ? double(head.mSampleRate) : 1.0;
    mAttributes[0].SetFloat(mNowHandle ? mNowHandle : head.mHandle);
    mAttributes[1].SetDouble(double(mPosition) / rate);
    mAttributes[2].SetDouble(double(head.mSampleCount) / rate);
}

bool SndPlayer1::ChunkFits(const RequestWork& work, const uint8_t* chunk, uint32_t bytes) const
{
    if (!work.mpImageEnd) {
        return true;
    }
    // Example: with 6 bytes left before the image end, an 8-byte chunk does not fit.
    return chunk < work.mpImageEnd && uint64_t(work.mpImageEnd - chunk) >= bytes;
}

const uint8_t* SndPlayer1::NextMemoryChunk(unsigned index, uint32_t* bytes, uint32_t* frames)
{
    RequestWork& w = mpClient->mpWork[index];
    // The step limit ends the walk after 4096 chunks, even when loop marks keep sending the cursor
    // back.
    for (int guard = 0; guard < 4096; ++guard) {
        const uint8_t* chunk = w.mpMemoryCursor;
        if (!chunk || !ChunkFits(w, chunk, 8)) {
            return nullptr;
        }
        // Version 0: a 4-byte size with its top bit masked off, then a frame count; sizes below 8
        // end the data.
        if (w.mVersion == 0) {
            uint32_t size = Big32(chunk) & 0x7FFFFFFF;
            if (size < 8 || !ChunkFits(w, chunk, size)) {
                return nullptr;
            }
            w.mpMemoryCursor = chunk + size;
            *bytes = size;
            *frames = Big32(chunk + 4);
            return chunk;
        }
        // Later versions: a tag in the first byte and a 24-bit size. 'E' jumps to the loop cursor,
        // and stops when that is the 'E' chunk itself; 'D' of at least 8 bytes is data; 'H', 'U'
        // and shorter 'D' chunks are skipped.
        uint8_t tag = chunk[0];
        uint32_t size = Big32(chunk) & 0xFFFFFF;
        if (size < 4 || !ChunkFits(w, chunk, size)) {
            return nullptr;
        }
        if (tag == 'E') {
            w.mpMemoryCursor = w.mpMemoryLoopCursor;
            if (w.mpMemoryCursor == chunk) {
                return nullptr;
            }
            continue;
        }
        w.mpMemoryCursor = chunk + size;
        if (tag == 'D' && size >= 8) {
            *bytes = size;
            *frames = Big32(chunk + 4);
            return chunk;
        }
        if (tag != 'H' && tag != 'U' && tag != 'D') {
            return nullptr; // an unknown tag ends the data
        }
    }
    return nullptr;
}

bool SndPlayer1::SubmitChunk(unsigned index, const uint8_t* chunk, uint32_t bytes, uint32_t frames,
    bool fresh, void* streamChunk)
{
    RequestStatus& s = mpStatus[index];
    RequestWork& w = mpClient->mpWork[index];
    ChunkSlot& slot = mChunks[mFillIndex];
    Decoder* decoder = s.mpDecoder;
    DecoderInputBlock* block = decoder ? decoder->NextFreeBlock() : nullptr;
    // On refusal nothing changes: the fill slot is busy, the decoder has no free block, or the
    // chunk holds no frames.
    if (slot.mState != 0 || !block || frames == 0) {
        return false;
    }
    *block = {nullptr, nullptr, reinterpret_cast<uintptr_t>(chunk + 8), 0, 0, int32_t(frames),
        int32_t(bytes - 8), uint8_t(fresh ? 0 : 1), 0};
    // Seek values ride only on the first chunk handed over after the request was set up.
    if (w.mbSeekPending) {
        block->mSeekData = reinterpret_cast<uintptr_t>(w.mpSeekData);
        block->mStartSample = int32_t(s.mSeekSkip);
        block->mSeekParameter = w.mDecoderSeekParameter;
        w.mbSeekPending = false;
    }
    // The slot keeps the decoder's write index as read before CommitBlock, along with the request
    // index that ReleaseConsumedChunks and RemoveRequest match on.
    slot = {streamChunk, w.mpStream, 0, bytes, decoder->mWriteIndex, uint8_t(index), 1};
    w.mChunkSlot = mFillIndex;
    decoder->CommitBlock();
    mFillIndex = uint8_t((mFillIndex + 1) % kChunkSlots);
    w.mSubmitted += frames;
    w.mBytesBuffered += bytes;
    mTickFrames += frames;
    return true;
}

bool SndPlayer1::StreamNextChunk(unsigned index, bool fresh)
{
    uint32_t bytes = 0, frames = 0;
    const uint8_t* chunk = NextMemoryChunk(index, &bytes, &frames);
    if (!chunk) {
        // The data ended before the header's sample count: end the request there.
        RequestStatus& s = mpStatus[index];
        RequestWork& w = mpClient->mpWork[index];
        // If some frames were handed over and there is no loop, the request is cut short there and
        // counted as fully handed over; if none were, a sample count of 0 makes Feed skip it.
        if (w.mSubmitted > s.mSeekChunkStart && s.mLoopStart < 0) {
            s.mSampleCount = w.mSubmitted;
            s.mState = 3;
        } else if (w.mSubmitted == s.mSeekChunkStart) {
            s.mSampleCount = 0;
        }
        return false;
    }
    return SubmitChunk(index, chunk, bytes, frames, fresh, nullptr);
}

// The decoder is made on first use. A missing decoder or channel count returns false, leaving the
// request queued for the next tick.
bool SndPlayer1::StartRequest(unsigned index)
{
    RequestStatus& s = mpStatus[index];
    RequestWork& w = mpClient->mpWork[index];
    if (!s.mpDecoder) {
        DecoderRegistry* registry = mpSystem->mpDecoderRegistry;
        uint32_t id = SndPlayerFileFormat::SndPlayerDecoderIndexToGuid(w.mCodecIndex);
        DecoderDesc* desc = registry && id ? registry->FindDecoder(id) : nullptr;
        if (!desc || s.mChannels == 0) {
            return false; // retried every tick
        }
        s.mpDecoder = DecoderRegistry::DecoderFactory(desc, s.mChannels, kChunkSlots, mpSystem);
        if (!s.mpDecoder) {
            return false;
        }
        s.mpDecoder->mpOwner = this;
    }
    return StreamNextChunk(index, w.mFreshStart != 0);
}

// Records where the loop begins, so HandleSampleEnd can rewind to it.
bool SndPlayer1::HandleLoopStart(unsigned index)
{
    RequestWork& w = mpClient->mpWork[index];
    w.mpMemoryLoopCursor = w.mpMemoryCursor;
    return StreamNextChunk(index, true);
}

// Without a loop the request is fully handed over; with one, feeding rewinds to the loop start, or
// to the data's beginning for loop start 0.
bool SndPlayer1::HandleSampleEnd(unsigned index)
{
    RequestStatus& s = mpStatus[index];
    RequestWork& w = mpClient->mpWork[index];
    if (s.mLoopStart < 0) {
        s.mState = 3;
        return true;
    }
    w.mSubmitted = uint32_t(s.mLoopStart);
    w.mpMemoryCursor = s.mLoopStart == 0 ? w.mpMemoryData : w.mpMemoryLoopCursor;
    return StreamNextChunk(index, true);
}

// Walks the queue from its head and stops at a free or finished slot. The per-tick budget is
// checked before each chunk, so a tick can overshoot 8192 frames by one chunk.
void SndPlayer1::Feed()
{
    mTickFrames = 0;
    for (unsigned n = 0; n < mMaxRequests; ++n) {
        unsigned index = (mReadIndex + n) % mMaxRequests;
        RequestStatus& s = mpStatus[index];
        if (s.mState == 0 || s.mState == 4) {
            break;
        }
        if (s.mSampleCount == 0) {
            continue;
        }
        RequestWork& w = mpClient->mpWork[index];
        bool next = false;
        while (mTickFrames <= kFramesPerTick && !next) {
            // A request already fully handed over ends this tick's feeding. One that reaches that
            // state during the tick sets next instead, and the walk moves on to the following
            // request.
            if (s.mState == 3 || mChunks[mFillIndex].mState != 0) {
                return;
            }
            if (s.mState == 1) {
                if (!StartRequest(index)) {
                    return;
                }
                s.mState = 2;
                continue;
            }
            bool handed;
            // Reaching a non-zero loop start records the loop cursor; loop start 0 is handled by
            // rewinding at the sample end instead.
            if (s.mLoopStart >= 0 && w.mSubmitted == uint32_t(s.mLoopStart) && s.mLoopStart != 0) {
                handed = HandleLoopStart(index);
            } else if (w.mSubmitted >= s.mSampleCount) {
                handed = HandleSampleEnd(index);
                next = s.mState == 3;
            } else {
                handed = StreamNextChunk(index, false);
            }
            if (!handed) {
                return;
            }
        }
    }
}

// Chunks still held by the decoder are marked consumed so they can be released. While RemoveAll
// runs, the release is left out because RemoveAll wipes every slot afterwards.
void SndPlayer1::RemoveRequest(unsigned index)
{
    RequestStatus& s = mpStatus[index];
    if (s.mpDecoder) {
        DestroyDecoder(s.mpDecoder);
        s.mpDecoder = nullptr;
    }
    for (ChunkSlot& slot : mChunks) {
        if (slot.mState == 1 && slot.mRequest == index) {
            slot.mState = 2;
        }
    }
    if (!mbStopping) {
        ReleaseConsumedChunks();
    }
    RequestWork& w = mpClient->mpWork[index];
    // Read before the slot is freed. The voice is ended only while it is active.
    bool endVoice = w.mEndVoice != 0;
    s.mState = 0;
    if (endVoice && mpVoice->mState == Voice::kStateActive) {
        mpVoice->StartEnding();
    }
}

} // namespace Qorv::Audio::Core
