// The sound asset player: descriptor, set-up, events and commands.

#include "audio/core/sndplayer/SndPlayer1.h"

#include "audio/core/System.h"
#include "audio/core/Voice.h"
#include "audio/core/decoders/Decoder.h"
#include "audio/core/plugins/ParamTable.h"

#include <cstring>
#include <new>

namespace Qorv::Audio::Core {

namespace {

// Parameter 0 sizes the request queue at creation; parameter 19 receives the handle that a Play
// event gives out.
ParamDesc sParams[] = {
    InParam(Param::kTypeInt, 1.0, 1.0, 255.0), // 0: maximum requests
    OutParam(Param::kTypeFloat, 0.0, 0.0, 4194304.0), // 1: current request
    OutParam(Param::kTypeDouble, 0.0, 0.0), // 2: position, seconds
    OutParam(Param::kTypeDouble, 0.0, 0.0), // 3: length, seconds
    InParam(Param::kTypeFloat, 0.0, 0.0, 4194304.0), // 4: IsRequestDone handle
    OutParam(Param::kTypeBool, 0.0), // 5: done
    InParam(Param::kTypeFloat, 0.0, 0.0, 4194304.0), // 6: GetBufferLevel handle
    OutParam(Param::kTypeInt, 0.0, 0.0, 2147483647.0), // 7: bytes buffered
    OutParam(Param::kTypeBool, 0.0), // 8: fully buffered
    InParam(Param::kTypeDouble, 0.0, 0.0), // 9: ModifyStartTime time
    InParam(Param::kTypeFloat, 0.0, 0.0, 4194304.0), // 10: its handle
    InParam(Param::kTypeDouble, 0.0, 0.0), // 11: Play start time
    InParam(Param::kTypeDouble, 0.0, 0.0), // 12: file offset
    InParam(Param::kTypeDouble, 0.0, 0.0), // 13: seek time
    InParam(Param::kTypePointer, 0.0), // 14: file name
    InParam(Param::kTypePointer, 0.0), // 15: asset memory image
    InParam(Param::kTypePointer, 0.0), // 16: seek table
    InParam(Param::kTypeUint, 0.0), // 17: stream pool id
    InParam(Param::kTypeInt, 0.0, 0.0, 1.0), // 18: end the voice with the request
    OutParam(Param::kTypeFloat, 0.0, 0.0, 4194304.0), // 19: request handle
    InParam(Param::kTypeUint, 0.0), // 20: image size in bytes (0 unknown)
};
const EventDesc sEvents[] = {{0, 0}, {2, 0}, {3, 0}, {2, 0}, {10, 0}};

PlugInDescRunTime sDesc = KindDesc("SndPlayer1", FourCc("SnP1"), kStageSource, &SndPlayer1::GetSize,
    &SndPlayer1::CreateInstance, &SndPlayer1::PreProcess, &SndPlayer1::Process, sParams, 1, 3,
    sEvents, 5);

// Variable length: EventEvent posts it with length + 1 extra bytes, so the name and its terminator
// run on past mFileName.
struct PlayCommand {
    CommandHandler mpHandler;
    SndPlayer1* mpPlayer;
    float mHandle;
    double mStartTime;
    double mFileOffset;
    double mSeekTime;
    const void* mpImage;
    uint32_t mImageSize;
    const void* mpSeekTable;
    uint32_t mPoolId;
    int32_t mEndVoice;
    char mFileName[1]; // the name and its terminator follow
};

struct StopCommand {
    CommandHandler mpHandler;
    SndPlayer1* mpPlayer;
};

struct ModifyCommand {
    CommandHandler mpHandler;
    SndPlayer1* mpPlayer;
    double mStartTime;
    float mHandle;
};

constexpr unsigned kMaxFileName = 1024;

// Clamps to 1..255, so the uint8_t queue indices always fit. With no params the queue has 1 slot;
// 0 gives 1 and 300 gives 255.
unsigned MaxRequests(const Param* params)
{
    int n = params ? params[0].GetInt() : 1;
    return unsigned(n < 1 ? 1 : n > 255 ? 255 : n);
}

} // namespace

PlugInDescRunTime* SndPlayer1::GetPlugInDescRunTime()
{
    return &sDesc;
}

unsigned SndPlayer1::GetSize(const PlugInConfig1* config)
{
    // Layout: the instance, then one float per channel, rounded up to 8, then the status slots.
    // Example: a 1000-byte instance with 3 channels gives 1012, which rounds to 1016; 4 requests
    // then add 4 RequestStatus.
    unsigned fixed = RoundUp(sizeof(SndPlayer1) + config->mChannels * sizeof(float), 8);
    return fixed + MaxRequests(config->mpParams) * sizeof(RequestStatus);
}

SndPlayer1::SndPlayer1(const PlugInSetup& setup, unsigned maxRequests)
    : PlugIn(setup)
    , mMaxRequests(maxRequests)
{
    InitAttributes(mAttributes);
    // These offsets mirror GetSize, which uses config->mChannels, so that count and
    // mOutputChannels must agree for both arrays to land inside the instance's memory.
    auto* base = reinterpret_cast<uint8_t*>(this);
    mpLastValues = reinterpret_cast<float*>(base + sizeof(SndPlayer1));
    mpStatus = reinterpret_cast<RequestStatus*>(
        base + RoundUp(sizeof(SndPlayer1) + setup.mOutputChannels * sizeof(float), 8));
    std::memset(mpLastValues, 0, setup.mOutputChannels * sizeof(float));
    std::memset(static_cast<void*>(mpStatus), 0, maxRequests * sizeof(RequestStatus));
    mFormatRate = mpSystem->GetMixerSampleRate();
    mFormatChannels = setup.mOutputChannels;
}

bool SndPlayer1::CreateInstance(PlugIn* memory, const Param* params)
{
    SndPlayer1* player = PlugIn::Construct<SndPlayer1>(memory, MaxRequests(params));
    System* system = player->mpSystem;
    // ReleaseEvent picks the allocator the same way, so the block is freed through the allocator
    // that made it.
    ICoreAllocator* allocator
        = player->mpDesc->mpAllocator ? player->mpDesc->mpAllocator : system->mpAllocator;
    // One 16-byte-aligned block holds the ClientBlock followed by mMaxRequests RequestWork
    // entries, all zeroed.
    size_t bytes = sizeof(ClientBlock) + player->mMaxRequests * sizeof(RequestWork);
    void* block = System::New2Alloc("SndPlayer1 external buffer", bytes, 16, allocator);
    if (!block) {
        return false;
    }
    std::memset(block, 0, bytes);
    player->mpClient = static_cast<ClientBlock*>(block);
    player->mpClient->mpWork
        = reinterpret_cast<RequestWork*>(static_cast<uint8_t*>(block) + sizeof(ClientBlock));
    player->mTimer.mpCallback = &SndPlayer1::TimerCallback;
    player->mTimer.mpUserData = player;
    player->mTimer.mpName = "SndPlayer";
    // If this fails, mpClient is already set but mpTimer stays null, so ReleaseEvent frees the
    // block and removes no timer.
    if (!system->mTimerManager.AddTimer(&player->mTimer, kTimerStageAfterCommands, true)) {
        return false;
    }
    // mpTimer is set only after the timer was added, and ReleaseEvent uses it to know there is one
    // to remove.
    player->mpTimer = &player->mTimer;
    return true;
}

void SndPlayer1::ReleaseEvent()
{
    // RemoveAll reads the work entries in the client block, so it runs before that block is freed
    // below.
    if (mpClient) {
        RemoveAll();
    }
    // The timer callback uses mpClient, so the timer is removed before the block goes.
    if (mpTimer) {
        mpSystem->mTimerManager.RemoveTimer(&mTimer);
        mpTimer = nullptr;
    }
    if (mpClient) {
        ICoreAllocator* allocator
            = mpDesc->mpAllocator ? mpDesc->mpAllocator : mpSystem->mpAllocator;
        System::New2Free(mpClient, allocator);
        mpClient = nullptr;
    }
}

uint32_t SndPlayer1::GetSystemCpuTicksEvent() const
{
    return mTimer.mCpuTicks;
}

int SndPlayer1::GetFileInfo(const void* data, FileInfo* info)
{
    SndHeader header;
    // With no size limit on the read, the image's header is trusted; -1 answers an unreadable
    // header.
    if (!SndPlayerFileFormat::UnpackHeader(
            static_cast<const uint8_t*>(data), 0xFFFFFFFFu, &header)) {
        return -1;
    }
    info->mChannels = header.mChannels;
    info->mSampleRate = uint32_t(header.mSampleRate);
    info->mSampleCount = header.mSampleCount;
    info->mCodecIndex = header.mCodecIndex;
    return 64;
}

// Only records how many frames the mixer wants this round.
unsigned SndPlayer1::PreProcess(PlugIn* self, Mixer*, bool, unsigned frames)
{
    static_cast<SndPlayer1*>(self)->mFramesWanted = frames;
    return 0;
}

bool SndPlayer1::IsRequestDone(float handle) const
{
    float current = mAttributes[0].GetFloat();
    // Handles below the published current one are done. The current one is done once the published
    // length is zero, which happens when nothing is playing.
    if (handle < current) {
        return true;
    }
    if (handle == current) {
        return mAttributes[2].GetDouble() == 0.0;
    }
    // A handle that PlayHandler saw but never accepted (a dropped play) counts as done once
    // nothing plays. Example: accepted 3 and seen 5 make 4 and 5 done; 6, not yet seen, is not
    // done.
    return handle > mLastHandleAccepted && handle <= mLastHandleSeen
        && mAttributes[2].GetDouble() == 0.0;
}

void SndPlayer1::EventEvent(unsigned event, Param* params)
{
    switch (event) {
    // Stop is posted as a command, so RemoveAll runs when the command queue is processed rather
    // than inside this event call.
    case kEventStop:
        if (auto* command = PostCommand<StopCommand>(mpSystem)) {
            *command = {&SndPlayer1::StopHandler, this};
        }
        break;
    case kEventIsRequestDone:
        params[1].SetBool(IsRequestDone(params[0].GetFloat()));
        break;
    case kEventGetBufferLevel: {
        float handle = params[0].GetFloat();
        params[1].SetInt(0);
        params[2].SetBool(false);
        for (unsigned i = 0; i < mMaxRequests; ++i) {
            const RequestStatus& s = mpStatus[i];
            // An unknown handle leaves 0 bytes and not fully buffered.
            if (s.mState != 0 && s.mHandle == handle) {
                const RequestWork& w = mpClient->mpWork[i];
                // Play type 0 reports 0 bytes and fully buffered, as does a request that has no
                // stream.
                params[1].SetInt(w.mPlayType == 0 ? 0 : int32_t(w.mBytesBuffered));
                params[2].SetBool(w.mPlayType == 0 || !w.mpStream);
                break;
            }
        }
        break;
    }
    case kEventModifyStartTime:
        if (auto* command = PostCommand<ModifyCommand>(mpSystem)) {
            *command = {&SndPlayer1::ModifyStartTimeHandler, this, params[0].GetDouble(),
                params[1].GetFloat()};
        }
        break;
    case kEventPlay: {
        float handle = mpClient->mLastHandleIssued + 1.0f;
        // Wraps after kMaxHandle: 4194304 + 1 exceeds it, so the next handle is 1.
        handle = handle > kMaxHandle ? 1.0f : handle;
        mpClient->mLastHandleIssued = handle;
        // PlayHandler takes this back; until it has, PublishAttributes keeps publishing
        // mLastHandleSeen instead of the issued handle.
        mpClient->mPendingPlays++;
        params[kPlayHandle].SetFloat(handle);
        const char* name = static_cast<const char*>(params[kPlayFileName].GetPointer());
        // Names are cut to 1023 characters, which keeps the command's extra size bounded; a null
        // name posts an empty one.
        size_t length = name ? strnlen(name, kMaxFileName - 1) : 0;
        auto* command = PostCommand<PlayCommand>(mpSystem, unsigned(length + 1));
        if (!command) {
            return; // dropped with the frame's other commands
        }
        command->mpHandler = &SndPlayer1::PlayHandler;
        command->mpPlayer = this;
        command->mHandle = handle;
        command->mStartTime = params[kPlayStartTime].GetDouble();
        command->mFileOffset = params[kPlayFileOffset].GetDouble();
        command->mSeekTime = params[kPlaySeekTime].GetDouble();
        command->mpImage = params[kPlayImage].GetPointer();
        command->mImageSize = params[kPlayImageSize].GetUint();
        command->mpSeekTable = params[kPlaySeekTable].GetPointer();
        command->mPoolId = params[kPlayPoolId].GetUint();
        command->mEndVoice = params[kPlayEndVoice].GetInt();
        std::memcpy(command->mFileName, name ? name : "", length);
        command->mFileName[length] = 0;
        break;
    }
    default:
        break;
    }
}

// Every handler answers its record's size so the queue can step to the next command.
unsigned SndPlayer1::StopHandler(Command* record)
{
    SndPlayer1* player = reinterpret_cast<StopCommand*>(record)->mpPlayer;
    player->RemoveAll();
    return CommandSizeOf<StopCommand>();
}

// Given as a loss callback, it drops every request of this player.
void SndPlayer1::StreamLostCallback(void* self)
{
    static_cast<SndPlayer1*>(self)->RemoveAll();
}

void SndPlayer1::RemoveAll()
{
    mbStopping = true;
    // Starting at mRemoveIndex drops requests oldest first.
    for (unsigned n = 0; n < mMaxRequests; ++n) {
        unsigned index = (mRemoveIndex + n) % mMaxRequests;
        if (mpStatus[index].mState != 0) {
            RemoveRequest(index);
        }
    }
    // While mbStopping was set, RemoveRequest left the chunk slots alone; the loop below wipes
    // every slot and resets all three ring indices at once.
    mbStopping = false;
    mWriteIndex = mReadIndex = mRemoveIndex = 0;
    mPosition = 0;
    mNowCount = 0;
    for (ChunkSlot& slot : mChunks) {
        slot = {};
    }
    mFillIndex = mConsumeIndex = mReleaseIndex = 0;
    // Only after sound has been output: keeps the last values of at most 8 channels and starts a
    // 16-frame countdown for the declick.
    if (mbHadOutput) {
        mDeclickCountdown = kDeclickFrames;
        for (unsigned c = 0; c < 8 && c < PlugIn::mOutputChannels; ++c) {
            mDeclickStart[c] = mpLastValues[c];
        }
    }
}

unsigned SndPlayer1::ModifyStartTimeHandler(Command* record)
{
    auto* command = reinterpret_cast<ModifyCommand*>(record);
    SndPlayer1* player = command->mpPlayer;
    double now = player->mpSystem->mSystemTime;
    for (unsigned i = 0; i < player->mMaxRequests; ++i) {
        RequestStatus& s = player->mpStatus[i];
        if (s.mState != 0 && s.mHandle == command->mHandle) {
            // A start time that has already passed stays as it is; only the first slot with the
            // handle is looked at.
            if (s.mStartTime > now) {
                s.mStartTime = command->mStartTime;
            }
            break;
        }
    }
    return CommandSizeOf<ModifyCommand>();
}

unsigned SndPlayer1::PlayHandler(Command* record)
{
    auto* command = reinterpret_cast<PlayCommand*>(record);
    // Recomputed from the stored name, this equals the size EventEvent posted. It is returned on
    // every path so the queue advances even when the play is dropped.
    unsigned size
        = CommandSize(unsigned(sizeof(PlayCommand) + std::strlen(command->mFileName) + 1));
    SndPlayer1* player = command->mpPlayer;
    // Taken back before any drop, so a dropped play never leaves the count raised.
    player->mpClient->mPendingPlays--;
    // Set before any drop, so IsRequestDone treats the dropped handle as done.
    player->mLastHandleSeen = command->mHandle;
    unsigned index = player->mWriteIndex;
    RequestStatus& s = player->mpStatus[index];
    // The slot at the write index is still occupied when the ring of mMaxRequests slots is full.
    if (s.mState != 0) {
        return size; // the queue is full: dropped
    }
    RequestWork& w = player->mpClient->mpWork[index];
    std::memset(&w, 0, sizeof(w));
    s = {};
    s.mHandle = command->mHandle;
    s.mStartTime = command->mStartTime;
    w.mFileOffset = command->mFileOffset;
    w.mEndVoice = uint8_t(command->mEndVoice != 0);
    w.mpImage = static_cast<const uint8_t*>(command->mpImage);
    // Without a size the end stays null and chunk bounds are not checked.
    w.mpImageEnd = w.mpImage && command->mImageSize ? w.mpImage + command->mImageSize : nullptr;

    SndHeader header;
    uint32_t available = command->mImageSize ? command->mImageSize : 0xFFFFFFFFu;
    if (w.mpImage && !SndPlayerFileFormat::UnpackHeader(w.mpImage, available, &header)) {
        return size; // a damaged header: dropped
    }
    // With no image, the default header is used and the seek table below may supply the format.
    if (!w.mpImage) {
        header = SndHeader();
    }
    // The seek table's header is consulted only when seeking and no channel count is known yet.
    if (command->mSeekTime > 0.0 && header.mChannels == 0 && command->mpSeekTable) {
        SndPlayerFileFormat::SeekTableHeader(
            static_cast<const uint8_t*>(command->mpSeekTable), 0xFFFF, &header);
    }
    // Example: 1.5 s at 48000 Hz gives frame 72000. Prefetched or looping assets always start at
    // frame 0.
    double startFrame = command->mSeekTime * double(header.mSampleRate);
    uint32_t start = startFrame > 0.0 ? uint32_t(startFrame) : 0;
    if (header.mPlayType == SndPlayerFileFormat::kPlayPrefetched || header.mbLoop) {
        start = 0;
    }
    // Also drops a header whose sample count is 0.
    if (header.mSampleCount <= start) {
        return size; // nothing left to play: dropped
    }
    s.mSampleRate = header.mSampleRate;
    s.mSampleCount = header.mSampleCount;
    s.mLoopStart = header.mbLoop ? header.mLoopStart : -1;
    s.mChannels = header.mChannels;
    w.mCodecIndex = header.mCodecIndex;
    w.mPlayType = header.mPlayType;
    w.mVersion = header.mVersion;
    w.mLoopOffset = header.mLoopOffset;
    w.mPrefetchSamples = header.mPrefetchSamples;
    w.mFreshStart = 1;

    SndPlayerFileFormat::SeekResult seek;
    // A seek needs a non-zero start and a seek table that parses; otherwise playback starts at the
    // data's beginning.
    if (start > 0 && command->mpSeekTable
        && SndPlayerFileFormat::SeekTableParser(
            static_cast<const uint8_t*>(command->mpSeekTable), 0xFFFF, start, &seek)) {
        s.mSeekSkip = seek.mSkip;
        s.mSeekChunkStart = seek.mChunkStart;
        w.mpSeekData = seek.mpSeekData;
        w.mSeekPreRoll = seek.mPreRoll;
        w.mSeekStreamOffset = seek.mDataOffset;
        w.mDecoderSeekParameter = seek.mDecoderParameter;
        w.mFreshStart = seek.mbFreshStart ? 1 : 0;
        // Only set when the decoder has something to apply, a chunk start, skip or pre-roll;
        // SubmitChunk passes the values with the next chunk.
        w.mbSeekPending = seek.mChunkStart || seek.mSkip || seek.mPreRoll;
    }
    // The feeding cursor begins at the seek's chunk start, 0 without a seek.
    w.mSubmitted = s.mSeekChunkStart;

    // A version 1 image with no file name holds its data from its first byte; otherwise the data
    // starts at the header's data offset.
    if (w.mpImage && header.mVersion == 1 && command->mFileName[0] == 0) {
        w.mpMemoryData = w.mpImage;
    } else if (w.mpImage) {
        w.mpMemoryData = w.mpImage + header.mDataOffset;
    }
    // Both cursors begin at the seek's byte offset; the loop cursor also adds the loop offset.
    w.mpMemoryCursor = w.mpMemoryData ? w.mpMemoryData + w.mSeekStreamOffset : nullptr;
    w.mpMemoryLoopCursor
        = w.mpMemoryData ? w.mpMemoryData + w.mSeekStreamOffset + w.mLoopOffset : nullptr;
    if (header.mPlayType != SndPlayerFileFormat::kPlayMemory || !w.mpImage) {
        // Streamed data comes from a stream pool; this engine registers none,
        // so such a request cannot be served and is dropped.
        return size;
    }
    // Accepted: queued as state 1 for Feed to start. The write index moves on around the ring and
    // fits a uint8_t because the queue holds at most 255.
    s.mState = 1;
    player->mWriteIndex = uint8_t((index + 1) % player->mMaxRequests);
    player->mLastHandleAccepted = command->mHandle;
    return size;
}

} // namespace Qorv::Audio::Core
