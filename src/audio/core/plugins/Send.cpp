/*
 * Mixes its voice's current frame into the mix buffer of the submix that mSignals[0] is connected
 * to, scaled by the gain attribute. Event 0 copies a submix name into a posted command, and
 * ConnectByNameHandler later drops any old connection and connects to the submix found by that
 * name. Each Process call picks a ramp with ChooseRamp from the voice's silence flag and pause
 * sub-state, then Mix folds the channels into the buffer and keeps each channel's last sample in
 * mTails. When the signal disconnects, OnSignalDisconnect adds those tails into the buffer and
 * sets its declick bit.
 */
#include "audio/core/plugins/Send.h"

#include "audio/core/Mixer.h"
#include "audio/core/System.h"
#include "audio/core/Voice.h"
#include "audio/core/kernels/FoldDownMapper.h"
#include "audio/core/plugins/ParamTable.h"
#include "audio/core/plugins/SubMix.h"

#include <cstring>

namespace Qorv::Audio::Core {

namespace {

// Row 0 is read by the constructor as params[0], row 1 is attribute 0 (the gain Process reads),
// and row 2 is the pointer argument of event 0; KindDesc below is given 1 constructor parameter
// and 1 attribute.
ParamDesc sParams[] = {
    InParam(Param::kTypeFloat, 2.0, 0.0, 100000.0), // largest gain magnitude
    InParam(Param::kTypeFloat, 1.0, -100000.0, 100000.0), // gain
    InParam(Param::kTypePointer, 0.0), // event 0: submix name
};
const EventDesc sEvents[] = {{1, 0}};
const SignalDesc sSignals[] = {{0, 0}};

PlugInDescRunTime sDesc = KindDesc("Send", FourCc("Sen0"), kStageEffect, &FixedSize<Send>,
    &Send::CreateInstance, nullptr, &Send::Process, sParams, 1, 1, sEvents, 1, sSignals, 1);

// A variable-length record: PostCommand is asked for length + 1 extra bytes and the name is
// written past the one declared char of mName, so ConnectByNameHandler must report the same total
// size.
struct ConnectByNameCommand {
    CommandHandler mpHandler;
    Send* mpSend;
    char mName[1]; // the name and its terminator follow
};

// The ramp a frame of the send uses.
enum class Ramp {
    kNone, // nothing is mixed
    kFadeOut, // g0 to 0
    kFadeIn, // 0 to g
    kGain, // g0 to g, a ramp when they differ
};

// Going silent fades out from g0, except on the first frame, which has no earlier output; while
// silent only pause sub-state 1 fades out. Leaving silence fades out for state 1, mixes nothing
// for 0 and fades in otherwise. When not silent, state 1 fades out (nothing on the first frame),
// state 3 fades in, and any other state uses the gain ramp. Example: silenced false, wasSilenced
// true, pause 2 gives kFadeIn.
Ramp ChooseRamp(bool silenced, bool wasSilenced, int pause, bool first)
{
    if (silenced && !wasSilenced) {
        return first ? Ramp::kNone : Ramp::kFadeOut;
    }
    if (silenced) {
        return pause == 1 ? Ramp::kFadeOut : Ramp::kNone;
    }
    if (wasSilenced) {
        return pause == 1 ? Ramp::kFadeOut : pause == 0 ? Ramp::kNone : Ramp::kFadeIn;
    }
    if (pause == 1) {
        return first ? Ramp::kNone : Ramp::kFadeOut;
    }
    return pause == 3 ? Ramp::kFadeIn : Ramp::kGain;
}

} // namespace

PlugInDescRunTime* Send::GetPlugInDescRunTime()
{
    return &sDesc;
}

Send::Send(const PlugInSetup& setup, const Param* params)
    : PlugIn(setup)
{
    InitAttributes(mAttributes);
    InitSignals(mSignals);
    mSignals[0].mpDisconnectCallback = &Send::OnSignalDisconnect;
    mLargestMagnitude = params ? params[0].GetFloat() : float(sParams[0].mDefault);
    mpAttributeChanged = static_cast<AttributeChangedHandler>(&Send::AttributeCallback);
}

bool Send::CreateInstance(PlugIn* memory, const Param* params)
{
    PlugIn::Construct<Send>(memory, params);
    return true;
}

// Only attribute 0 is checked; a gain beyond ±mLargestMagnitude is warned about and clamped with
// its sign kept, so with the default 2.0 a request of -3.0 is stored as -2.0.
void Send::AttributeCallback(int index, Param* slot)
{
    if (index != 0) {
        return;
    }
    float gain = slot->GetFloat();
    float magnitude = gain < 0.0f ? -gain : gain;
    if (magnitude > mLargestMagnitude) {
        mpSystem->PrintWarning(
            "[Qorv::Audio::Core::Send] Warning - As currently configured, the supported gain "
            "range is [%0.6f, %0.6f], but a gain with magnitude %0.6f was requested. The value "
            "will be clipped to the supported range.",
            double(-mLargestMagnitude), double(mLargestMagnitude), double(magnitude));
        slot->SetFloat(gain < 0.0f ? -mLargestMagnitude : mLargestMagnitude);
    }
}

void Send::EventEvent(unsigned event, Param* params)
{
    if (event != 0 || !params) {
        return;
    }
    const char* name = static_cast<const char*>(params[0].GetPointer());
    // A null name is sent as the empty string, and names of kNameLength or more characters are cut
    // to kNameLength - 1 so that the name plus its terminator fits.
    size_t length = name ? std::strlen(name) : 0;
    if (length >= SubMix::kNameLength) {
        length = SubMix::kNameLength - 1;
    }
    auto* command = PostCommand<ConnectByNameCommand>(mpSystem, unsigned(length + 1));
    if (!command) {
        return;
    }
    command->mpHandler = &Send::ConnectByNameHandler;
    command->mpSend = this;
    std::memcpy(command->mName, name ? name : "", length);
    command->mName[length] = 0;
}

unsigned Send::ConnectByNameHandler(Command* record)
{
    auto* command = reinterpret_cast<ConnectByNameCommand*>(record);
    size_t length = std::strlen(command->mName);
    Signal& signal = command->mpSend->mSignals[0];
    // The old connection goes first, so a name SubMix::Find does not match leaves the send
    // unconnected rather than on its old submix.
    if (signal.IsConnected()) {
        signal.DisconnectImmediate();
    }
    if (SubMix* subMix = SubMix::Find(command->mName)) {
        signal.ConnectImmediate(&subMix->mSignals[0]);
    }
    return CommandSize(unsigned(sizeof(ConnectByNameCommand) + length + 1)); // as posted
}

void Send::OnSignalDisconnect(Signal* signal)
{
    auto* send = static_cast<Send*>(signal->Owner());
    MixBuffer& buffer = signal->mMixBuffer;
    if (!buffer.mpBuffer) {
        return;
    }
    // The send's tails are mapped at unit gain from its channel count (output if set, else input,
    // at most 8) to the buffer's count and added into the buffer's tails; mTails is then zeroed so
    // a later disconnect adds nothing twice.
    float mapped[8] = {};
    float* in[8];
    float* out[8];
    for (unsigned c = 0; c < 8; ++c) {
        in[c] = &send->mTails[c];
        out[c] = &mapped[c];
    }
    unsigned inChannels = send->mOutputChannels ? send->mOutputChannels : send->mInputChannels;
    ReChannelGainWrite(out, in, 1.0f, buffer.mChannels, inChannels > 8 ? 8 : inChannels, 1);
    float* tails = buffer.Tails();
    for (unsigned c = 0; c < buffer.mChannels && c < 8; ++c) {
        tails[c] += mapped[c];
    }
    buffer.External()->mControl |= kMixBufferDeclickBit;
    std::memset(send->mTails, 0, sizeof(send->mTails));
}

void Send::Mix(Mixer* mixer, float startGain, float endGain, bool ramp)
{
    MixBuffer& buffer = mSignals[0].mMixBuffer;
    unsigned inChannels = mixer->mChannels > 8 ? 8 : mixer->mChannels;
    unsigned outChannels = buffer.mChannels;
    float* in[8];
    float* out[8];
    for (unsigned c = 0; c < 8; ++c) {
        in[c] = mixer->mCurrent.Channel(c);
        out[c] = buffer.Channel(c < outChannels ? c : 0);
    }
    buffer.Lock();
    buffer.External()->mControl++;
    if (ramp) {
        // Each fold-down entry for this pair of channel counts packs the output channel in bits 5
        // and up, the input channel in bits 2-4 and a gain index in bits 0-1. The step reaches
        // endGain after 64 samples: from 1.0 to 0.5 it is -0.0078125 times the entry's gain. A
        // group with mFirst 255 mixes nothing.
        const FoldDownGroup& group
            = FoldDownMapper::sFoldDownGroups[inChannels - 1][outChannels - 1];
        if (group.mFirst != 255) {
            for (unsigned e = group.mFirst; e <= group.mLast; ++e) {
                FoldDownMap entry = FoldDownMapper::sFoldDownMaps[e];
                float f = FoldDownMapper::sFoldDownGains[entry & 3];
                MixWithGainRamp(out[entry >> 5], in[(entry >> 2) & 7], startGain * f,
                    (endGain - startGain) / 64.0f * f, kFrameSamples);
            }
        }
    } else {
        ReChannelGainMix(out, in, endGain, outChannels, inChannels, kFrameSamples);
    }
    for (unsigned c = 0; c < inChannels; ++c) {
        mTails[c] = in[c][kFrameSamples - 1] * endGain;
    }
    buffer.Unlock();
}

int Send::Process(PlugIn* self, Mixer* mixer, bool first)
{
    auto* send = static_cast<Send*>(self);
    float g = send->mAttributes[0].GetFloat();
    // On the first frame, or after a frame spent unconnected (mbReset), g0 equals g, so no ramp
    // starts from a stale gain; mPreviousGain advances even on unconnected frames.
    if (first || send->mbReset) {
        send->mPreviousGain = g;
        send->mbReset = false;
    }
    float g0 = send->mPreviousGain;
    send->mPreviousGain = g;
    if (!send->mSignals[0].IsConnected()) {
        send->mbReset = true;
        return 1;
    }
    Voice* voice = send->mpVoice;
    bool silenced = voice->mSilenced != 0;
    bool wasSilenced = send->mbSilenced;
    Ramp ramp = ChooseRamp(silenced, wasSilenced, voice->mPauseSubState, first);
    if (silenced) {
        send->mbSilenced = true;
    } else if (wasSilenced) {
        send->mbSilenced = false;
    }
    // This check comes after the silence state is updated, so such frames still track silence; it
    // also keeps the fold-down table indices in range.
    if (mixer->mChannels == 0 || mixer->mChannels > 8
        || send->mSignals[0].mMixBuffer.mChannels == 0) {
        return 1;
    }
    switch (ramp) {
    case Ramp::kNone:
        break;
    case Ramp::kFadeOut:
        send->Mix(mixer, g0, 0.0f, true);
        break;
    case Ramp::kFadeIn:
        send->Mix(mixer, 0.0f, g, true);
        break;
    case Ramp::kGain:
        send->Mix(mixer, g0, g, g0 != g);
        break;
    }
    return 1;
}

} // namespace Qorv::Audio::Core
