#pragma once
// Base of every plug-in instance. A voice is a chain of instances in one
// memory block; the voice writes the base fields and the kind's
// CreateInstance constructs the concrete plug-in over them (Construct).

#include "audio/core/Param.h"
#include "audio/core/PlugInDesc.h"
#include "audio/core/Signal.h"

#include <cstdint>
#include <new>

namespace Qorv::Audio::Core {

class System;
class Voice;
class TimerHandle;

// What the voice tells a plug-in about its place before construction.
struct PlugInSetup {
    System* mpSystem;
    Voice* mpVoice;
    PlugInDescRunTime* mpDesc;
    uint8_t mInputChannels;
    uint8_t mOutputChannels;
};

class PlugIn {
public:
    using AttributeChangedHandler = void (PlugIn::*)(int index, Param* slot);

    explicit PlugIn(const PlugInSetup& setup);
    virtual void ReleaseEvent() { }
    virtual void EventEvent(unsigned /*id*/, Param* /*params*/) { }
    virtual uint32_t GetSystemCpuTicksEvent() const { return mCpuTicks; }
    virtual ~PlugIn() = default;

    // Runs the instance's event code now, on the caller's thread.
    void Event1(unsigned event, Param* params) { EventEvent(event, params); }
    // Posts the attribute change for the mixing side.
    void SetAttributeFloat(int index, float value);
    void SetAttributeInt(int index, int32_t value);
    float GetAttributeFloat(int index) const { return mpAttributes[index].GetFloat(); }
    double GetAttributeDouble(int index) const { return mpAttributes[index].GetDouble(); }
    Signal* GetSignal(unsigned index) const;
    void ReleaseSignalsImmediate();

    PlugInSetup GetSetup() const;
    // Constructs T over a base written by the voice, keeping its setup.
    template <class T, class... Args> static T* Construct(PlugIn* memory, Args&&... args)
    {
        PlugInSetup setup = memory->GetSetup();
        memory->~PlugIn();
        return new (memory) T(setup, static_cast<Args&&>(args)...);
    }

    // Attributes copied from the kind's defaults into `storage`.
    void InitAttributes(Param* storage);
    // Lays out the kind's signals in `storage`.
    void InitSignals(Signal* storage);

    uint32_t mCpuTicks = 0;
    AttributeChangedHandler mpAttributeChanged = nullptr;
    System* mpSystem;
    Voice* mpVoice;
    Param* mpAttributes = nullptr;
    Signal* mpSignals = nullptr;
    PlugInDescRunTime* mpDesc;
    TimerHandle* mpTimer = nullptr; // the plug-in's mixer timer, if any
    uint32_t mReserved = 0;
    uint8_t mBypass = 0;
    uint8_t mInputChannels;
    uint8_t mOutputChannels;
    uint8_t mReservedByte = 0;

    static unsigned SetAttributeFloatHandler(struct Command* record);
    static unsigned SetAttributeIntHandler(struct Command* record);
};

} // namespace Qorv::Audio::Core
