/*
 * Builds a voice as one allocation that holds the Voice header, the plug-in pointer array, the
 * location records and every plug-in instance. It also manages the voice's place in the system's
 * active array and state lists. CreateInstance, Release and SetPriority post command records,
 * whose handlers run later on the mixing side. On that side, AddActiveVoice, ExpelImmediate,
 * PauseActiveVoice and ReleaseImmediate edit system state directly. Each non-active state has its
 * own system list, and a voice must leave the list of its current state before mState changes.
 */
#include "audio/core/Voice.h"

#include "audio/core/FaultMonitor.h"
#include "audio/core/PlugIn.h"
#include "audio/core/System.h"

#include <atomic>
#include <cfloat>
#include <cstring>
#include <new>

namespace Qorv::Audio::Core {

namespace {

// A command record whose handler acts on one voice; handlers return the record's size so the queue
// can step past it.
struct VoiceCommand {
    CommandHandler mpHandler;
    Voice* mpVoice;
};

struct PriorityCommand {
    CommandHandler mpHandler;
    Voice* mpVoice;
    float mPriority;
};

// Bytes for the Voice header plus one PlugIn pointer per plug-in, rounded up to a multiple of 16
// so the location records that follow start aligned.
uint32_t HeaderSize(unsigned count)
{
    return RoundUp(sizeof(Voice) + sizeof(PlugIn*) * count, 16);
}

} // namespace

Voice* Voice::CreateInstance(System* system, const CreateParameters* parameters)
{
    return CreateInstance(system, parameters->mCount, parameters->mpConfigs);
}

Voice* Voice::CreateInstance(System* system, unsigned count, const PlugInConfig1* configs)
{
    // The limit follows from the 8-bit plug-in count and casts. With at most 255 plug-ins, every
    // index stays below 255, the no-input marker of mLastInputIndex.
    if (count > 255) {
        return nullptr;
    }
    uint32_t locations = HeaderSize(count);
    uint32_t size = RoundUp(locations + sizeof(PlugInLocationDesc) * count, 16);
    // Sizing repeats the placement arithmetic below: start after the location records and round to
    // 16 before each instance. mpGetSize runs in both loops and must return the same size both
    // times. A missing descriptor fails before anything is allocated.
    for (unsigned i = 0; i < count; ++i) {
        if (!configs[i].mpDesc) {
            FaultMonitor::RecordError(FaultMonitor::kErrorVoiceCreate);
            return nullptr;
        }
        size = RoundUp(size, 16) + configs[i].mpDesc->mpGetSize(&configs[i]);
    }
    size = RoundUp(size, 16);
    void* memory = system->Alloc("Qorv::Audio::Core::Voice", size, 16);
    if (!memory) {
        FaultMonitor::RecordError(FaultMonitor::kErrorVoiceCreate);
        return nullptr;
    }
    // Zeroing means fields not set below start at zero, including mState as kStateActive and
    // mExpelReason as kExpelNone.
    std::memset(memory, 0, size);
    Voice* voice = static_cast<Voice*>(memory);
    uint8_t* base = static_cast<uint8_t*>(memory);
    // The cost and both history samples start equal, so the three-frame mean starts from that one
    // value.
    voice->mCpuCost = voice->mCpuPrevious[0] = voice->mCpuPrevious[1] = 51200.0f;
    voice->mpSystem = system;
    voice->mpName = "Unknown";
    voice->mppPlugIns = reinterpret_cast<PlugIn**>(base + sizeof(Voice));
    voice->mpLocations = reinterpret_cast<PlugInLocationDesc*>(base + locations);
    voice->mGeneration = -1;
    voice->mScale = 1.0f;
    voice->mSilentSamples = FLT_MAX;
    voice->mCreationTimeStamp = system->GetCommandTimeStamp();
    voice->mPriority = 100.0f;
    voice->mBlockSize = size;
    voice->mLastInputIndex = 255;
    voice->mPauseSubState = 2;
    voice->mPlugInCount = uint8_t(count);

    uint32_t offset = RoundUp(locations + sizeof(PlugInLocationDesc) * count, 16);
    for (unsigned i = 0; i < count; ++i) {
        PlugInDescRunTime* desc = configs[i].mpDesc;
        // This is overwritten for each plug-in before the effect stage, so it ends as the highest
        // such index. It stays 255 when no plug-in qualifies.
        if (desc->mStage < kStageEffect) {
            voice->mLastInputIndex = uint8_t(i);
        }
        unsigned instanceSize = desc->mpGetSize(&configs[i]);
        voice->mpLocations[i] = {&desc->mModule, uint16_t(instanceSize)};
        offset = RoundUp(offset, 16);
        // Each plug-in receives the previous plug-in's channel count (0 for the first) and its own
        // configured count.
        PlugInSetup setup {
            system, voice, desc, uint8_t(i ? configs[i - 1].mChannels : 0), configs[i].mChannels};
        PlugIn* plugIn = new (base + offset) PlugIn(setup);
        voice->mppPlugIns[i] = plugIn;
        // The failing plug-in was already constructed, so i + 1 instances are torn down before the
        // block is freed.
        if (!desc->mpCreateInstance(plugIn, configs[i].mpParams)) {
            DestroyPartial(voice, i + 1);
            system->Free(memory);
            FaultMonitor::RecordError(FaultMonitor::kErrorVoiceCreate);
            return nullptr;
        }
        offset += instanceSize;
    }
    // The voice joins the active array only when this command runs. If no record is obtained, the
    // voice is still returned.
    if (auto* command = PostCommand<VoiceCommand>(system)) {
        *command = {&Voice::CreateInstanceHandler, voice};
    }
    return voice;
}

// The instances were placed with new inside the voice block, so their destructors are called by
// hand and their memory goes back with the block.
void Voice::DestroyPartial(Voice* voice, unsigned created)
{
    for (unsigned i = 0; i < created; ++i) {
        PlugIn* plugIn = voice->mppPlugIns[i];
        plugIn->ReleaseEvent();
        plugIn->ReleaseSignalsImmediate();
        plugIn->~PlugIn();
    }
}

unsigned Voice::CreateInstanceHandler(Command* record)
{
    reinterpret_cast<VoiceCommand*>(record)->mpVoice->AddActiveVoice();
    return CommandSizeOf<VoiceCommand>();
}

Voice::State Voice::GetState() const
{
    return State(mState.load(std::memory_order_acquire));
}

bool Voice::AddActiveVoice()
{
    System* system = mpSystem;
    if (system->mActiveVoiceCount == system->mActiveVoiceCapacity) {
        // The first growth uses mInitialVoiceCapacity, or 32 when that is not positive, and later
        // growths add 32. With a zero setting, capacity goes 32, 64, 96.
        uint32_t growth = system->mActiveVoiceCapacity == 0
            ? uint32_t(system->mParameters.mInitialVoiceCapacity > 0
                    ? system->mParameters.mInitialVoiceCapacity
                    : 32)
            : 32;
        uint32_t capacity = system->mActiveVoiceCapacity + growth;
        auto* nodes = static_cast<VoiceListNode*>(system->Alloc(
            "Qorv::Audio::Core::System::mpVoiceListNodes", sizeof(VoiceListNode) * capacity, 16));
        if (!nodes) {
            // If growth fails, the voice is expelled for lack of memory instead of being added.
            mState = kStateExpelled;
            mExpelReason = kExpelNoMemory;
            system->mExpelledVoices.PushFront(this);
            return false;
        }
        if (system->mActiveVoiceCount) {
            std::memcpy(
                nodes, system->mpActiveVoices, sizeof(VoiceListNode) * system->mActiveVoiceCount);
        }
        system->Free(system->mpActiveVoices);
        system->mpActiveVoices = nodes;
        system->mActiveVoiceCapacity = capacity;
    }
    // Each entry pairs the voice with its block size, and the flag tells the mixer that the set
    // changed.
    system->mpActiveVoices[system->mActiveVoiceCount++] = {this, mBlockSize};
    system->mbVoiceSetChanged = true;
    if (system->mActiveVoiceCount > system->mActiveVoiceHighWater) {
        system->mActiveVoiceHighWater = system->mActiveVoiceCount;
    }
    return true;
}

// A linear search; removal shifts later entries down one place and keeps their order. With 5
// entries and a match at index 1, entries 2 to 4 move. A voice that is not found leaves the array
// unchanged.
void Voice::RemoveFromActiveArray()
{
    System* system = mpSystem;
    for (uint32_t i = 0; i < system->mActiveVoiceCount; ++i) {
        if (system->mpActiveVoices[i].mpVoice == this) {
            std::memmove(&system->mpActiveVoices[i], &system->mpActiveVoices[i + 1],
                sizeof(VoiceListNode) * (system->mActiveVoiceCount - i - 1));
            system->mActiveVoiceCount--;
            system->mbVoiceSetChanged = true;
            return;
        }
    }
}

void Voice::StartEnding()
{
    if (mState != kStateActive) {
        return;
    }
    // Only an active voice gets here; its required tail is frozen into the ending tail as it joins
    // the ending list.
    mEndingTail = mRequiredTail;
    mState = kStateEnding;
    mpSystem->mEndingVoices.PushBack(this);
}

void Voice::ExpelImmediate(ExpelReason reason)
{
    if (mState == kStateExpelled) {
        return;
    }
    // This must run while mState still names the old state, or the wrong list would be searched.
    LeaveStateList();
    mState = kStateExpelled;
    mExpelReason = reason;
    // The CPU figures of the voice and of each of its plug-ins are zeroed.
    mCpuCost = mCpuPrevious[0] = mCpuPrevious[1] = 0.0f;
    mCpuTicks = 0;
    for (unsigned i = 0; i < mPlugInCount; ++i) {
        mppPlugIns[i]->mCpuTicks = 0;
    }
    RemoveFromActiveArray();
    mpSystem->mExpelledVoices.PushFront(this);
}

void Voice::LeaveStateList()
{
    System* system = mpSystem;
    // The list is chosen from the current state; an active voice sits on no state list.
    switch (mState.load()) {
    case kStateEnding:
        system->mEndingVoices.Remove(this);
        break;
    case kStateExpelled:
        system->mExpelledVoices.Remove(this);
        break;
    case kStatePausing:
        system->mPausingVoices.Remove(this);
        break;
    case kStatePaused:
        system->mPausedVoices.Remove(this);
        break;
    case kStateUnpausing:
        system->mUnpausingVoices.Remove(this);
        break;
    default:
        break;
    }
}

void Voice::ReleaseImmediate(bool systemShutdown)
{
    for (unsigned i = 0; i < mPlugInCount; ++i) {
        PlugIn* plugIn = mppPlugIns[i];
        plugIn->ReleaseEvent();
        plugIn->ReleaseSignalsImmediate();
        plugIn->~PlugIn();
    }
    // Also on shutdown: the shutdown handler walks the lists this leaves.
    (void)systemShutdown;
    LeaveStateList();
    RemoveFromActiveArray();
    // The Voice header sits at the start of its block, so this frees the whole block and leaves
    // the pointer dangling.
    mpSystem->Free(this);
}

unsigned Voice::ReleaseHandler(Command* record)
{
    auto* deferred = reinterpret_cast<DeferredCommand*>(record);
    static_cast<Voice*>(deferred->mpArgument)->ReleaseImmediate(false);
    return CommandSizeOf<DeferredCommand>();
}

void Voice::Release()
{
    mpSystem->PostDeferredCommand(&Voice::ReleaseHandler, this);
}

unsigned Voice::SetPriorityHandler(Command* record)
{
    auto* command = reinterpret_cast<PriorityCommand*>(record);
    command->mpVoice->mPriority = command->mPriority;
    return CommandSizeOf<PriorityCommand>();
}

// The change takes effect only when the command runs; without a record it is dropped.
void Voice::SetPriority(float priority)
{
    if (auto* command = PostCommand<PriorityCommand>(mpSystem)) {
        *command = {&Voice::SetPriorityHandler, this, priority};
    }
}

void Voice::PauseActiveVoice()
{
    System* system = mpSystem;
    bool active = false;
    for (uint32_t i = 0; i < system->mActiveVoiceCount; ++i) {
        active = active || system->mpActiveVoices[i].mpVoice == this;
    }
    // A voice that is pausing first leaves the pausing list.
    if (mState == kStatePausing) {
        system->mPausingVoices.Remove(this);
    }
    // A voice no longer in the active array returns to active without joining the paused list.
    if (!active) {
        mState = kStateActive;
        return;
    }
    RemoveFromActiveArray();
    system->mPausedVoices.PushBack(this);
    mState = kStatePaused;
    mCpuCost = mCpuPrevious[0] = mCpuPrevious[1] = 0.0f;
}

} // namespace Qorv::Audio::Core
