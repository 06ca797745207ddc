/*
 * Attribute writes are queued as system commands. Their handlers later store the value and call
 * the plug-in's change hook. The file also lays out a plug-in's attribute and signal storage from
 * its kind descriptor.
 */
#include "audio/core/PlugIn.h"

#include "audio/core/System.h"

namespace Qorv::Audio::Core {

namespace {

struct SetAttributeCommand {
    CommandHandler mpHandler;
    PlugIn* mpPlugIn;
    int32_t mIndex;
    Param mValue;
};

unsigned ApplyAttribute(Command* record)
{
    auto* command = reinterpret_cast<SetAttributeCommand*>(record);
    PlugIn* plugIn = command->mpPlugIn;
    // The index was range-checked when the command was posted.
    Param* slot = &plugIn->mpAttributes[command->mIndex];
    *slot = command->mValue;
    PlugIn::AttributeChangedHandler changed = plugIn->mpAttributeChanged;
    // The hook is a member-function pointer, so a concrete plug-in can react after the slot holds
    // the new value.
    if (changed) {
        (plugIn->*changed)(command->mIndex, slot);
    }
    // The record size lets the command processor move on to the next record.
    return CommandSizeOf<SetAttributeCommand>();
}

void PostAttribute(PlugIn* plugIn, CommandHandler handler, int index, const Param& value)
{
    // Out-of-range indexes are dropped, and so is a change when PostCommand returns no record.
    if (index < 0 || index >= plugIn->mpDesc->mAttributeCount) {
        return;
    }
    if (auto* command = PostCommand<SetAttributeCommand>(plugIn->mpSystem)) {
        command->mpHandler = handler;
        command->mpPlugIn = plugIn;
        command->mIndex = index;
        command->mValue = value;
    }
}

} // namespace

PlugIn::PlugIn(const PlugInSetup& setup)
    : mpSystem(setup.mpSystem)
    , mpVoice(setup.mpVoice)
    , mpDesc(setup.mpDesc)
    , mInputChannels(setup.mInputChannels)
    , mOutputChannels(setup.mOutputChannels)
{
}

PlugInSetup PlugIn::GetSetup() const
{
    return {mpSystem, mpVoice, mpDesc, mInputChannels, mOutputChannels};
}

unsigned PlugIn::SetAttributeFloatHandler(Command* record)
{
    // Both handlers apply the value the same way, because its type travels in the Param tag.
    return ApplyAttribute(record);
}

unsigned PlugIn::SetAttributeIntHandler(Command* record)
{
    return ApplyAttribute(record);
}

void PlugIn::SetAttributeFloat(int index, float value)
{
    Param p;
    p.SetFloat(value);
    PostAttribute(this, &PlugIn::SetAttributeFloatHandler, index, p);
}

void PlugIn::SetAttributeInt(int index, int32_t value)
{
    Param p;
    p.SetInt(value);
    PostAttribute(this, &PlugIn::SetAttributeIntHandler, index, p);
}

Signal* PlugIn::GetSignal(unsigned index) const
{
    // Answers null for an index past the kind's signal count.
    return index < mpDesc->mSignalCount ? &mpSignals[index] : nullptr;
}

void PlugIn::ReleaseSignalsImmediate()
{
    for (unsigned i = 0; i < mpDesc->mSignalCount; ++i) {
        Signal& signal = mpSignals[i];
        signal.DisconnectImmediate();
        // Input kinds own their mix buffer and release it. Outputs only share their target's
        // buffer, which DisconnectImmediate has already reset.
        if (!Signal::IsOutputKind(signal.mKind)) {
            signal.mMixBuffer.Release(mpSystem);
        }
    }
}

void PlugIn::InitAttributes(Param* storage)
{
    mpAttributes = storage;
    for (unsigned i = 0; i < mpDesc->mAttributeCount; ++i) {
        // Attributes follow the constructor parameters in the table: with 2 constructor
        // parameters, attribute 0 reads entry 2. This uses the converted mValue.
        storage[i] = mpDesc->mpParamDescs[mpDesc->mCtorParamCount + i].mValue;
    }
}

void PlugIn::InitSignals(Signal* storage)
{
    mpSignals = storage;
    for (unsigned i = 0; i < mpDesc->mSignalCount; ++i) {
        Signal* signal = new (&storage[i]) Signal();
        signal->mKind = mpDesc->mpSignalDescs[i].mKind;
        // The byte offset back to this plug-in lets Signal::Owner find the plug-in by subtraction.
        signal->mOwnerOffset
            = uint32_t(reinterpret_cast<uint8_t*>(signal) - reinterpret_cast<uint8_t*>(this));
    }
}

} // namespace Qorv::Audio::Core
