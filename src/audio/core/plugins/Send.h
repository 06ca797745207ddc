#pragma once
// Adds its voice's signal into the mix buffer of the submix its signal is
// connected to, with a gain; gain changes, pauses, resumes and silences are
// ramped over 64 samples so that they do not click.

#include "audio/core/PlugIn.h"

namespace Qorv::Audio::Core {

class Send : public PlugIn {
public:
    explicit Send(const PlugInSetup& setup, const Param* params);

    static PlugInDescRunTime* GetPlugInDescRunTime();
    static bool CreateInstance(PlugIn* memory, const Param* params);
    static int Process(PlugIn* self, Mixer* mixer, bool first);
    // Event 0: connect to the submix of that name (a C string).
    void EventEvent(unsigned event, Param* params) override;

    void AttributeCallback(int index, Param* slot);
    static unsigned ConnectByNameHandler(struct Command* record);
    static void OnSignalDisconnect(Signal* signal);

    float mLargestMagnitude;
    float mPreviousGain = 1.0f;
    bool mbReset = false;
    bool mbSilenced = false;
    float mTails[8] = {};
    Param mAttributes[1];
    Signal mSignals[1];

private:
    void Mix(Mixer* mixer, float startGain, float endGain, bool ramp);
};

} // namespace Qorv::Audio::Core
