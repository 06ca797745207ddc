/*
 * Implements a source plug-in that plays a ring of request slots, from 1 to 255 of them. Each slot
 * is either coded audio pulled from a client-made reader or a run of silence. EventEvent reserves
 * slots, hands out handles and builds readers in each slot's external memory, then posts commands
 * whose handlers queue the requests. Each System has one Shared timer that walks the listed
 * players and calls Service. Service returns consumed chunks, frees finished requests and feeds
 * reader chunks into per-request decoders. Process decodes the current request into the mixer
 * buffer. The indices mWrite, mFeed, mPlay and mRemove chase one another round the slot ring, and
 * mFill and mRelease do the same round the 20-entry chunk ring.
 */
#include "audio/core/sampleplayer/SamplePlayer.h"

#include "audio/core/FaultMonitor.h"
#include "audio/core/Mixer.h"
#include "audio/core/System.h"
#include "audio/core/Voice.h"
#include "audio/core/decoders/DecoderRegistry.h"
#include "audio/core/plugins/ParamTable.h"

#include <cmath>
#include <cstring>
#include <new>

namespace Qorv::Audio::Core {

const char* const SamplePlayer::spNameUnknown = "(unknown)";
const char* const SamplePlayer::spNameEmpty = "";

namespace {

// Key under which the one Shared object per System is stored and looked up.
constexpr uint32_t kSharedId = 0x53615030; // "SaP0"

ParamDesc sParams[] = {
    InParam(Param::kTypeInt, 1.0, 1.0, 255.0), // max requests
    OutParam(Param::kTypeFloat, 0.5, 0.0, 4194304.0), // current request
    OutParam(Param::kTypeFloat, 0.0, -1.0, 4194304.0), // position
    OutParam(Param::kTypeFloat, 0.0, -1.0, 4194304.0), // length
    OutParam(Param::kTypeFloat, 0.0, -1.0, 4194304.0), // time remaining
    OutParam(Param::kTypeFloat, 0.0, 0.0, 1.0), // progress
    OutParam(Param::kTypePointer, 0.0), // asset name
    OutParam(Param::kTypeFloat, 0.0, 0.0, 192000.0), // sample rate
    OutParam(Param::kTypeUint, 0.0), // decoder id
    OutParam(Param::kTypeInt, 0.0, 0.0, 64.0), // channels
    InParam(Param::kTypePointer, 0.0), // 10 play: reader factory
    InParam(Param::kTypeFloat, 0.0, 0.0, 4194304.0), // start time
    InParam(Param::kTypeFloat, 0.0, 0.0, 4194304.0), // seek time
    InParam(Param::kTypeBool, 0.0), // force loop
    OutParam(Param::kTypeFloat, 0.0, 0.0, 4194304.0), // request handle
    InParam(Param::kTypeFloat, 0.0, 0.0, 4194304.0), // 15 delay time
    OutParam(Param::kTypeFloat, 0.0, 0.0, 4194304.0), // request handle
    InParam(Param::kTypeFloat, 0.0, 0.0, 4194304.0), // 17 is-done handle
    OutParam(Param::kTypeBool, 0.0), // done
    OutParam(Param::kTypeBool, 0.0), // 19 idle
    OutParam(Param::kTypeFloat, 0.0, 0.0, 4194304.0), // idle time
    InParam(Param::kTypeFloat, 0.0, 0.0, 4194304.0), // 21 buffer handle
    OutParam(Param::kTypeInt, 0.0, 0.0, 2147483647.0), // bytes
    OutParam(Param::kTypeBool, 0.0), // fully buffered
    OutParam(Param::kTypeFloat, 0.0), // 24 max request handle
    OutParam(Param::kTypeFloat, 1.0, 1.0, 255.0), // slots
    OutParam(Param::kTypeFloat, 0.0), // free slots
    OutParam(Param::kTypeFloat, 0.0), // high water
    InParam(Param::kTypeFloat, 0.0, 0.0, 4194304.0), // 28 modify handle
    InParam(Param::kTypeFloat, 0.0, 0.0, 4194304.0), // relative start time
};
// Each pair's first number counts the consecutive sParams entries of one event, in Event order:
// play uses 10–14, delay 15–16, expel and stop none, is-done 17–18, idle 19–20, buffer 21–23,
// queue details 24–27, modify 28–29.
const EventDesc sEvents[]
    = {{5, 0}, {2, 0}, {0, 0}, {0, 0}, {2, 0}, {2, 0}, {3, 0}, {4, 0}, {2, 0}};

PlugInDescRunTime sDesc = [] {
    PlugInDescRunTime d = KindDesc("SamplePlayer", FourCc("SaP0"), kStageSource,
        &SamplePlayer::GetSize, &SamplePlayer::CreateInstance, &SamplePlayer::PreProcess,
        &SamplePlayer::Process, sParams, 1, 9, sEvents, 9);
    d.mKindFlag1 = 1;
    d.mKindFlags = 1;
    return d;
}();

// One per System; the timer's user data points back at this object, and mpHead starts the list of
// players the timer services.
struct Shared {
    TimerHandle mTimer;
    SamplePlayer* mpHead = nullptr;
};

struct RequestCommand {
    CommandHandler mpHandler;
    SamplePlayer* mpPlayer;
    float mHandle;
    double mValue; // start time (play) or delay
    float mSeek;
};

struct PlayerCommand {
    CommandHandler mpHandler;
    SamplePlayer* mpPlayer;
    double mStartTime;
    float mHandle;
};

// Clamps the creation parameter to 1..255 and gives 1 for null params, so 0 gives 1 and 300 gives
// 255.
unsigned Slots(const Param* params)
{
    int n = params ? params[0].GetInt() : 1;
    return unsigned(n < 1 ? 1 : n > 255 ? 255 : n);
}

// Returns the System's existing Shared, or makes one and registers both its timer and the shared
// object; if either registration fails, everything done so far is unwound and null is returned.
Shared* GetSharedData(System* system)
{
    if (auto* shared = static_cast<Shared*>(system->GetSharedObject(kSharedId))) {
        return shared;
    }
    void* memory = system->Alloc("Qorv::Audio::Core::SamplePlayer shared", sizeof(Shared), 16);
    if (!memory) {
        return nullptr;
    }
    auto* shared = new (memory) Shared();
    shared->mTimer.mpCallback = &SamplePlayer::TimerCallback;
    shared->mTimer.mpUserData = shared;
    shared->mTimer.mpName = "SamplePlayer";
    if (!system->mTimerManager.AddTimer(&shared->mTimer, kTimerStageAfterCommands, true)
        || !system->AddSharedObject(kSharedId, shared, &SamplePlayer::SharedDataReleaseFn)) {
        system->mTimerManager.RemoveTimer(&shared->mTimer);
        shared->~Shared();
        system->Free(memory);
        return nullptr;
    }
    return shared;
}

} // namespace

PlugInDescRunTime* SamplePlayer::GetPlugInDescRunTime()
{
    return &sDesc;
}

unsigned SamplePlayer::GetSize(const PlugInConfig1* config)
{
    // The request array sits right after the object, rounded up to 16 bytes, so the allocation
    // grows by one RequestInternal per slot.
    return RoundUp(sizeof(SamplePlayer), 16) + Slots(config->mpParams) * sizeof(RequestInternal);
}

SamplePlayer::SamplePlayer(const PlugInSetup& setup, unsigned slots)
    : PlugIn(setup)
    , mSlots(slots)
    , mFreeSlots(int32_t(slots))
{
    InitAttributes(mAttributes);
    // Points at the tail that GetSize reserved; the layout here must match that size calculation.
    mpRequests = reinterpret_cast<RequestInternal*>(
        reinterpret_cast<uint8_t*>(this) + RoundUp(sizeof(SamplePlayer), 16));
    std::memset(static_cast<void*>(mpRequests), 0, slots * sizeof(RequestInternal));
    mOutputChannels = setup.mOutputChannels;
    mOutputRate = mpSystem->GetMixerSampleRate();
}

bool SamplePlayer::CreateInstance(PlugIn* memory, const Param* params)
{
    // Construction happens before the shared data and external block exist, so a false return can
    // leave a constructed player with mpExternal still null.
    SamplePlayer* player = PlugIn::Construct<SamplePlayer>(memory, Slots(params));
    System* system = player->mpSystem;
    if (!GetSharedData(system)) {
        return false;
    }
    // Kept apart from the internal array; each entry carries a 16-byte-aligned 256-byte area in
    // which the factory builds the reader.
    size_t bytes = player->mSlots * sizeof(RequestExternal);
    void* block = system->Alloc("Qorv::Audio::Core::SamplePlayer requests", bytes, 16);
    if (!block) {
        return false;
    }
    std::memset(block, 0, bytes);
    player->mpExternal = static_cast<RequestExternal*>(block);
    return true;
}

void SamplePlayer::SharedDataReleaseFn(System* system, void* object, uint32_t)
{
    auto* shared = static_cast<Shared*>(object);
    system->mTimerManager.RemoveTimer(&shared->mTimer);
    shared->~Shared();
    system->Free(shared);
}

void SamplePlayer::Join()
{
    // mbListed makes Join idempotent; it relies on CreateInstance having created Shared.
    if (mbListed) {
        return;
    }
    auto* shared = static_cast<Shared*>(mpSystem->GetSharedObject(kSharedId));
    mpNextListed = shared->mpHead;
    shared->mpHead = this;
    mbListed = true;
}

void SamplePlayer::Leave()
{
    auto* shared = static_cast<Shared*>(mpSystem->GetSharedObject(kSharedId));
    // A missing Shared just skips the walk, and mbListed is cleared either way.
    for (SamplePlayer** link = shared ? &shared->mpHead : nullptr; link && *link;
         link = &(*link)->mpNextListed) {
        if (*link == this) {
            *link = mpNextListed;
            break;
        }
    }
    mbListed = false;
}

void SamplePlayer::TimerCallback(void* object, float)
{
    auto* shared = static_cast<Shared*>(object);
    SamplePlayer* player = shared->mpHead;
    while (player) {
        // The next pointer is taken first because Service can call Leave and unlink this player
        // mid-walk.
        SamplePlayer* next = player->mpNextListed;
        player->Service();
        player = next;
    }
}

bool SamplePlayer::Idle() const
{
    // Idle means no plays are pending, feeding has caught up with writing, the slot at mFeed is
    // free and all 20 chunks are back.
    return mPendingPlays == 0 && mFeed == mWrite && mpRequests[mFeed].mState == 0
        && mFreeChunks == kChunkSlots;
}

void SamplePlayer::Service()
{
    // Chunks are returned strictly in ring order, so one not yet consumed holds back every later
    // one.
    while (mChunks[mRelease].mState == 3) {
        Chunk& c = mChunks[mRelease];
        RequestExternal& e = mpExternal[c.mRequest];
        if (e.mpReader) {
            e.mpReader->ReleaseChunk(&c.mInfo);
        }
        e.mDecoderBytes -= c.mInfo.mBytes;
        c.mState = 0;
        mFreeChunks++;
        mRelease = uint8_t((mRelease + 1) % kChunkSlots);
    }
    // FreeRequest moves mRemove to the next index, so this frees a run of consecutive finished
    // slots.
    while (mpRequests[mRemove].mState == 4) {
        FreeRequest(mRemove);
    }
    FeedDecoders();
    // A priority change goes only to readers from mFeed up to mWrite, the requests still being fed
    // or queued.
    if (mpVoice->mPriority != mLastPriority) {
        mLastPriority = mpVoice->mPriority;
        for (unsigned i = mFeed; i != mWrite; i = (i + 1) % mSlots) {
            if (mpExternal[i].mpReader) {
                mpExternal[i].mpReader->SetPriority(mLastPriority);
            }
        }
    }
    if (Idle()) {
        // Publishing last handle plus 0.5 marks every issued handle as past; with last handle 3
        // the attribute becomes 3.5, so a query for handle 3 sees 3 < 3.5.
        mAttributes[0].SetFloat(mLastHandle + 0.5f);
        if (mbExpelWhenIdle) {
            mpVoice->StartEnding();
            Leave();
        }
    }
}

void SamplePlayer::FeedDecoders()
{
    // Feeding stops when the chunk ring is full, when the slot at mFeed is neither queued nor
    // started, or when a reader answers 1, not yet.
    while (mFreeChunks > 0) {
        RequestInternal& r = mpRequests[mFeed];
        RequestExternal& e = mpExternal[mFeed];
        if (r.mState != 1 && r.mState != 2) {
            return;
        }
        // Delay requests have no reader; they take the output format and go straight to fully fed.
        if (r.mbDelay && r.mState == 1) {
            r.mSampleRate = mOutputRate;
            r.mChannels = mOutputChannels;
            r.mState = 3;
            mFeed = uint8_t((mFeed + 1) % mSlots);
            continue;
        }
        if (r.mState == 1) {
            SampleAssetInfo info {};
            int answer = e.mpReader->GetAssetInfo(&info);
            if (answer == 1) {
                return;
            }
            DecoderRegistry* registry = mpSystem->mpDecoderRegistry;
            DecoderDesc* desc = registry ? registry->FindDecoder(info.mDecoderId) : nullptr;
            // For example, a 6-channel asset on a 2-channel output is refused, as is a rate below
            // 4000 Hz or an unknown decoder id.
            bool refused = answer != 0 || info.mChannels < 1 || info.mChannels > 64
                || info.mChannels > mOutputChannels || info.mSampleRate < 4000.0f
                || info.mSampleRate > 200000.0f || !desc;
            if (answer != 0 && info.mChannels == 0) {
                FaultMonitor::RecordWarning();
            }
            if (!refused) {
                r.mpDecoder
                    = DecoderRegistry::DecoderFactory(desc, info.mChannels, kChunkSlots, mpSystem);
                refused = !r.mpDecoder;
            }
            // A refused request becomes fully fed with no samples, so ProduceSamples retires it
            // straight away.
            if (refused) {
                r.mDecoderStatus = 255;
                r.mSampleRate = 0.0f;
                r.mSampleCount = 0;
                r.mChannels = 1;
                e.mpReader->Release();
                e.mpReader = nullptr;
                r.mState = 3;
                mFeed = uint8_t((mFeed + 1) % mSlots);
                continue;
            }
            r.mpName = info.mpName ? info.mpName : spNameUnknown;
            r.mSampleRate = info.mSampleRate;
            r.mSampleCount = info.mSampleCount;
            r.mChannels = info.mChannels;
            r.mDecoderId = info.mDecoderId;
            r.mDecoderStatus = 0;
            e.mFileSize = info.mFileSize;
            r.mState = 2;
        }
        EncodedChunkInfo chunk {};
        int answer = e.mpReader->NextChunk(&chunk);
        if (answer == 1) {
            return;
        }
        if (answer == 0) {
            SubmitChunk(mFeed, chunk);
            continue;
        }
        // End of a section asks for the next one: answer 0 loops back to read its chunks, and any
        // other answer but 1 ends this request's feeding.
        SampleSectionInfo section {};
        int next = e.mpReader->NextSection(&section);
        if (next == 1) {
            return;
        }
        if (next != 0) {
            r.mState = 3;
            mFeed = uint8_t((mFeed + 1) % mSlots);
        }
    }
}

void SamplePlayer::SubmitChunk(unsigned request, const EncodedChunkInfo& chunk)
{
    RequestInternal& r = mpRequests[request];
    RequestExternal& e = mpExternal[request];
    DecoderInputBlock* block = r.mpDecoder->NextFreeBlock();
    if (!block) {
        return;
    }
    *block = {nullptr, nullptr, reinterpret_cast<uintptr_t>(chunk.mpData), 0, 0, chunk.mFrames,
        chunk.mBytes, chunk.mContinue, 0};
    // Records the decoder's write index and owning request so the chunk can be handed back to the
    // right reader later.
    mChunks[mFill] = {chunk, r.mpDecoder->mWriteIndex, uint8_t(request), 1};
    r.mpDecoder->CommitBlock();
    mFill = uint8_t((mFill + 1) % kChunkSlots);
    mFreeChunks--;
    e.mDecoderBytes += chunk.mBytes;
    e.mBytesHanded += chunk.mBytes;
    e.mFramesHanded += chunk.mFrames;
    // Scales the frames-per-byte seen so far to the whole file: 44100 frames from 88200 bytes,
    // with a 882000-byte file at 44100 Hz, gives 10 seconds.
    if (e.mFileSize > 0 && e.mBytesHanded > 0 && r.mSampleRate > 0.0f) {
        r.mEstimatedLength = float(
            double(e.mFramesHanded) * e.mFileSize / (double(r.mSampleRate) * e.mBytesHanded));
    }
}

void SamplePlayer::Publish(const RequestInternal* r)
{
    // With no request, only the handle, progress and name are reset.
    if (!r) {
        mAttributes[0].SetFloat(mLastHandle + 0.5f);
        mAttributes[4].SetFloat(1.0f);
        mAttributes[5].SetPointer(spNameEmpty);
        return;
    }
    // Length is -1 when the rate is unknown; 96000 samples at 48000 Hz is 2 s, and 24000 played
    // gives position 0.5, remaining 1.5 and progress 0.25.
    float length = r->mSampleRate > 0.0f ? float(r->mSampleCount) / r->mSampleRate : -1.0f;
    float position = r->mSampleRate > 0.0f ? float(r->mPlayed) / r->mSampleRate : 0.0f;
    mAttributes[0].SetFloat(r->mHandle);
    mAttributes[1].SetFloat(position);
    mAttributes[2].SetFloat(length);
    mAttributes[3].SetFloat(
        length < 0.0f ? -1.0f : (length - position > 0.0f ? length - position : 0.0f));
    mAttributes[4].SetFloat(length > 0.0f ? position / length : 1.0f);
    mAttributes[5].SetPointer(r->mpName ? r->mpName : spNameUnknown);
    mAttributes[6].SetFloat(r->mSampleRate);
    mAttributes[7].SetUint(r->mDecoderId);
    mAttributes[8].SetInt(int32_t(r->mChannels));
    // ProduceSamples compares against mPublished to spot a new request.
    mPublished = r->mHandle;
}

int SamplePlayer::ProduceSamples(Mixer* mixer)
{
    unsigned wanted = mFramesWanted;
    mixer->mFrames = 0;
    mixer->mChannels = mOutputChannels;
    mixer->mSampleRate = mOutputRate;
    RequestInternal* r = &mpRequests[mPlay];
    // Retires fully fed requests whose samples are all played before choosing the one to render.
    while (r->mState == 3 && r->mPlayed >= r->mSampleCount) {
        r->mState = 4;
        mPlay = uint8_t((mPlay + 1) % mSlots);
        r = &mpRequests[mPlay];
    }
    unsigned produced = 0;
    if ((r->mState == 2 || r->mState == 3) && wanted > 0) {
        // On a new handle or channel count, this call only publishes and switches channels,
        // returning 1 with zero frames; audio starts on the next call in the new format.
        if (r->mHandle != mPublished || r->mChannels != mOutputChannels) {
            Publish(r);
            mOutputChannels = r->mChannels;
            mixer->mChannels = mOutputChannels;
            return 1;
        }
        // A future start pads with silence: 0.01 s ahead at 48000 Hz with rate scale 1 gives 480
        // silent frames of 512 wanted, and a delay covering the whole call returns 0.
        double delay = r->mStartTime - mixer->mTime;
        unsigned silent = 0;
        if (delay > 0.0) {
            double frames = delay * mixer->mMixerSampleRate * mixer->mRateScale;
            if (frames >= double(wanted)) {
                return 0;
            }
            silent = unsigned(frames);
        }
        for (unsigned c = 0; c < mOutputChannels; ++c) {
            std::memset(mixer->mCurrent.Channel(c), 0, wanted * sizeof(float));
        }
        produced = silent;
        int left = r->mSampleCount - r->mPlayed;
        // Takes the smaller of the frames left after the silence and the samples still unplayed.
        int take = int(wanted - silent) < left ? int(wanted - silent) : left;
        if (r->mpDecoder && take > 0) {
            float discard[256 * 8];
            // Skipped frames are decoded into scratch 256 at a time, with at most 8 channels; if
            // the decoder yields nothing, the rest of the skip is dropped so the loop ends.
            while (r->mSkip > 0) {
                int n = r->mSkip < 256 ? r->mSkip : 256;
                SampleBuffer scratch {
                    mpSystem, discard, 0, 256, uint8_t(r->mChannels > 8 ? 8 : r->mChannels)};
                int got = DecoderBaseModule::DecodeImpl(r->mpDecoder, &scratch, n);
                r->mSkip -= got > 0 ? got : r->mSkip;
            }
            SampleBuffer out = mixer->mCurrent;
            // Decoding starts after the silent lead-in.
            out.mpData += silent;
            out.mChannels = uint8_t(r->mChannels);
            take = DecoderBaseModule::DecodeImpl(r->mpDecoder, &out, take);
        }
        r->mPlayed += take > 0 ? take : 0;
        produced += unsigned(take > 0 ? take : 0);
        if (produced > 0) {
            mbHadOutput = true;
            // Keeps the last sample of up to 8 channels, which a later declick fades out.
            for (unsigned c = 0; c < mOutputChannels && c < 8; ++c) {
                mLastValues[c] = mixer->mCurrent.Channel(c)[produced - 1];
            }
            mLastOutputTime = mixer->mTime;
            mLastOutputFrames = produced;
        }
        if (r->mPlayed >= r->mSampleCount && r->mState == 3) {
            r->mState = 4;
            mPlay = uint8_t((mPlay + 1) % mSlots);
        }
        Publish(r);
    }
    if (mDeclick > 0) {
        unsigned frames = wanted < mDeclick ? wanted : mDeclick;
        for (unsigned c = 0; c < mOutputChannels && c < 8; ++c) {
            float* out = mixer->mCurrent.Channel(c);
            for (unsigned k = 0; k < frames; ++k) {
                // The factor is (mDeclick - k - 1) / 16, so with mDeclick 16 it runs from 15/16 at
                // k 0 down to 0 at k 15, added to decoded frames and replacing the rest.
                float ramp = mLastValues[c] * float(16 - (16 - mDeclick) - k - 1) / 16.0f;
                out[k] = k < produced ? out[k] + ramp : ramp;
            }
        }
        produced = produced > frames ? produced : frames;
        mDeclick -= frames;
    }
    mixer->mFrames = produced;
    // Returns 1 when frames were made or none were wanted, and 0 otherwise.
    return produced > 0 || wanted == 0 ? 1 : 0;
}

unsigned SamplePlayer::PreProcess(PlugIn* self, Mixer*, bool, unsigned frames)
{
    // Stores the frame count that the following Process call renders.
    static_cast<SamplePlayer*>(self)->mFramesWanted = frames;
    return 0;
}

int SamplePlayer::Process(PlugIn* self, Mixer* mixer, bool)
{
    return static_cast<SamplePlayer*>(self)->ProduceSamples(mixer);
}

void SamplePlayer::FreeRequest(unsigned index)
{
    RequestInternal& r = mpRequests[index];
    RequestExternal& e = mpExternal[index];
    if (r.mpDecoder) {
        DestroyDecoder(r.mpDecoder);
        r.mpDecoder = nullptr;
    }
    // Hands back every chunk this request still holds, in any ring position.
    for (Chunk& c : mChunks) {
        if (c.mState != 0 && c.mRequest == index) {
            if (e.mpReader) {
                e.mpReader->ReleaseChunk(&c.mInfo);
            }
            c.mState = 0;
            mFreeChunks++;
        }
    }
    if (e.mpReader) {
        e.mpReader->Release();
        e.mpReader = nullptr;
    }
    // The is-done query treats every handle up to this one as done.
    mLastFreed = r.mHandle;
    r = {};
    mFreeSlots++;
    // mRemove is set from the index freed, not incremented, so a free outside ring order moves it
    // too.
    mRemove = uint8_t((index + 1) % mSlots);
}

void SamplePlayer::RemoveAllRequests()
{
    for (unsigned n = 0; n < mSlots; ++n) {
        if (mpRequests[n].mState != 0) {
            FreeRequest(n);
        }
    }
    for (Chunk& c : mChunks) {
        c = {};
    }
    mFreeChunks = kChunkSlots;
    mFill = mConsume = mRelease = 0;
    // If anything was ever output, a 16-frame fade is armed and the voice's required tail is
    // raised to at least 16.
    if (mbHadOutput) {
        mDeclick = 16;
        mpVoice->mRequiredTail = mpVoice->mRequiredTail > 16.0f ? mpVoice->mRequiredTail : 16.0f;
    }
    // Indices are reset only when no play is pending, because pending plays already built readers
    // in slots counted from mWrite.
    if (mPendingPlays == 0) {
        mWrite = mFeed = mPlay = mRemove = 0;
        mAttributes[0].SetFloat(mLastHandle + 0.5f);
        if (mbExpelWhenIdle) {
            mpVoice->StartEnding();
        }
    }
    Leave();
}

void SamplePlayer::ReleaseEvent()
{
    RemoveAllRequests();
    if (mpExternal) {
        mpSystem->Free(mpExternal);
        mpExternal = nullptr;
    }
}

SamplePlayer::RequestInternal& SamplePlayer::QueueRequest(float handle, unsigned* index)
{
    // Each queued request uses up one pending play counted in EventEvent.
    mPendingPlays--;
    Join();
    *index = mWrite;
    mWrite = uint8_t((mWrite + 1) % mSlots);
    RequestInternal& r = mpRequests[*index];
    r = {};
    r.mHandle = handle;
    r.mpName = spNameUnknown;
    r.mDecoderStatus = 255;
    r.mEstimatedLength = -1.0f;
    r.mState = 1;
    return r;
}

unsigned SamplePlayer::PlayHandler(Command* record)
{
    auto* c = reinterpret_cast<RequestCommand*>(record);
    SamplePlayer* p = c->mpPlayer;
    unsigned index;
    RequestInternal& r = p->QueueRequest(c->mHandle, &index);
    RequestExternal& e = p->mpExternal[index];
    r.mStartTime = c->mValue;
    // The slot written just before this one is told, once, that the queue goes on, if it still has
    // a reader and is queued or started.
    unsigned previous = (index + p->mSlots - 1) % p->mSlots;
    RequestInternal& before = p->mpRequests[previous];
    if (previous != index && (before.mState == 1 || before.mState == 2)
        && p->mpExternal[previous].mpReader && !p->mpExternal[previous].mbToldGoesOn) {
        p->mpExternal[previous].mpReader->QueueGoesOn();
        p->mpExternal[previous].mbToldGoesOn = true;
    }
    e.mpReader->Start(p, p->mpVoice->mPriority, c->mSeek);
    return CommandSizeOf<RequestCommand>();
}

unsigned SamplePlayer::DelayHandler(Command* record)
{
    auto* c = reinterpret_cast<RequestCommand*>(record);
    SamplePlayer* p = c->mpPlayer;
    unsigned index;
    RequestInternal& r = p->QueueRequest(c->mHandle, &index);
    r.mbDelay = true;
    // Rounds seconds to frames: 0.5 s at 48000 Hz gives 24000, and 0 s still gives 1 frame.
    double frames = std::floor(c->mValue * double(p->mOutputRate) + 0.5);
    r.mSampleCount = int32_t(frames < 1.0 ? 1.0 : frames);
    p->mpExternal[index].mbToldGoesOn = true;
    return CommandSizeOf<RequestCommand>();
}

unsigned SamplePlayer::ExpelHandler(Command* record)
{
    SamplePlayer* p = reinterpret_cast<RequestCommand*>(record)->mpPlayer;
    // The most recently written slot, whose reader learns that nothing more is coming after it.
    unsigned last = (p->mWrite + p->mSlots - 1) % p->mSlots;
    if (p->mpExternal[last].mpReader && !p->mpExternal[last].mbToldGoesOn) {
        p->mpExternal[last].mpReader->QueueGoesOn();
        p->mpExternal[last].mbToldGoesOn = true;
    }
    p->mbExpelWhenIdle = true;
    p->Join();
    return CommandSizeOf<RequestCommand>();
}

unsigned SamplePlayer::StopHandler(Command* record)
{
    reinterpret_cast<RequestCommand*>(record)->mpPlayer->RemoveAllRequests();
    return CommandSizeOf<RequestCommand>();
}

unsigned SamplePlayer::FailedRequestHandler(Command* record)
{
    // Balances the mPendingPlays increment for a play that never got a slot.
    reinterpret_cast<RequestCommand*>(record)->mpPlayer->mPendingPlays--;
    return CommandSizeOf<RequestCommand>();
}

unsigned SamplePlayer::ModifyStartTimeHandler(Command* record)
{
    auto* c = reinterpret_cast<PlayerCommand*>(record);
    SamplePlayer* p = c->mpPlayer;
    for (unsigned i = 0; i < p->mSlots; ++i) {
        RequestInternal& r = p->mpRequests[i];
        // Only requests with the handle that have not started yet are moved; delays keep their
        // place.
        if (r.mState != 0 && !r.mbDelay && r.mHandle == c->mHandle
            && r.mStartTime > p->mpSystem->mSystemTime) {
            r.mStartTime = c->mStartTime;
        }
    }
    return CommandSizeOf<PlayerCommand>();
}

void SamplePlayer::EventEvent(unsigned event, Param* params)
{
    System* system = mpSystem;
    auto post = [&](CommandHandler handler, float handle, double value, float seek) {
        if (auto* c = PostCommand<RequestCommand>(system)) {
            *c = {handler, this, handle, value, seek};
        }
    };
    auto newHandle = [&] {
        // Handles count up from 1 and go back to 1 past MIXERTIME_MAX32.
        mLastHandle = mLastHandle + 1.0f > MIXERTIME_MAX32 ? 1.0f : mLastHandle + 1.0f;
        return mLastHandle;
    };
    switch (event) {
    case kEventPlay:
    case kEventDelay: {
        float handle = newHandle();
        // The handle goes out through param 4 of a play and param 1 of a delay.
        params[event == kEventPlay ? 4 : 1].SetFloat(handle);
        mPendingPlays++;
        // A failure still posts a command so the mixer side's pending count is decremented.
        if (mFreeSlots <= 0) {
            post(&SamplePlayer::FailedRequestHandler, handle, 0.0, 0.0f);
            FaultMonitor::RecordWarning();
            break;
        }
        if (event == kEventDelay) {
            mFreeSlots--;
            post(&SamplePlayer::DelayHandler, handle, double(params[0].GetFloat()), 0.0f);
        } else {
            auto* factory = static_cast<ISampleReaderFactory*>(params[0].GetPointer());
            // Predicts the slot PlayHandler will take: with mWrite 2 and three plays now pending,
            // the reader is built in slot 4.
            unsigned slot = (mWrite + unsigned(mPendingPlays - 1)) % mSlots;
            mpExternal[slot] = {};
            ISampleReader* reader = factory
                ? factory->CreateReader(system, this, mpExternal[slot].mReaderMemory, kReaderBytes,
                    handle, params[3].GetBool())
                : nullptr;
            if (!reader) {
                post(&SamplePlayer::FailedRequestHandler, handle, 0.0, 0.0f);
                FaultMonitor::RecordWarning();
                break;
            }
            mpExternal[slot].mpReader = reader;
            mFreeSlots--;
            post(&SamplePlayer::PlayHandler, handle,
                system->mSystemTime + double(params[1].GetFloat()), params[2].GetFloat());
        }
        // Tracks the most slots ever in use at once.
        int used = int32_t(mSlots) - mFreeSlots;
        mHighWater = used > mHighWater ? used : mHighWater;
        break;
    }
    case kEventExpel:
        post(&SamplePlayer::ExpelHandler, 0.0f, 0.0, 0.0f);
        break;
    case kEventStop:
        post(&SamplePlayer::StopHandler, 0.0f, 0.0, 0.0f);
        break;
    case kEventIsRequestDone:
        // A handle counts as done once a request with that handle or a later one has been freed.
        params[1].SetBool(mLastFreed >= params[0].GetFloat());
        break;
    case kEventGetIdleDetails: {
        // Idle once Service or RemoveAllRequests has published a value past the last handle.
        bool idle = mLastHandle < mAttributes[0].GetFloat();
        params[0].SetBool(idle);
        // Time since the end of the last output block, floored at zero.
        double since = system->mSystemTime - mLastOutputTime
            - double(mLastOutputFrames) / double(mOutputRate);
        params[1].SetFloat(float(since > 0.0 ? since : 0.0));
        break;
    }
    case kEventGetBufferLevel: {
        float handle = params[0].GetFloat();
        params[1].SetInt(0);
        params[2].SetBool(handle < mAttributes[0].GetFloat());
        for (unsigned i = 0; i < mSlots; ++i) {
            const RequestInternal& r = mpRequests[i];
            if (r.mState != 0 && r.mHandle == handle) {
                bool full = true;
                // A delay reports the largest int as its level; a real request adds the reader's
                // level to the bytes held in the decoder.
                int bytes = r.mbDelay ? 2147483647
                    : mpExternal[i].mpReader
                    ? mpExternal[i].mpReader->BufferLevel(&full) + mpExternal[i].mDecoderBytes
                    : 0;
                params[1].SetInt(bytes);
                params[2].SetBool(full);
            }
        }
        break;
    }
    case kEventGetRequestQueueDetails:
        params[0].SetFloat(mLastHandle);
        params[1].SetFloat(float(mSlots));
        params[2].SetFloat(float(mFreeSlots));
        params[3].SetFloat(float(mHighWater));
        break;
    case kEventModifyStartTime:
        if (auto* c = PostCommand<PlayerCommand>(system)) {
            *c = {&SamplePlayer::ModifyStartTimeHandler, this,
                system->mSystemTime + double(params[1].GetFloat()), params[0].GetFloat()};
        }
        break;
    default:
        break;
    }
}

} // namespace Qorv::Audio::Core
