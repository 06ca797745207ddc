// Voice lists, pausing and the processing order of the voice graph.

#include "audio/core/PlugIn.h"
#include "audio/core/System.h"
#include "audio/core/Voice.h"

namespace Qorv::Audio::Core {

// PushFront and PushBack also set the far end of an empty list, so a single voice becomes both
// head and tail.
void VoiceList::PushFront(Voice* voice)
{
    voice->mpListPrev = nullptr;
    voice->mpListNext = mpHead;
    (mpHead ? mpHead->mpListPrev : mpTail) = voice;
    mpHead = voice;
}

void VoiceList::PushBack(Voice* voice)
{
    voice->mpListNext = nullptr;
    voice->mpListPrev = mpTail;
    (mpTail ? mpTail->mpListNext : mpHead) = voice;
    mpTail = voice;
}

bool VoiceList::Contains(const Voice* voice) const
{
    for (Voice* v = mpHead; v; v = v->mpListNext) {
        if (v == voice) {
            return true;
        }
    }
    return false;
}

// Removing a voice that is not in this list does nothing. The membership check walks the whole
// list, so Remove costs time proportional to its length.
void VoiceList::Remove(Voice* voice)
{
    if (!Contains(voice)) {
        return;
    }
    (voice->mpListPrev ? voice->mpListPrev->mpListNext : mpHead) = voice->mpListNext;
    (voice->mpListNext ? voice->mpListNext->mpListPrev : mpTail) = voice->mpListPrev;
    voice->mpListNext = voice->mpListPrev = nullptr;
}

namespace {

void SetVoiceTimersActive(System* system, Voice* voice, bool active)
{
    for (unsigned i = 0; i < voice->mPlugInCount; ++i) {
        if (TimerHandle* timer = voice->mppPlugIns[i]->mpTimer) {
            system->mTimerManager.SetTimerActive(timer, active);
        }
    }
}

} // namespace

// The head is read again on every pass, so this relies on PauseActiveVoice taking the voice off
// mPausingVoices.
void System::UpdatePausingVoices()
{
    while (Voice* voice = mPausingVoices.mpHead) {
        SetVoiceTimersActive(this, voice, false);
        voice->PauseActiveVoice();
    }
}

void System::UpdateUnpausingVoices()
{
    while (Voice* voice = mUnpausingVoices.mpHead) {
        // Timers are switched back on before the voice becomes active again and rejoins the active
        // set.
        SetVoiceTimersActive(this, voice, true);
        mUnpausingVoices.Remove(voice);
        voice->mState = Voice::kStateActive;
        voice->AddActiveVoice();
    }
}

// ---- processing order ----

void System::LinkOrderTail(Voice* voice)
{
    voice->mpOrderNext = nullptr;
    voice->mpOrderPrev = mpOrderTail;
    (mpOrderTail ? mpOrderTail->mpOrderNext : mpOrderHead) = voice;
    mpOrderTail = voice;
}

// Assumes the voice is in the order list. AssignGeneration checks for a predecessor or head
// position before calling it.
void System::UnlinkOrder(Voice* voice)
{
    (voice->mpOrderPrev ? voice->mpOrderPrev->mpOrderNext : mpOrderHead) = voice->mpOrderNext;
    (voice->mpOrderNext ? voice->mpOrderNext->mpOrderPrev : mpOrderTail) = voice->mpOrderPrev;
    voice->mpOrderNext = voice->mpOrderPrev = nullptr;
}

namespace {

// The connection marks live in the output-side signal: its "broken" flag.
// The signal's reserved use: bit 0 of the mix buffer's mbLocked is not
// touched; a separate set of broken signals is kept per rebuild instead.
constexpr unsigned kMaxBroken = 256;

// Holds the send signals that BreakCycles cut, which ForEachSender then ignores for ordering.
// Lookups are linear scans.
struct BrokenSet {
    Signal* mSignals[kMaxBroken];
    unsigned mCount = 0;
    bool Contains(const Signal* s) const
    {
        for (unsigned i = 0; i < mCount; ++i) {
            if (mSignals[i] == s) {
                return true;
            }
        }
        return false;
    }
    void Add(Signal* s)
    {
        if (mCount < kMaxBroken) {
            mSignals[mCount++] = s;
        }
    }
};

// Set only while SetVoiceProcessingStages runs, so ForEachSender can reach the current set without
// a parameter. The previous value is restored afterwards.
thread_local BrokenSet* tpBroken = nullptr;

// Visits each sender linked to an input-side signal of any plug-in of the voice. Senders whose
// voice is not mixed, or whose signal is in the broken set, are skipped. tpBroken must be set.
template <class F> void ForEachSender(Voice* voice, F&& visit)
{
    for (unsigned i = 0; i < voice->mPlugInCount; ++i) {
        PlugIn* plugIn = voice->mppPlugIns[i];
        for (unsigned s = 0; s < plugIn->mpDesc->mSignalCount; ++s) {
            Signal* input = &plugIn->mpSignals[s];
            if (Signal::IsOutputKind(input->mKind)) {
                continue;
            }
            for (Signal* sender = input->mpConnected; sender; sender = sender->mpNext) {
                Voice* from = sender->Owner()->mpVoice;
                if (from->IsMixed() && !tpBroken->Contains(sender)) {
                    visit(sender, from);
                }
            }
        }
    }
}

} // namespace

// A root is an active voice with no output-side signal feeding a mixed voice. Roots are chained
// through mpRootNext in active-array order. Every voice starts at generation -1, meaning
// unvisited. If there is no root, the voice carrying a Dac0 plug-in becomes the only root.
void System::InitVoiceGraphSortInfo()
{
    mpOrderHead = mpOrderTail = nullptr;
    mpRootHead = nullptr;
    mHighestLeafGeneration = 0;
    Voice* rootTail = nullptr;
    Voice* outputVoice = nullptr;
    for (uint32_t i = 0; i < mActiveVoiceCount; ++i) {
        Voice* voice = mpActiveVoices[i].mpVoice;
        voice->mpOrderNext = voice->mpOrderPrev = voice->mpRootNext = nullptr;
        voice->mGeneration = -1;
        voice->mOutputKind = 0;
        bool root = true;
        for (unsigned p = 0; p < voice->mPlugInCount; ++p) {
            PlugIn* plugIn = voice->mppPlugIns[p];
            if (plugIn->mpDesc->mId == FourCc("Dac0")) {
                voice->mOutputKind = 1;
                outputVoice = voice;
            } else if (plugIn->mpDesc->mId == FourCc("HDa0")) {
                voice->mOutputKind = 2;
            }
            for (unsigned s = 0; s < plugIn->mpDesc->mSignalCount; ++s) {
                Signal* signal = &plugIn->mpSignals[s];
                if (Signal::IsOutputKind(signal->mKind) && signal->mpTarget
                    && signal->mpTarget->Owner()->mpVoice->IsMixed()) {
                    root = false;
                }
            }
        }
        if (root) {
            (rootTail ? rootTail->mpRootNext : mpRootHead) = voice;
            rootTail = voice;
        }
    }
    if (!mpRootHead && outputVoice) {
        mpRootHead = outputVoice;
    }
}

// Depth-first walk toward senders, where -2 marks a voice on the current path. Reaching a -2 voice
// again means a cycle, so that sender is recorded as broken. Example: R is fed by A, A by B, and B
// by A. The walk sets R, A and B to -2 in turn, finds A still at -2 as B's sender, and breaks A's
// send into B. Finished voices get 0.
void System::BreakCycles(Voice* voice)
{
    voice->mGeneration = -2;
    ForEachSender(voice, [&](Signal* sender, Voice* from) {
        if (from->mGeneration == -1) {
            BreakCycles(from);
        } else if (from->mGeneration == -2) {
            tpBroken->Add(sender);
        }
    });
    voice->mGeneration = 0;
}

// Breadth-first from the roots. Each voice reached gives its senders its own generation plus one
// and moves them to the order tail. A sender reached again by a deeper path therefore ends up
// later, with the deeper generation. Voices with no sender are leaves: they are tagged -3, and the
// highest leaf generation is kept.
void System::AssignGeneration()
{
    for (Voice* root = mpRootHead; root; root = root->mpRootNext) {
        root->mGeneration = 0;
        // A voice is already in the order list only if it has a predecessor or is the head. Only
        // then is it unlinked before being relinked at the tail.
        if (root->mpOrderPrev || mpOrderHead == root) {
            UnlinkOrder(root);
        }
        LinkOrderTail(root);
    }
    for (Voice* voice = mpOrderHead; voice; voice = voice->mpOrderNext) {
        bool leaf = true;
        ForEachSender(voice, [&](Signal*, Voice* from) {
            leaf = false;
            from->mGeneration = int16_t(voice->mGeneration + 1);
            if (from->mpOrderPrev || mpOrderHead == from) {
                UnlinkOrder(from);
            }
            LinkOrderTail(from);
        });
        if (leaf) {
            if (voice->mGeneration > mHighestLeafGeneration) {
                mHighestLeafGeneration = voice->mGeneration;
            }
            voice->mGeneration = -3;
        }
    }
    // Leaves all take the highest leaf generation and go to the tail.
    Voice* voice = mpOrderTail;
    Voice* stop = nullptr;
    // Scans from the old tail toward the head, reading prev before each move. Every -3 leaf takes
    // the highest leaf generation and is moved to the tail.
    while (voice && voice != stop) {
        Voice* prev = voice->mpOrderPrev;
        if (voice->mGeneration == -3) {
            voice->mGeneration = int16_t(mHighestLeafGeneration);
            UnlinkOrder(voice);
            LinkOrderTail(voice);
            if (!stop) {
                stop = voice;
            }
        }
        voice = prev;
    }
}

unsigned System::SetVoiceProcessingStages()
{
    // Every rebuild starts with an empty broken set on the stack. The previous thread-local
    // pointer is saved so it can be restored.
    BrokenSet broken;
    BrokenSet* previous = tpBroken;
    tpBroken = &broken;
    InitVoiceGraphSortInfo();
    // Cycles are cut from every unvisited root before generations are assigned, so the
    // breadth-first pass only follows connections left unbroken.
    for (Voice* root = mpRootHead; root; root = root->mpRootNext) {
        if (root->mGeneration == -1) {
            BreakCycles(root);
        }
    }
    AssignGeneration();
    tpBroken = previous;
    // A voice that no root reaches (a loop of sends feeding nothing else)
    // is still processed, as a source.
    for (uint32_t i = 0; i < mActiveVoiceCount; ++i) {
        Voice* voice = mpActiveVoices[i].mpVoice;
        if (!voice->mpOrderPrev && mpOrderHead != voice) {
            // Such voices take the highest leaf generation, so their stage works out to 0.
            voice->mGeneration = int16_t(mHighestLeafGeneration);
            LinkOrderTail(voice);
        }
    }

    // Rewrites the active array from the order tail back to the head, so sources come first and
    // roots last. Stage is the highest leaf generation minus the voice's own. With a highest leaf
    // of 2, a leaf gets stage 0, a root gets stage 2, and 3 stages are returned.
    uint32_t index = 0;
    for (Voice* voice = mpOrderTail; voice && index < mActiveVoiceCount;
         voice = voice->mpOrderPrev) {
        voice->mProcessingStage = uint32_t(mHighestLeafGeneration - voice->mGeneration);
        mpActiveVoices[index++] = {voice, voice->mBlockSize};
    }
    return uint32_t(mHighestLeafGeneration) + 1;
}

} // namespace Qorv::Audio::Core
