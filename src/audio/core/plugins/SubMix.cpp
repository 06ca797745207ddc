/*
 * Implements a submix plug-in that owns one mix buffer and hands that buffer's contents on as its
 * voice's signal. CreateInstance builds the instance and sets up the buffer. It then posts a
 * command, and the command's handler later pushes the instance onto a static name list.
 * ReleaseEvent takes the instance back off that list, and Find searches it by name. Each frame,
 * Process locks the buffer and copies every channel into the mixer's current buffer, declicking if
 * the control word asks for it. It then zeroes the buffer and clears the control word before
 * unlocking.
 */
#include "audio/core/plugins/SubMix.h"

#include "audio/core/Mixer.h"
#include "audio/core/System.h"
#include "audio/core/Voice.h"
#include "audio/core/kernels/Resampler.h"
#include "audio/core/plugins/ParamTable.h"

#include <cstring>

namespace Qorv::Audio::Core {

// Head of a singly linked list threaded through mpListNext; only CreateInstanceHandler pushes onto
// it and only ReleaseEvent unlinks from it.
SubMix* SubMix::sSubMixList = nullptr;
// Find leaves this cursor on the match, or null when the walk runs off the end.
SubMix* SubMix::spSubMixNextNode = nullptr;

namespace {

ParamDesc sParams[] = {
    InParam(Param::kTypePointer, 0.0), // name
};
const SignalDesc sSignals[] = {{0, 1}};

PlugInDescRunTime sDesc = KindDesc("SubMix", FourCc("Sub0"), kStageSubMix, &FixedSize<SubMix>,
    &SubMix::CreateInstance, nullptr, &SubMix::Process, sParams, 1, 0, nullptr, 0, sSignals, 1);

struct ListCommand {
    CommandHandler mpHandler;
    SubMix* mpSubMix;
};

} // namespace

PlugInDescRunTime* SubMix::GetPlugInDescRunTime()
{
    return &sDesc;
}

SubMix::SubMix(const PlugInSetup& setup, const char* name)
    : PlugIn(setup)
{
    // A null name leaves mName all zero; strncpy copies at most kNameLength - 1 bytes, so a
    // 100-character name keeps its first 63 and the last byte stays zero.
    if (name) {
        std::strncpy(mName, name, kNameLength - 1);
    }
    InitSignals(mSignals);
}

bool SubMix::CreateInstance(PlugIn* memory, const Param* params)
{
    // Null params yield an unnamed submix.
    const char* name = params ? static_cast<const char*>(params[0].GetPointer()) : nullptr;
    SubMix* subMix = PlugIn::Construct<SubMix>(memory, name);
    if (!subMix->mSignals[0].mMixBuffer.Init(subMix->mpSystem, subMix->mOutputChannels)) {
        return false;
    }
    // Listing is deferred to the command handler; if PostCommand returns null the submix is never
    // listed, so Find cannot return it and mbListed stays false.
    if (auto* command = PostCommand<ListCommand>(subMix->mpSystem)) {
        *command = {&SubMix::CreateInstanceHandler, subMix};
    }
    return true;
}

unsigned SubMix::CreateInstanceHandler(Command* record)
{
    // Returns the record's size along with linking the submix at the head.
    SubMix* subMix = reinterpret_cast<ListCommand*>(record)->mpSubMix;
    subMix->mpListNext = sSubMixList;
    sSubMixList = subMix;
    subMix->mbListed = true;
    return CommandSizeOf<ListCommand>();
}

void SubMix::ReleaseEvent()
{
    // An unlisted submix was never linked, so there is nothing to unlink.
    if (!mbListed) {
        return;
    }
    // Walking a pointer-to-link lets removal of the head and of an inner node share one path.
    for (SubMix** link = &sSubMixList; *link; link = &(*link)->mpListNext) {
        if (*link == this) {
            *link = mpListNext;
            break;
        }
    }
    mbListed = false;
}

SubMix* SubMix::Find(const char* name)
{
    for (spSubMixNextNode = sSubMixList; spSubMixNextNode;
         spSubMixNextNode = spSubMixNextNode->mpListNext) {
        // Only the first 63 characters take part in the match.
        if (std::strncmp(spSubMixNextNode->mName, name, kNameLength - 1) == 0) {
            return spSubMixNextNode;
        }
    }
    return nullptr;
}

int SubMix::Process(PlugIn* self, Mixer* mixer, bool)
{
    auto* subMix = static_cast<SubMix*>(self);
    MixBuffer& buffer = subMix->mSignals[0].mMixBuffer;
    Voice* voice = self->mpVoice;
    buffer.Lock();
    MixBufferExternal* external = buffer.External();
    // The writer count is the control word with the declick bit masked off.
    uint32_t writers = external->mControl & ~kMixBufferDeclickBit;
    // Unless the voice's output kind is 1, an empty buffer with no pending declick reports no
    // signal and leaves the mixer untouched; kind 1 goes on and copies the buffer even when
    // nothing wrote to it.
    if (voice->mOutputKind != 1 && writers == 0 && !(external->mControl & kMixBufferDeclickBit)) {
        voice->mHasSignal = 0;
        buffer.Unlock();
        return 0;
    }
    voice->mHasSignal = writers > 0 || (external->mControl & kMixBufferDeclickBit) ? 1 : 0;
    unsigned channels = buffer.mChannels;
    for (unsigned c = 0; c < channels; ++c) {
        std::memcpy(mixer->mCurrent.Channel(c), buffer.Channel(c), kFrameSamples * sizeof(float));
    }
    if (external->mControl & kMixBufferDeclickBit) {
        DeClick(&mixer->mCurrent, buffer.Tails(), channels, 0);
    }
    for (unsigned c = 0; c < channels; ++c) {
        // Zeroing after the copy means the next frame's sends add into silence.
        std::memset(buffer.Channel(c), 0, kFrameSamples * sizeof(float));
    }
    // The control word is cleared while still locked, so writers and the declick flag start fresh
    // next frame.
    external->mControl = 0;
    buffer.Unlock();
    mixer->mFrames = kFrameSamples;
    mixer->mChannels = channels;
    mixer->mSampleRate = mixer->mMixerSampleRate;
    return 1;
}

} // namespace Qorv::Audio::Core
