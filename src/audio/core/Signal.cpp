/*
 * Connects output signals to input signals. Each input heads a doubly linked list of the outputs
 * that feed it, and those outputs share the input's mix buffer. Connect and a null Connect post
 * commands. Their handlers, or direct callers, do the linking immediately. Every change sets the
 * system's voice-set-changed flag.
 */
#include "audio/core/Signal.h"

#include "audio/core/PlugIn.h"
#include "audio/core/System.h"

namespace Qorv::Audio::Core {

namespace {

struct ConnectCommand {
    CommandHandler mpHandler;
    Signal* mpOutput;
    Signal* mpInput;
};

struct DisconnectCommand {
    CommandHandler mpHandler;
    Signal* mpSignal;
};

bool KindsPair(uint32_t a, uint32_t b)
{
    // Kind 0 pairs only with 1, and kind 2 only with 3, in either order.
    return (a == 0 && b == 1) || (a == 1 && b == 0) || (a == 2 && b == 3) || (a == 3 && b == 2);
}

} // namespace

PlugIn* Signal::Owner() const
{
    return reinterpret_cast<PlugIn*>(
        const_cast<uint8_t*>(reinterpret_cast<const uint8_t*>(this)) - mOwnerOffset);
}

void Signal::Connect(Signal* other)
{
    System* system = Owner()->mpSystem;
    if (!other) {
        // A null target queues a disconnect of this signal.
        if (auto* command = PostCommand<DisconnectCommand>(system)) {
            *command = {&Signal::DisconnectHandler, this};
        }
        return;
    }
    if (!KindsPair(mKind, other->mKind)) {
        return;
    }
    // Either side may start the connection; the command always runs on the output.
    Signal* output = IsOutputKind(mKind) ? this : other;
    Signal* input = output == this ? other : this;
    if (auto* command = PostCommand<ConnectCommand>(system)) {
        *command = {&Signal::ConnectHandler, output, input};
    }
}

unsigned Signal::ConnectHandler(Command* record)
{
    auto* command = reinterpret_cast<ConnectCommand*>(record);
    command->mpOutput->ConnectImmediate(command->mpInput);
    return CommandSizeOf<ConnectCommand>();
}

unsigned Signal::DisconnectHandler(Command* record)
{
    reinterpret_cast<DisconnectCommand*>(record)->mpSignal->DisconnectImmediate();
    return CommandSizeOf<DisconnectCommand>();
}

void Signal::ConnectImmediate(Signal* target)
{
    // Reconnecting to the same target does nothing.
    if (mpTarget == target) {
        return;
    }
    DisconnectImmediate();
    PlugIn* targetOwner = target->Owner();
    // The target's mix buffer is created on first use, sized by its owner's output channels. If
    // that fails, or the callback does not answer 1, the signal stays disconnected.
    if (!target->mMixBuffer.mpBuffer
        && !target->mMixBuffer.Init(targetOwner->mpSystem, targetOwner->mOutputChannels)) {
        return;
    }
    if (mpConnectCallback && mpConnectCallback(this, target) != 1) {
        return;
    }
    // The output shares the target's buffer and is pushed at the front of the target's list.
    mMixBuffer = target->mMixBuffer;
    mpPrev = nullptr;
    mpNext = target->mpConnected;
    if (mpNext) {
        mpNext->mpPrev = this;
    }
    target->mpConnected = this;
    mpTarget = target;
    Owner()->mpSystem->mbVoiceSetChanged = true;
}

void Signal::DisconnectImmediate()
{
    if (!IsOutputKind(mKind)) {
        // Each disconnect unlinks the head of the list, so this loop empties it.
        while (mpConnected) {
            mpConnected->DisconnectImmediate();
        }
        return;
    }
    if (!mpTarget) {
        return;
    }
    if (mpDisconnectCallback) {
        mpDisconnectCallback(this);
    }
    (mpPrev ? mpPrev->mpNext : mpTarget->mpConnected) = mpNext;
    if (mpNext) {
        mpNext->mpPrev = mpPrev;
    }
    mpNext = mpPrev = nullptr;
    Owner()->mpSystem->mbVoiceSetChanged = true;
    mMixBuffer = MixBuffer();
    mpTarget = nullptr;
}

} // namespace Qorv::Audio::Core
