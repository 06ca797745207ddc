// The sound asset player's output: decodes the head request once per mixer pass.

#include "audio/core/sndplayer/SndPlayer1.h"

#include "audio/core/Mixer.h"
#include "audio/core/decoders/Decoder.h"

#include <cstring>

namespace Qorv::Audio::Core {

int SndPlayer1::Process(PlugIn* self, Mixer* mixer, bool)
{
    auto* player = static_cast<SndPlayer1*>(self);
    if (player->mDeclickCountdown > 0 && player->mbHadOutput) {
        player->Declick(mixer);
        return 1;
    }
    player->mDeclickCountdown = 0;
    return player->Output(mixer);
}

void SndPlayer1::Declick(Mixer* mixer)
{
    unsigned frames = mFramesWanted < mDeclickCountdown ? mFramesWanted : mDeclickCountdown;
    unsigned channels = mFormatChannels < 8 ? mFormatChannels : 8;
    for (unsigned c = 0; c < channels; ++c) {
        float* out = mixer->mCurrent.Channel(c);
        for (unsigned i = 0; i < frames; ++i) {
            unsigned k = kDeclickFrames - mDeclickCountdown + i;
            out[i] = mDeclickStart[c] * float(kDeclickFrames - 1 - k) / float(kDeclickFrames);
        }
    }
    mDeclickCountdown -= frames;
    if (mDeclickCountdown == 0) {
        mbHadOutput = false;
    }
    mixer->mFrames = frames;
    mixer->mChannels = channels;
    mixer->mSampleRate = mFormatRate;
}

void SndPlayer1::AdvanceHead()
{
    mReadIndex = uint8_t((mReadIndex + 1) % mMaxRequests);
    mPosition = 0;
    mbHadOutput = false;
    const RequestStatus& next = mpStatus[mReadIndex];
    if (next.mState == 1 || next.mState == 2 || next.mState == 3) {
        mNowHandle = next.mHandle;
        mNowRate = next.mSampleRate;
        mNowCount = next.mSampleCount;
    }
}

void SndPlayer1::MarkConsumed()
{
    while (mChunks[mConsumeIndex].mState == 1) {
        ChunkSlot& slot = mChunks[mConsumeIndex];
        Decoder* decoder = mpStatus[slot.mRequest].mpDecoder;
        if (decoder && decoder->Ring()[slot.mQueueIndex].mEndSample != 0) {
            break;
        }
        slot.mState = 2;
        mConsumeIndex = uint8_t((mConsumeIndex + 1) % kChunkSlots);
    }
}

int SndPlayer1::Output(Mixer* mixer)
{
    unsigned wanted = mFramesWanted;
    mixer->mFrames = 0;
    mixer->mChannels = mFormatChannels;
    mixer->mSampleRate = mFormatRate;
    for (;;) {
        RequestStatus& head = mpStatus[mReadIndex];
        if (head.mState == 0 || head.mState == 4) {
            return wanted == 0 ? 1 : 0;
        }
        if (head.mSampleCount == 0) {
            head.mState = 4;
            AdvanceHead();
            continue;
        }
        if (head.mState == 1) {
            return wanted == 0 ? 1 : 0;
        }
        if (head.mSampleRate != mFormatRate || head.mChannels != mFormatChannels) {
            // A new format: this pass carries none, the plug-ins after adapt.
            mFormatRate = head.mSampleRate;
            mFormatChannels = head.mChannels;
            mixer->mChannels = mFormatChannels;
            mixer->mSampleRate = mFormatRate;
            return 1;
        }
        break;
    }
    RequestStatus& head = mpStatus[mReadIndex];
    bool handedOver = false;
    for (unsigned i = mConsumeIndex; i != mFillIndex; i = (i + 1) % kChunkSlots) {
        handedOver = handedOver || mChunks[i].mState == 1;
    }
    if (!handedOver && mChunks[mConsumeIndex].mState != 1) {
        return wanted == 0 ? 1 : 0;
    }
    if (head.mStartTime != 0.0) {
        double delay = head.mStartTime - mixer->mTime;
        if (delay > 0.0) {
            double frames = delay * double(mixer->mMixerSampleRate);
            if (frames >= double(kFrameSamples)) {
                return wanted == 0 ? 1 : 0;
            }
            unsigned silence = unsigned(frames * double(mixer->mRateScale));
            if (silence > 0) {
                silence = silence < wanted ? silence : wanted;
                for (unsigned c = 0; c < head.mChannels; ++c) {
                    std::memset(mixer->mCurrent.Channel(c), 0, silence * sizeof(float));
                }
                mixer->mFrames = silence;
                return 1;
            }
        }
        head.mStartTime = 0.0;
    }
    Decoder* decoder = head.mpDecoder;
    const DecoderInputBlock& entry = decoder->Ring()[decoder->mOutputIndex];
    int left = entry.mEndSample - decoder->mOutputPosition;
    int ask = int(wanted) < left ? int(wanted) : left;
    int produced = 0;
    if (ask > 0) {
        SampleBuffer out = mixer->mCurrent;
        out.mChannels = head.mChannels;
        produced = DecoderBaseModule::DecodeImpl(decoder, &out, ask);
    }
    if (produced > 0) {
        mbHadOutput = true;
        for (unsigned c = 0; c < PlugIn::mOutputChannels && c < head.mChannels; ++c) {
            mpLastValues[c] = mixer->mCurrent.Channel(c)[produced - 1];
        }
    }
    mixer->mFrames = unsigned(produced);
    mixer->mChannels = head.mChannels;
    mixer->mSampleRate = head.mSampleRate;
    mNowHandle = head.mHandle;
    mNowRate = head.mSampleRate;
    mNowCount = head.mSampleCount;
    if (mPosition == 0) {
        mPosition = head.mSeekChunkStart + head.mSeekSkip;
    }
    mPosition += unsigned(produced);
    mChunks[mpClient->mpWork[mReadIndex].mChunkSlot].mConsumed += unsigned(produced);
    if (mPosition >= head.mSampleCount) {
        if (head.mLoopStart >= 0) {
            mPosition = uint32_t(head.mLoopStart);
        } else {
            head.mState = 4;
            MarkConsumed();
            AdvanceHead();
            return 1;
        }
    }
    MarkConsumed();
    return produced > 0 || wanted == 0 ? 1 : 0;
}

} // namespace Qorv::Audio::Core
